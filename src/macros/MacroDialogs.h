#pragma once

#include "vbscript/ScriptEngine.h"

class QWidget;

// MsgBox and InputBox of the program's macros: message and input boxes
// over the main window, with VBScript's button and icon codes.
class MacroDialogs : public vbs::ScriptHost {
public:
    explicit MacroDialogs(QWidget *parent) : parent_(parent) { }
    int msgBox(const QString &prompt, int buttons, const QString &title) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;

private:
    QWidget *parent_;
};
