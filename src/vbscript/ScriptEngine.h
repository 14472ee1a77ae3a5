#pragma once

// The interpreter's interface for its hosts (the macro host, tavrel-cli,
// tests): what a script control offers, on our own engine.
//
//   vbs::ScriptEngine engine(&host);
//   engine.addObject("Tavrel", bridge, true);      // members usable bare
//   engine.globalModule().addCode(globalTvmText); // runs its top-level code
//   engine.addModule("SCRIPT_EXAMPLES.TVM").addCode(text);
//   engine.module("SCRIPT_EXAMPLES.TVM")->run("CountWords", {});
//
// Every call that runs script code throws vbs::ScriptError on failure:
// number, description (the text to show), line and column, and
// `compilation` for syntax errors (nothing of that code was added).

#include "vbscript/Object.h"
#include "vbscript/ScriptError.h"
#include "vbscript/Variant.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vbs {

class Interpreter;
struct Module;

// What the engine asks of its host.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // MsgBox: the button chosen (vbOK = 1, vbCancel = 2, vbYes = 6, ...).
    virtual int msgBox(const QString &prompt, int buttons, const QString &title) = 0;
    // InputBox: the text entered, nullopt when cancelled (the script gets Empty).
    virtual std::optional<QString> inputBox(
        const QString &prompt, const QString &title, const QString &defaultText)
        = 0;
    // CreateObject: the host's object for a ProgID, or nullptr to fall back
    // to the built-in ones (Scripting.Dictionary, Scripting.FileSystemObject).
    virtual std::shared_ptr<Object> createObject(const QString &progId)
    {
        (void)progId;
        return nullptr;
    }
};

struct ProcedureInfo {
    QString name;
    int argumentCount = 0;
    bool hasReturnValue = false;
};

// The global module or a named module.
class ScriptModule {
public:
    ScriptModule(Interpreter &ip, std::shared_ptr<Module> module);
    ~ScriptModule();
    QString name() const;
    // Compiles the code, adds its procedures, classes and variables, and
    // runs its top-level statements.
    void addCode(const QString &code);
    // Runs a procedure of this module; the arguments are passed ByRef where
    // the procedure declares them so (changes land in arguments).
    Variant run(const QString &procedure, std::vector<Variant> arguments = {});
    // The value of an expression, and running statements, in this module.
    Variant eval(const QString &expression);
    void executeStatement(const QString &statements);
    // Public procedures in the order they were added.
    std::vector<ProcedureInfo> procedures() const;
    std::optional<ProcedureInfo> procedure(const QString &name) const;

private:
    Interpreter &m_ip;
    std::shared_ptr<Module> m_module;
};

class ScriptEngine {
public:
    explicit ScriptEngine(ScriptHost *host = nullptr);
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine &) = delete;
    ScriptEngine &operator=(const ScriptEngine &) = delete;

    // Drops all modules, code, named items and script variables. Not to be
    // called while a script runs.
    void reset();
    // A named item: the script reaches the object by name; with
    // membersGlobal its members are usable bare (the object must answer
    // Object::hasMember).
    void addObject(const QString &name, std::shared_ptr<Object> object, bool membersGlobal);

    ScriptModule &globalModule();
    // Creates a named module (an existing one of that name is returned).
    ScriptModule &addModule(const QString &name);
    // By name, case ignored ("Global" is the global module); nullptr if none.
    ScriptModule *module(const QString &name);
    // All modules, the global one first.
    int moduleCount() const;
    ScriptModule &module(int index);

    // The global module's members, as the script control offers them.
    void addCode(const QString &code) { globalModule().addCode(code); }
    Variant run(const QString &procedure, std::vector<Variant> arguments = {})
    {
        return globalModule().run(procedure, std::move(arguments));
    }
    Variant eval(const QString &expression) { return globalModule().eval(expression); }
    std::vector<ProcedureInfo> procedures() { return globalModule().procedures(); }

    // Limits: statements per call into the engine (0: none), a flag another
    // thread sets to stop a runaway script, native stack for recursion,
    // largest array. Exceeding them ends the script with an error.
    void setStepLimit(std::int64_t steps);
    void setAbortFlag(std::atomic_bool *flag);
    // Calls poll about every intervalSteps statements while a script runs
    // (on the script's thread, before the abort flag is read): a host on
    // the user-interface thread repaints and looks for Esc there. The
    // callback may set the abort flag; it must not run script code.
    void setPollCallback(std::function<void()> poll, std::int64_t intervalSteps);
    void setStackLimit(std::size_t bytes);
    void setArrayLimit(std::size_t items);
    // The longest string a concatenation may make; one setting for the
    // whole process (default 2^30 characters).
    static void setStringLimit(qsizetype chars);

private:
    std::shared_ptr<Interpreter> m_ip;
    std::vector<std::unique_ptr<ScriptModule>> m_modules;
};

} // namespace vbs
