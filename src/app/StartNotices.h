#pragma once

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

// The boxes a start may have to show (what a crash left behind, a missing
// setup wizard, an empty program list, the tip of the day) come one after
// the other: each opens once the one before it is closed.
class StartNotices : public QObject {
    Q_OBJECT
public:
    // Opens its box and gives it back, or gives nothing when there is
    // nothing to show (or when it ran its box to the end itself).
    using Notice = std::function<QDialog *()>;

    explicit StartNotices(QObject *parent = nullptr);

    // Queued after those added before; runs at once when the queue has
    // started and no box is open.
    void add(Notice notice);
    void start();

    // The box shown now, if any.
    QDialog *current() const;

private:
    void next();

    QList<Notice> waiting_;
    QPointer<QDialog> current_;
    bool started_ = false;
};
