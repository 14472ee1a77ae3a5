#pragma once

#include <QElapsedTimer>

// The poll a macro's host calls while the macro runs on the user-interface
// thread: every 50 ms the window messages run under an InputBlock, so the
// windows repaint and Esc is seen while nothing else the user does reaches
// the program. Answers whether Esc was pressed.
class MacroPoll {
public:
    // A macro starts: an Esc pressed before it is forgotten.
    void start();
    bool operator()();

private:
    QElapsedTimer sinceEvents_;
};
