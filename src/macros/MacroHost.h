#pragma once

#include "vbscript/ScriptEngine.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace Macros {

// Statements a macro may run in one call before it is stopped as looping
// without end; Esc stops it earlier.
inline constexpr std::int64_t DefaultStepLimit = 200'000'000;

// The macro modules in the engine: loads MAKROS/*.tvm of the user folder
// (GLOBAL.TVM, any letter case, into the global module, every other file as
// a module named after it), adds the "Tavrel" object with its members
// global, runs configured macros and the global module's event procedures,
// and reports their failures as boxes and log lines. Everything runs on
// the caller's thread; while a macro runs, the poll hook lets the window
// repaint and Esc stop the macro.
class MacroHost {
public:
    using ObjectFactory = std::function<std::shared_ptr<vbs::Object>()>;
    using MessageBox = std::function<void(const QString &text)>;

    // scriptHost answers MsgBox and InputBox; tavrel makes the "Tavrel"
    // object for every load (an object without members when it is empty).
    MacroHost(vbs::ScriptHost *scriptHost, ObjectFactory tavrel);
    ~MacroHost();
    MacroHost(const MacroHost &) = delete;
    MacroHost &operator=(const MacroHost &) = delete;

    // The folder of the module files (the user folder's MAKROS).
    void setModuleFolder(const QString &folder) { folder_ = folder; }
    QString moduleFolder() const { return folder_; }
    // Where load, macro and event errors are shown (an error box in the
    // program); each is written to the log as well.
    void setErrorBox(MessageBox show) { errorBox_ = std::move(show); }
    // start is called when a macro (or a load) begins, poll every few
    // thousand statements while it runs; poll returns true when the user
    // asked to stop it (Esc).
    void setPoll(std::function<void()> start, std::function<bool()> poll)
    {
        pollStart_ = std::move(start);
        poll_ = std::move(poll);
    }
    void setStepLimit(std::int64_t steps);

    // The module files in load order (sorted by name, case ignored) and
    // which of them is the global module: "GLOBAL.TVM" in capitals when
    // there is one, else the first whose name matches ignoring case.
    struct ModuleFiles {
        QStringList files;
        QString global; // empty when there is none
    };
    static ModuleFiles listModuleFiles(const QString &folder);

    // Resets the engine and loads every module file. A module that fails
    // shows one load error and is skipped; the others still load. Refused
    // (false) while a macro runs.
    bool LoadModules();

    // Runs one procedure; module "GLOBAL" (any case) is the global module.
    // Throws vbs::ScriptError as the engine does, with a clear text when
    // Esc or the step limit stopped the macro.
    void run_macro(const QString &module, const QString &procedure, const std::optional<QString> &argument = {});
    // A configured macro (MakroMenu1Click): its failure as the macro error box.
    void runConfiguredMacro(const QString &module, const QString &procedure);
    // The global module's event procedure when it exists; its failure as
    // the event error box. An event raised again while its own procedure
    // runs (OnFileOpen calling open_file) is not run again.
    void run_event_macro(const QString &name, const std::optional<QString> &argument = {});

    // The named modules (all but the global one) in load order, and the
    // procedures of a module as the options dialog lists them.
    QStringList moduleNames() const;
    QStringList procedureNames(const QString &module) const;
    bool isRunning() const { return depth_ > 0; }

    // The texts of the boxes.
    static QString loadErrorText(const QString &folder, const QString &file, const vbs::ScriptError &error);
    static QString macroErrorText(
        const QString &folder, const QString &module, const QString &procedure, const vbs::ScriptError &error);
    // ERROR of the messages: the engine's text with the line it names.
    static QString errorText(const vbs::ScriptError &error);

private:
    void report(const QString &text);
    QString globalFileName() const;
    // The clear text for a macro that Esc or the step limit stopped.
    void explain(vbs::ScriptError &error) const;
    // A top-level run begins: no stop request yet.
    void begin();

    vbs::ScriptHost *scriptHost_;
    ObjectFactory tavrel_;
    std::unique_ptr<vbs::ScriptEngine> engine_;
    QString folder_;
    QString globalFile_;
    MessageBox errorBox_;
    std::function<void()> pollStart_;
    std::function<bool()> poll_;
    std::atomic_bool stop_ { false };
    bool stoppedByUser_ = false;
    std::int64_t stepLimit_ = DefaultStepLimit;
    int depth_ = 0;
    QSet<QString> runningEvents_;
    QSet<QString> failed_; // named modules whose code did not load
};

} // namespace Macros
