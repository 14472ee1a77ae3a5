#pragma once

#include "macros/ShellExtension.h"

#include <QString>

class EditorAdapter;

namespace Macros {

// What the script API needs of the main window; the application answers
// it, tests stand in for it.
class ScriptApiHost {
public:
    virtual ~ScriptApiHost() = default;
    // The editor of the active TeX document window, or none.
    virtual EditorAdapter *activeTeXEditor() const = 0;
    // The file of the active document window of any kind (BibTeX too);
    // empty when no document window is open.
    virtual QString activeFileName() const = 0;
    // The project's main file recorded for the file, or empty.
    virtual QString mainFileOf(const QString &path) const = 0;
    // Opens an existing file as File > Open does: registered in the recent
    // files, then opened or activated.
    virtual void openFile(const QString &path) = 0;
};

// The editor functions macros call by name (bare or through "Tavrel"):
// each checks its arguments, works on the active TeX editor and reports
// a failure as ShellFunctionError with the text the script sees.
class ScriptApi final : public Iactivex_shell_extension {
public:
    explicit ScriptApi(ScriptApiHost &host) : host_(host) { }

    QString get_function_list() const override;
    vbs::Variant call_function(const QString &name, const std::vector<vbs::Variant> *args) override;

    // The variant's text passes isNumericArgument (a value without a text
    // does not).
    static bool is_numeric_argument(const vbs::Variant &value);

private:
    ScriptApiHost &host_;
};

} // namespace Macros
