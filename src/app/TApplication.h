#pragma once

#include <QApplication>

// The program's application object. Qt has no handler for exceptions that
// escape an event handler; notify() catches them and hands them to the
// error report, so the user can save work instead of losing it.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
