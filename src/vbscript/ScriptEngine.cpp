/*
 * Connects the host-facing ScriptEngine and ScriptModule to the interpreter. Every call that runs
 * script code goes through guarded, which resets the step counters on the outermost entry and
 * turns aborts, allocation failures and other standard exceptions into ScriptError. ScriptError
 * thrown by the work passes through unchanged. The first module created becomes the global one
 * that later modules point to. Teardown first releases script variables while the interpreter is
 * whole, then sets closing so no more script code runs, and only then drops modules and named
 * items.
 */
#include "vbscript/ScriptEngine.h"

#include "vbscript/Operators.h"
#include "vbscript/Runtime.h"
#include "vbscript/ScriptObjects.h"

#include <algorithm>
#include <exception>
#include <new>

namespace vbs {

namespace {

// Errors leave the engine as ScriptError only.
template <typename F>
auto guarded(Interpreter &ip, F &&work)
{
    // Only the outermost entry resets the counters, so nested entries share the running budget.
    // Setting m_nextCheck to 1 makes the first step call checkLimits, which then schedules the
    // checks that follow.
    if (ip.entryDepth == 0) {
        ip.steps = 0;
        ip.m_nextCheck = 1;
        ip.nextPoll = 0;
    }
    try {
        return work();
    } catch (const ScriptAbort &abort) {
        // An abort becomes error 17, with the abort reason as its description.
        throw ScriptError { 17, abort.reason, runtimeErrorSource() };
    } catch (const std::bad_alloc &) {
        throw ScriptError { ErrOutOfMemory, standardErrorText(ErrOutOfMemory), runtimeErrorSource() };
    } catch (const std::exception &) {
        throw ScriptError { 51, standardErrorText(51), runtimeErrorSource() };
    }
}

std::shared_ptr<Module> newModule(Interpreter &ip, const QString &name)
{
    auto m = std::make_shared<Module>();
    m->name = name;
    m->interpreter = &ip;
    // The first module is its own global; every later one points at modules[0].
    m->global = ip.modules.empty() ? m.get() : ip.modules.front().get();
    ip.modules.push_back(m);
    return m;
}

// Releases every script variable while the engine is whole, so
// Class_Terminate still runs, then stops all further script code.
void shutDown(Interpreter &ip)
{
    // Only Variable and Unknown symbols are released; constants, procedures and classes stay.
    // Moving the values out leaves every symbol Empty before any value is destroyed.
    std::vector<Variant> released;
    for (const auto &m : ip.modules)
        for (GlobalSymbol &s : m->storage)
            if (s.kind == GlobalSymbol::Variable || s.kind == GlobalSymbol::Unknown)
                released.push_back(std::move(s.value));
    // Destroying the values here can run Class_Terminate, since closing is still false.
    released.clear();
    ip.closing = true;
    // Instances still alive, for example in reference cycles, lose their fields now; with closing
    // set, their deleter skips Class_Terminate.
    ClassInstance::releaseAll(ip);
    // Clears any Err state left by Class_Terminate code.
    ip.err->clear();
}

} // namespace

// ---- modules

ScriptModule::ScriptModule(Interpreter &ip, std::shared_ptr<Module> module)
    : m_ip(ip), m_module(std::move(module))
{
}

ScriptModule::~ScriptModule() = default;

QString ScriptModule::name() const
{
    return m_module->name;
}

void ScriptModule::addCode(const QString &code)
{
    guarded(m_ip, [&] { m_ip.addCode(*m_module, code); });
}

Variant ScriptModule::run(const QString &procedure, std::vector<Variant> arguments)
{
    return guarded(m_ip, [&] {
        // Only this module's table is searched, not the global module's.
        GlobalSymbol *s = m_module->find(procedure);
        if (!s || s->kind != GlobalSymbol::Procedure)
            throwError(ErrSubNotDefined);
        // The local copy keeps the procedure alive if running it redefines the name.
        const std::shared_ptr<Procedure> keep = s->procedure;
        // Arguments pass ByRef where the procedure declares it, so changes land in arguments.
        return m_ip.call(*keep, nullptr, arguments);
    });
}

Variant ScriptModule::eval(const QString &expression)
{
    return guarded(m_ip, [&] {
        // A temporary top-level procedure and frame on the native stack, valid only for this call.
        Procedure top;
        top.kind = ProcKind::TopLevel;
        top.module = m_module.get();
        Frame f;
        f.ip = &m_ip;
        f.proc = &top;
        f.module = m_module.get();
        EntryGuard entry(m_ip);
        m_ip.current = &f;
        return m_ip.evaluate(f, expression);
    });
}

void ScriptModule::executeStatement(const QString &statements)
{
    // Statements are compiled as a new unit of code, so any declarations in them stay in the
    // module.
    addCode(statements);
}

std::vector<ProcedureInfo> ScriptModule::procedures() const
{
    std::vector<ProcedureInfo> list;
    // Entries whose symbol is no longer a procedure are skipped.
    for (const GlobalSymbol *s : m_module->procedureOrder) {
        if (s->kind != GlobalSymbol::Procedure)
            continue;
        const Procedure &p = *s->procedure;
        // argumentCount is the full parameter count; only a Function has a return value.
        list.push_back({ p.name, int(p.params.size()), p.kind == ProcKind::Function });
    }
    return list;
}

std::optional<ProcedureInfo> ScriptModule::procedure(const QString &name) const
{
    const GlobalSymbol *s = m_module->find(name);
    if (!s || s->kind != GlobalSymbol::Procedure)
        return std::nullopt;
    const Procedure &p = *s->procedure;
    return ProcedureInfo { p.name, int(p.params.size()), p.kind == ProcKind::Function };
}

// ---- engine

ScriptEngine::ScriptEngine(ScriptHost *host) : m_ip(std::make_shared<Interpreter>(host))
{
    m_modules.push_back(std::make_unique<ScriptModule>(*m_ip, newModule(*m_ip, QStringLiteral("Global"))));
}

ScriptEngine::~ScriptEngine()
{
    shutDown(*m_ip);
    m_modules.clear();
    // The interpreter's modules go after the wrappers that reference them.
    m_ip->modules.clear();
    m_ip->namedItems.clear();
}

void ScriptEngine::reset()
{
    shutDown(*m_ip);
    m_modules.clear();
    m_ip->modules.clear();
    m_ip->namedItems.clear();
    // Cleared so code added after the reset runs again, starting with a fresh global module.
    m_ip->closing = false;
    m_modules.push_back(std::make_unique<ScriptModule>(*m_ip, newModule(*m_ip, QStringLiteral("Global"))));
}

void ScriptEngine::addObject(const QString &name, std::shared_ptr<Object> object, bool membersGlobal)
{
    // Items are only appended; with duplicate names the earlier item wins, as namedItem returns
    // the first match.
    m_ip->namedItems.push_back({ name, std::move(object), membersGlobal });
}

ScriptModule &ScriptEngine::globalModule()
{
    return *m_modules.front();
}

ScriptModule &ScriptEngine::addModule(const QString &name)
{
    if (ScriptModule *existing = module(name))
        return *existing;
    m_modules.push_back(std::make_unique<ScriptModule>(*m_ip, newModule(*m_ip, name)));
    return *m_modules.back();
}

ScriptModule *ScriptEngine::module(const QString &name)
{
    for (const auto &m : m_modules)
        if (m->name().compare(name, Qt::CaseInsensitive) == 0)
            return m.get();
    return nullptr;
}

int ScriptEngine::moduleCount() const
{
    return int(m_modules.size());
}

ScriptModule &ScriptEngine::module(int index)
{
    // at() throws std::out_of_range for a bad index; this call is not guarded.
    return *m_modules.at(std::size_t(index));
}

void ScriptEngine::setStepLimit(std::int64_t steps)
{
    m_ip->stepLimit = steps;
}

void ScriptEngine::setAbortFlag(std::atomic_bool *flag)
{
    m_ip->abortFlag = flag;
}

void ScriptEngine::setPollCallback(std::function<void()> poll, std::int64_t intervalSteps)
{
    m_ip->poll = std::move(poll);
    // The interval is at least 1, and nextPoll 0 makes the first check point poll.
    m_ip->pollInterval = std::max<std::int64_t>(1, intervalSteps);
    m_ip->nextPoll = 0;
}

void ScriptEngine::setStackLimit(std::size_t bytes)
{
    m_ip->maxNativeStack = bytes;
}

void ScriptEngine::setArrayLimit(std::size_t items)
{
    m_ip->maxArrayItems = items;
}

void ScriptEngine::setStringLimit(qsizetype chars)
{
    setStringLengthLimit(chars);
}

} // namespace vbs
