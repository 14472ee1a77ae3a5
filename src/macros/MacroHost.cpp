/*
 * Connects the program's macros to the script engine. LoadModules resets the engine, adds the
 * Tavrel object and loads each .tvm file of the folder, either into the global module or into a
 * module of its own. run_macro, runConfiguredMacro and run_event_macro call procedures and turn
 * abort errors into readable texts. depth_ counts nested runs, so only the outermost run clears
 * the stop flags and calls the start hook, and a macro that raises an event shares one stop
 * request with it. The engine polls through the callback set in the constructor, which sets stop_
 * when the poll hook reports Esc.
 */
#include "macros/MacroHost.h"

#include "base/TLog.h"
#include "editor/TextFile.h"

#include <QDir>

namespace Macros {

namespace {

// "Tavrel" when the host has no object to offer: a script reaches it but
// finds no members.
class MemberlessObject : public vbs::Object {
public:
    QString typeName() const override { return QStringLiteral("Tavrel"); }
    vbs::Variant invoke(const QString &, std::vector<vbs::Variant> &, vbs::InvokeKind) override
    {
        // Every member name, the empty default one included, fails as a missing member; the call
        // never returns normally.
        vbs::throwError(vbs::ErrNoSuchMember);
    }
};

// The capital spelling is preferred by listModuleFiles, and globalFileName falls back to it for
// messages when no global file was found.
const QString GlobalName = QStringLiteral("GLOBAL.TVM");
// The Esc key and the window are looked at this often (in statements).
constexpr std::int64_t PollInterval = 4096;
// Set by the interpreter's limits: Esc (through the abort flag) or the step limit.
constexpr int AbortErrorNumber = 17;

// The name accepted for the global module by run_macro and procedureNames, so "global" or "Global"
// work as well.
bool isGlobalModule(const QString &module)
{
    return module.compare(QLatin1String("GLOBAL"), Qt::CaseInsensitive) == 0;
}

} // namespace

MacroHost::MacroHost(vbs::ScriptHost *scriptHost, ObjectFactory tavrel)
    : scriptHost_(scriptHost), tavrel_(std::move(tavrel)), engine_(std::make_unique<vbs::ScriptEngine>(scriptHost_))
{
    // The engine reads the stop request from this member, so the poll callback can set it; begin()
    // clears it again before each top-level run.
    engine_->setAbortFlag(&stop_);
    engine_->setStepLimit(stepLimit_);
    // The engine calls this every PollInterval statements. A true answer from poll_ marks the stop
    // as the user's, which lets explain choose the Esc text over the step-limit text.
    engine_->setPollCallback(
        [this] {
            if (poll_ && poll_()) {
                stoppedByUser_ = true;
                stop_ = true;
            }
        },
        PollInterval);
}

MacroHost::~MacroHost() = default;

void MacroHost::setStepLimit(std::int64_t steps)
{
    stepLimit_ = steps;
    // Both are kept in step because explain quotes stepLimit_ in its message.
    engine_->setStepLimit(steps);
}

MacroHost::ModuleFiles MacroHost::listModuleFiles(const QString &folder)
{
    ModuleFiles found;
    // With no folder set, the result has no files and an empty global name.
    if (folder.isEmpty())
        return found;
    const QDir dir(folder);
    // The mask "*.tvm" matches any letter case of the extension.
    const QStringList all = dir.entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : all)
        if (name.endsWith(QLatin1String(".tvm"), Qt::CaseInsensitive))
            found.files.append(name);
    // An exact "GLOBAL.TVM" wins. Otherwise the first case-insensitive match in the sorted list
    // becomes the global module.
    if (found.files.contains(GlobalName)) {
        found.global = GlobalName;
    } else {
        for (const QString &name : std::as_const(found.files))
            if (name.compare(GlobalName, Qt::CaseInsensitive) == 0) {
                found.global = name;
                break;
            }
    }
    return found;
}

bool MacroHost::LoadModules()
{
    // Reloading would reset the engine under a running macro, so a load is refused while depth_ is
    // above zero.
    if (depth_ > 0)
        return false;
    engine_->reset();
    runningEvents_.clear();
    // An empty factory, or one returning null, gives a MemberlessObject, so scripts naming Tavrel
    // always find an object.
    std::shared_ptr<vbs::Object> tavrel = tavrel_ ? tavrel_() : nullptr;
    if (!tavrel)
        tavrel = std::make_shared<MemberlessObject>();
    engine_->addObject(QStringLiteral("Tavrel"), std::move(tavrel), true);
    const ModuleFiles found = listModuleFiles(folder_);
    globalFile_ = found.global;
    failed_.clear();
    // Raising depth_ makes isRunning true and refuses a nested LoadModules while module code is
    // being added.
    begin();
    ++depth_;
    for (const QString &file : found.files) {
        const bool global = file == found.global;
        // Other spellings of the global name, such as Global.tvm next to GLOBAL.TVM, are skipped
        // with a log line instead of being loaded as a named module.
        if (!global && file.compare(GlobalName, Qt::CaseInsensitive) == 0) {
            // A second spelling of the global module's name: one global
            // module only, the one in capitals.
            LogError(QStringLiteral("Makro module ") + file + QStringLiteral(" ignored: ") + found.global
                + QStringLiteral(" is the global module."));
            continue;
        }
        TextFile::Loaded loaded;
        QString why;
        // An unreadable file is reported with the reader's reason as the description, and the loop
        // moves on to the next file.
        if (!TextFile::read(QDir(folder_).filePath(file), loaded, why)) {
            vbs::ScriptError unread;
            unread.description = why;
            report(loadErrorText(folder_, file, unread));
            continue;
        }
        const QString code = QString::fromUtf8(loaded.utf8);
        try {
            // Global code goes straight into the engine; any other file becomes a module named
            // after the file, extension included.
            if (global)
                engine_->addCode(code);
            else
                engine_->addModule(file).addCode(code);
        } catch (const vbs::ScriptError &error) {
            // The caught error is const, so a copy is made for explain to rewrite.
            vbs::ScriptError shown = error;
            explain(shown);
            report(loadErrorText(folder_, file, shown));
            if (!global)
                failed_.insert(file); // the engine keeps it, empty
            // Clearing the stop flags again keeps a stop raised during one file's code from
            // aborting the files after it.
            begin();
        }
    }
    --depth_;
    return true;
}

void MacroHost::run_macro(const QString &module, const QString &procedure, const std::optional<QString> &argument)
{
    std::vector<vbs::Variant> arguments;
    if (argument)
        arguments.emplace_back(*argument);
    // Only the outermost run clears the flags. A nested run, such as an event raised by a running
    // macro, keeps a pending Esc so both levels unwind.
    if (depth_ == 0)
        begin();
    ++depth_;
    try {
        if (isGlobalModule(module)) {
            engine_->run(procedure, std::move(arguments));
        } else {
            vbs::ScriptModule *named = engine_->module(module);
            // A name that resolves to the global module is treated as not found, so the global
            // module is reached only through "GLOBAL".
            if (!named || named == &engine_->globalModule())
                throw vbs::ScriptError { 35, QStringLiteral("Module not found: ") + module, vbs::runtimeErrorSource() };
            named->run(procedure, std::move(arguments));
        }
    } catch (vbs::ScriptError &error) {
        // depth_ is lowered before rethrowing so an error leaves the count balanced, and explain
        // rewrites abort errors in place for the caller.
        --depth_;
        explain(error);
        throw;
    }
    --depth_;
}

void MacroHost::runConfiguredMacro(const QString &module, const QString &procedure)
{
    try {
        // Errors are reported here and not passed on.
        run_macro(module, procedure);
    } catch (const vbs::ScriptError &error) {
        report(macroErrorText(folder_, module, procedure, error));
    }
}

void MacroHost::run_event_macro(const QString &name, const std::optional<QString> &argument)
{
    // The guard ignores case, so OnFileOpen and onfileopen count as the same running event.
    const QString key = name.toLower();
    if (runningEvents_.contains(key)) {
        LogStep(QStringLiteral("Makro event ") + name + QStringLiteral(" raised by its own procedure: not run again."));
        return;
    }
    // An event without a procedure in the global module does nothing and reports nothing.
    if (!engine_->globalModule().procedure(name))
        return;
    runningEvents_.insert(key);
    try {
        run_macro(QStringLiteral("GLOBAL"), name, argument);
    } catch (const vbs::ScriptError &error) {
        // Stopped inside a macro that raised the event: that macro reports it.
        if (!(depth_ > 0 && stop_))
            report(macroErrorText(folder_, globalFileName(), name, error));
    }
    // Reached after a ScriptError too, because the catch above does not rethrow, so the event can
    // run again later.
    runningEvents_.remove(key);
}

QStringList MacroHost::moduleNames() const
{
    QStringList names;
    // The loop starts at index 1, leaving out index 0, and skips modules whose code failed to
    // load.
    for (int i = 1; i < engine_->moduleCount(); ++i)
        if (!failed_.contains(engine_->module(i).name()))
            names.append(engine_->module(i).name());
    return names;
}

QStringList MacroHost::procedureNames(const QString &module) const
{
    vbs::ScriptModule *found = isGlobalModule(module) ? &engine_->globalModule() : engine_->module(module);
    QStringList names;
    // An unknown module gives an empty list, not an error.
    if (!found)
        return names;
    for (const vbs::ProcedureInfo &info : found->procedures())
        names.append(info.name);
    return names;
}

QString MacroHost::errorText(const vbs::ScriptError &error)
{
    QString text = error.description;
    if (error.line > 0)
        text = QStringLiteral("line %1: ").arg(error.line) + text;
    return text;
}

QString MacroHost::loadErrorText(const QString &folder, const QString &file, const vbs::ScriptError &error)
{
    return QStringLiteral("Error loading Makro: ") + QDir::toNativeSeparators(QDir(folder).filePath(file))
        + QStringLiteral(" - ") + errorText(error);
}

QString MacroHost::macroErrorText(
    const QString &folder, const QString &module, const QString &procedure, const vbs::ScriptError &error)
{
    return QStringLiteral("Error executing Makro \"") + procedure + QStringLiteral("\" in \"")
        + QDir::toNativeSeparators(QDir(folder).filePath(module)) + QStringLiteral("\": ") + errorText(error);
}

void MacroHost::report(const QString &text)
{
    LogError(text);
    // Without an error box the text goes only to the log.
    if (errorBox_)
        errorBox_(text);
}

void MacroHost::explain(vbs::ScriptError &error) const
{
    // Only abort errors are rewritten; every other error keeps the engine's text.
    if (error.number != AbortErrorNumber)
        return;
    // The user's stop is checked first. An abort that is neither the user's nor mentions "step
    // limit" keeps its original text.
    if (stoppedByUser_)
        error.description = QStringLiteral("The macro was stopped with Esc.");
    else if (error.description.contains(QLatin1String("step limit")))
        error.description
            = QStringLiteral("The macro was stopped after %1 statements: it may loop without end.").arg(stepLimit_);
}

void MacroHost::begin()
{
    stop_ = false;
    stoppedByUser_ = false;
    if (pollStart_)
        pollStart_();
}

QString MacroHost::globalFileName() const
{
    // Messages name GLOBAL.TVM even when no global file was found.
    return globalFile_.isEmpty() ? GlobalName : globalFile_;
}

} // namespace Macros
