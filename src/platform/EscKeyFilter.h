#pragma once

#include <QObject>

// Application-wide event filter that records Esc presses for EscPressed().
class EscKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
