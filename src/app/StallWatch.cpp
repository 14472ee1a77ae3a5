#include "app/StallWatch.h"

#include "base/TLog.h"

#include <QTimer>

namespace {
constexpr int tickMs = 10;
}

StallWatch::StallWatch(int thresholdMs, QObject *parent) : QObject(parent), threshold_(thresholdMs)
{
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(tickMs);
    connect(timer_, &QTimer::timeout, this, &StallWatch::tick);
    clock_.start();
    timer_->start();
}

void StallWatch::tick()
{
    const qint64 gap = clock_.restart() - tickMs;
    if (gap > longest_)
        longest_ = gap;
    if (gap > threshold_)
        LogStep(QStringLiteral("  Event loop blocked for ") + QString::number(gap) + QStringLiteral(" ms"));
}
