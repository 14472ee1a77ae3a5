#pragma once

#include <QObject>

// While it lives, the program takes no user input but Esc (recorded for
// EscPressed) and the window manager cannot close a window, so window
// messages may run inside a long operation (to repaint and to notice Esc)
// without the user changing what the operation works on.
class InputBlock : public QObject {
public:
    InputBlock();
    ~InputBlock() override;
    InputBlock(const InputBlock &) = delete;
    InputBlock &operator=(const InputBlock &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
