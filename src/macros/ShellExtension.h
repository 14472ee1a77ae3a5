#pragma once

#include "vbscript/Variant.h"

#include <QString>

#include <vector>

// What an object offers scripts beyond its properties and children: named
// functions called with an argument list. The main window publishes the
// editor's script API this way; the object bridge asks it which names are
// functions and calls them.
class Iactivex_shell_extension {
public:
    virtual ~Iactivex_shell_extension();
    // The callable names, lower case, separated by commas without blanks.
    virtual QString get_function_list() const = 0;
    // Runs one function. args is null when the script passed none. A
    // failure throws ShellFunctionError carrying the text the script sees.
    virtual vbs::Variant call_function(const QString &name, const std::vector<vbs::Variant> *args) = 0;
};

// A failed API call; the bridge turns it into a script error whose
// description is the message.
struct ShellFunctionError {
    QString message;
};
