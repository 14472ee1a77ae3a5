/*
 * Implements the interpreter's shared lookups and storage: case-insensitive lookup of class
 * members and module symbols, Execute-created locals kept per scope, a chunked slot stack for
 * frames, and the step, abort and native-stack checks. Module::intern stores symbols in a deque,
 * so the pointers kept in the hash stay valid as more symbols are added. FrameStack::push and pop
 * must nest, because pop rewinds a chunk to where the popped allocation started. EntryGuard
 * records the native stack base only on the outermost entry, and checkNativeStack measures depth
 * from that base.
 */
#include "vbscript/Runtime.h"

#include "vbscript/ScriptObjects.h"
#include "vbscript/stdlib/BuiltinSupport.h"

namespace vbs {

QString lowerName(const QString &name)
{
    return name.toLower();
}

const ClassMember *ClassDef::find(const QString &memberName) const
{
    // An empty name asks for the default member; a defaultMember of -1 yields null.
    if (memberName.isEmpty())
        return defaultMember >= 0 ? &members[std::size_t(defaultMember)] : nullptr;
    auto it = memberIndex.constFind(memberName);
    // The exact key is tried first, so a name that is already lower-case needs no copy; a
    // mixed-case name is retried in lower case.
    if (it == memberIndex.constEnd())
        it = memberIndex.constFind(lowerName(memberName));
    return it != memberIndex.constEnd() ? &members[std::size_t(*it)] : nullptr;
}

GlobalSymbol *Module::find(const QString &symbolName) const
{
    return symbols.value(lowerName(symbolName), nullptr);
}

GlobalSymbol &Module::intern(const QString &symbolName)
{
    const QString key = lowerName(symbolName);
    // A second intern of the same name returns the existing symbol, which keeps the spelling from
    // the first call.
    if (GlobalSymbol *s = symbols.value(key, nullptr))
        return *s;
    // emplace_back on a deque never moves earlier elements, so the pointers already inserted into
    // symbols stay valid.
    GlobalSymbol &s = storage.emplace_back();
    s.name = symbolName;
    symbols.insert(key, &s);
    return s;
}

Variant *Frame::dynamicLocal(const QString &lowerName)
{
    // Code run by Execute shares its outer frame's locals, so both lookup and creation go through
    // scope().
    Frame &owner = scope();
    if (!owner.dynamicLocals)
        return nullptr;
    const auto it = owner.dynamicLocals->constFind(lowerName);
    return it != owner.dynamicLocals->constEnd() ? it->get() : nullptr;
}

Variant &Frame::createDynamicLocal(const QString &lowerName)
{
    Frame &owner = scope();
    if (!owner.dynamicLocals)
        owner.dynamicLocals = std::make_unique<QHash<QString, std::shared_ptr<Variant>>>();
    // operator[] inserts a null pointer for a new name; an existing variable is returned as it is,
    // not reset.
    std::shared_ptr<Variant> &v = (*owner.dynamicLocals)[lowerName];
    if (!v)
        v = std::make_shared<Variant>();
    return *v;
}

// ---- frame stack

FrameStack::Allocation FrameStack::push(std::size_t count)
{
    constexpr std::size_t chunkSize = 16384;
    if (m_chunks.empty()) {
        m_chunks.emplace_back();
        m_current = 0;
    }
    // When the current chunk lacks room, a chunk that already holds slots is left and the next one
    // is used or appended. Example: with 16380 of 16384 used, a push of 10 moves on to the next
    // chunk.
    if (m_chunks[m_current].size - m_chunks[m_current].used < count) {
        if (m_chunks[m_current].used > 0)
            ++m_current;
        if (m_current >= m_chunks.size())
            m_chunks.emplace_back();
        Chunk &fresh = m_chunks[m_current];
        // The target chunk is unused here; if it is too small (a new chunk has size 0), its arrays
        // are replaced with at least 16384 entries or the requested count.
        if (fresh.size < count) {
            // An unused chunk that is too small: replace it.
            fresh.size = std::max(chunkSize, count);
            fresh.values = std::make_unique<Variant[]>(fresh.size);
            fresh.slots = std::make_unique<Variant *[]>(fresh.size);
            fresh.resolved = std::make_unique<std::uint8_t[]>(fresh.size);
            fresh.used = 0;
        }
    }
    Chunk &c = m_chunks[m_current];
    Allocation a;
    a.chunk = m_current;
    a.start = c.used;
    a.count = count;
    a.values = c.values.get() + c.used;
    a.slots = c.slots.get() + c.used;
    a.resolved = c.resolved.get() + c.used;
    c.used += count;
    // Each slot starts out pointing at its own value, with its resolved flag cleared.
    for (std::size_t i = 0; i < count; ++i) {
        a.slots[i] = &a.values[i];
        a.resolved[i] = 0;
    }
    return a;
}

void FrameStack::pop(const Allocation &a)
{
    // Clearing a value can run Class_Terminate, which pushes frames of its
    // own above this one: they are gone again before the next value.
    for (std::size_t i = 0; i < a.count; ++i) {
        if (!a.values[i].isEmpty()) {
            // Moving into a temporary empties the slot before the old value is destroyed at the
            // end of the block.
            Variant old(std::move(a.values[i]));
        }
    }
    Chunk &c = m_chunks[a.chunk];
    // Rewinding used to the allocation's start is correct only if every later allocation was
    // popped first.
    c.used = a.start;
    m_current = a.chunk;
    // An emptied chunk hands over to the previous one, so the next push first tries the space left
    // there.
    if (c.used == 0 && a.chunk > 0)
        m_current = a.chunk - 1;
}

// ---- interpreter

Interpreter::Interpreter(ScriptHost *scriptHost)
    : host(scriptHost), builtinState(newBuiltinState()), err(std::make_shared<ErrObject>())
{
}

Interpreter::~Interpreter() = default;

void Interpreter::checkLimits()
{
    // The next check is normally 1024 steps ahead, clamped to stepLimit so the limit is hit
    // exactly. Example: stepLimit 1500 at steps 1024 gives 1500, not 2048.
    m_nextCheck = steps + 1024;
    if (stepLimit > 0 && steps >= stepLimit) {
        // Every further step enters this check again and throws again.
        m_nextCheck = steps + 1;
        throw ScriptAbort { QStringLiteral("The script ran longer than its step limit") };
    }
    if (stepLimit > 0 && m_nextCheck > stepLimit)
        m_nextCheck = stepLimit;
    // Polls happen only at check points, so intervals shorter than the gap between checks are
    // stretched to it.
    if (poll && steps >= nextPoll) {
        nextPoll = steps + pollInterval;
        poll();
    }
    if (abortFlag && abortFlag->load(std::memory_order_relaxed))
        throw ScriptAbort { QStringLiteral("The script was stopped") };
}

void Interpreter::checkNativeStack() const
{
    // Depth is the distance from the outermost entry's frame address; it is measured only while
    // here lies below the base.
    const char *here = static_cast<const char *>(__builtin_frame_address(0));
    if (nativeStackBase && here < nativeStackBase && std::size_t(nativeStackBase - here) > maxNativeStack)
        throwError(ErrOutOfStack);
}

const NamedItem *Interpreter::namedItem(const QString &name) const
{
    for (const NamedItem &item : namedItems)
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

Object *Interpreter::globalMemberOwner(const QString &name) const
{
    for (const NamedItem &item : namedItems)
        if (item.membersGlobal && item.object && item.object->hasMember(name))
            return item.object.get();
    return nullptr;
}

void Interpreter::setErr(const ScriptError &e)
{
    err->set(e);
}

Variant Interpreter::missingArgument() const
{
    // DISP_E_PARAMNOTFOUND, as an omitted argument arrives in VBScript.
    return Variant::fromError(std::int32_t(0x80020004u));
}

// The current frame is saved here and restored when the guard is destroyed, including during
// exception unwinding.
EntryGuard::EntryGuard(Interpreter &ip) : m_ip(ip), m_savedCurrent(ip.current)
{
    // Only the outermost entry sets the base, so nested entries are measured against the first
    // one.
    if (m_ip.entryDepth++ == 0)
        m_ip.nativeStackBase = static_cast<const char *>(__builtin_frame_address(0));
}

EntryGuard::~EntryGuard()
{
    m_ip.current = m_savedCurrent;
    if (--m_ip.entryDepth == 0)
        m_ip.nativeStackBase = nullptr;
}

} // namespace vbs
