#pragma once

#include <QElapsedTimer>
#include <QObject>

class QTimer;

// Notices when the event loop was blocked: a short timer that should fire
// every few milliseconds measures the gaps between its ticks. Gaps longer
// than the threshold go to the debug log, so slow operations on big
// documents show up where a user (or a benchmark) can see them.
class StallWatch : public QObject {
    Q_OBJECT
public:
    explicit StallWatch(int thresholdMs = 100, QObject *parent = nullptr);

    qint64 longestGapMs() const { return longest_; }

private:
    void tick();

    QTimer *timer_;
    QElapsedTimer clock_;
    int threshold_;
    qint64 longest_ = 0;
};
