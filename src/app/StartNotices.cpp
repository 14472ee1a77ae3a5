#include "app/StartNotices.h"

StartNotices::StartNotices(QObject *parent) : QObject(parent)
{
}

void StartNotices::add(Notice notice)
{
    waiting_.append(std::move(notice));
    if (started_ && !current_)
        next();
}

void StartNotices::start()
{
    if (started_)
        return;
    started_ = true;
    next();
}

QDialog *StartNotices::current() const
{
    return current_;
}

void StartNotices::next()
{
    current_ = nullptr;
    while (!waiting_.isEmpty()) {
        const Notice notice = waiting_.takeFirst();
        QDialog *box = notice();
        if (!box || !box->isVisible())
            continue;
        current_ = box;
        // Queued, so that the next box opens after this one is gone.
        connect(box, &QDialog::finished, this, &StartNotices::next,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
}
