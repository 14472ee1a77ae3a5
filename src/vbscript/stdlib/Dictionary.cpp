/*
 * Implements the dictionary as an entry vector in insertion order plus an open-addressing index of
 * slots that point into it. probeOf works out a key's class and hash (over case-folded text under
 * text compare), find walks the slots linearly from the hash's high bits, and insert, remove and
 * rebuild keep the slots, m_count (live entries) and m_filled (slots not Free) in step. Removing
 * leaves a Removed slot and a dead entry, so Keys, Items and For Each keep their order; rebuild
 * later closes the holes. Scripts reach the members through invoke, memberId and invokeMember.
 */
#include "vbscript/stdlib/Dictionary.h"

#include "vbscript/stdlib/BuiltinSupport.h"

#include <bit>
#include <cstring>

namespace vbs {

namespace {

// Raised for a missing key and for a key already present.
constexpr int ErrElementNotFound = 32811;
constexpr int ErrKeyExists = 457;

enum Member : int { MItem,
    MExists,
    MAdd,
    MCount,
    MKeys,
    MItems,
    MRemove,
    MRemoveAll,
    MKey,
    MCompareMode };

// Dictionary members take an exact number of arguments.
void checkArgs(std::span<Variant> args, std::size_t count)
{
    if (args.size() != count)
        throwError(ErrWrongArgCount);
}

// What a key compares as: only keys of one class can be equal.
enum class KeyClass : std::uint8_t { Empty,
    Null,
    Number,
    Boolean,
    Date,
    String,
    Object };

// All numeric subtypes share one class, so 1 (Integer) and 1.0 (Double) are the same key, while
// Boolean and Date keys never equal numbers.
KeyClass classOf(const Variant &key)
{
    switch (key.type()) {
    case vbEmpty:
        return KeyClass::Empty;
    case vbNull:
        return KeyClass::Null;
    case vbBoolean:
        return KeyClass::Boolean;
    case vbDate:
        return KeyClass::Date;
    case vbString:
        return KeyClass::String;
    case vbObject:
        return KeyClass::Object;
    case vbByte:
    case vbInteger:
    case vbLong:
    case vbSingle:
    case vbDouble:
    case vbCurrency:
        return KeyClass::Number;
    default:
        // Arrays cannot be keys.
        throwError(ErrTypeMismatch);
    }
}

// The value a number, Boolean or Date key compares by.
double numberOf(const Variant &key)
{
    switch (key.type()) {
    case vbBoolean:
        return key.boolValue() ? 1 : 0;
    case vbDate:
        return key.dateValue();
    default:
        return key.toDouble();
    }
}

// Folds the high bits into the low ones, since slots store the low 32 bits and start from the high
// 32.
inline std::uint64_t mix(std::uint64_t h)
{
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ull;
    h ^= h >> 32;
    return h;
}

// A fast hash of UTF-16 text, four units a step; keys are short.
std::uint64_t hashText(const QString &text)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    std::size_t n = std::size_t(text.size());
    // Seeding with the length keeps texts apart that differ only in trailing zero units, as the
    // last one to three units are zero-padded.
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    for (; n >= 4; n -= 4, p += 4) {
        std::uint64_t w;
        // memcpy avoids unaligned 64-bit reads.
        std::memcpy(&w, p, sizeof w);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    if (n) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, n * sizeof(char16_t));
        h = (h ^ w) * 0xff51afd7ed558ccdull;
    }
    return mix(h);
}

} // namespace

Dictionary::Probe Dictionary::probeOf(const Variant &key) const
{
    const KeyClass c = classOf(key);
    // The Probe only points at the key, so the key must outlive it; folded is filled only for
    // strings under text compare.
    Probe p { &key, 0, QString(), std::uint8_t(c) };
    switch (c) {
    case KeyClass::String:
        if (m_textCompare) {
            p.folded = key.stringValue().toCaseFolded();
            p.hash = hashText(p.folded);
        } else {
            p.hash = hashText(key.stringValue());
        }
        break;
    case KeyClass::Object:
        // Objects are keyed by identity.
        p.hash = mix(std::uint64_t(reinterpret_cast<std::uintptr_t>(key.objectValue().get())));
        break;
    case KeyClass::Empty:
    case KeyClass::Null:
        p.hash = mix(std::uint64_t(c) + 1);
        break;
    default: {
        const double d = numberOf(key);
        // -0.0 is hashed as 0.0 because the two compare equal, and the class is added so a Date
        // and a Number of one value hash apart.
        p.hash = mix(std::bit_cast<std::uint64_t>(d == 0 ? 0.0 : d) + std::uint64_t(c));
        break;
    }
    }
    return p;
}

bool Dictionary::matches(const Entry &e, const Probe &p) const
{
    // Hash and class are compared first, so most mismatches cost no key comparison.
    if (e.hash != p.hash || e.keyClass != p.keyClass)
        return false;
    const Variant &a = e.key, &b = *p.key;
    switch (KeyClass(e.keyClass)) {
    case KeyClass::String: {
        const QString &x = m_textCompare ? e.folded : a.stringValue();
        const QString &y = m_textCompare ? p.folded : b.stringValue();
        // Strings compare by UTF-16 units, folded ones under text compare.
        return x.size() == y.size()
            && std::memcmp(x.constData(), y.constData(), std::size_t(x.size()) * sizeof(QChar)) == 0;
    }
    case KeyClass::Object:
        return a.objectValue() == b.objectValue();
    case KeyClass::Empty:
    case KeyClass::Null:
        return true;
    default:
        return numberOf(a) == numberOf(b);
    }
}

// Returns the entry index, or -1 when absent. slot receives the key's slot, or for an absent key
// where it should go: the first Removed slot passed, else the Free slot that ended the search. The
// loop ends because insert keeps at least one slot Free.
std::ptrdiff_t Dictionary::find(const Probe &p, std::size_t *slot) const
{
    if (m_slots.empty()) {
        if (slot)
            *slot = 0;
        return -1;
    }
    const std::size_t mask = m_slots.size() - 1;
    const auto low = std::uint32_t(p.hash);
    std::size_t firstRemoved = SIZE_MAX;
    for (std::size_t i = std::size_t(p.hash >> 32) & mask;; i = (i + 1) & mask) {
        const Slot &s = m_slots[i];
        if (s.entry == Free) {
            if (slot)
                *slot = firstRemoved != SIZE_MAX ? firstRemoved : i;
            return -1;
        }
        if (s.entry == Removed) {
            if (firstRemoved == SIZE_MAX)
                firstRemoved = i;
        } else if (s.hash == low && matches(m_entries[std::size_t(s.entry)], p)) {
            if (slot)
                *slot = i;
            return s.entry;
        }
    }
}

// The caller must have checked that the key is absent. m_filled counts Removed slots too, so
// tombstones also force a rebuild. The first insert rebuilds to max(8, bit_ceil(3)) = 8 places.
std::size_t Dictionary::insert(Probe &&p, Variant item)
{
    // At most two thirds of the places are taken, so probes stay short
    // and always end at a free place.
    if ((m_filled + 1) * 3 > m_slots.size() * 2)
        rebuild(std::max<std::size_t>(8, std::bit_ceil((m_count + 1) * 3)));
    std::size_t place = 0;
    // Searched after any rebuild, since the places have moved.
    find(p, &place);
    Slot &s = m_slots[place];
    // Reusing a Removed slot leaves m_filled unchanged.
    if (s.entry == Free)
        ++m_filled;
    const std::size_t index = m_entries.size();
    s = { std::uint32_t(p.hash), std::int32_t(index) };
    m_entries.push_back({ *p.key, std::move(item), std::move(p.folded), p.hash, p.keyClass, true });
    ++m_count;
    return index;
}

void Dictionary::remove(std::size_t index)
{
    // The entry stays in the vector, emptied and marked dead, so the indexes held by other slots
    // stay valid.
    Entry &e = m_entries[index];
    // The slot is found before the entry is emptied, while e.key still holds the key.
    Probe p { &e.key, e.hash, e.folded, e.keyClass };
    std::size_t place = 0;
    if (find(p, &place) >= 0)
        m_slots[place].entry = Removed;
    e = Entry { Variant(), Variant(), QString(), 0, 0, false };
    --m_count;
    // Removed entries leave holes that keep the order; close them once
    // they outnumber the live ones.
    if (m_entries.size() > 32 && m_count < m_entries.size() / 2)
        rebuild(std::max<std::size_t>(8, std::bit_ceil(m_count * 3)));
}

// A fresh index of capacity places over the live entries, the holes closed.
void Dictionary::rebuild(std::size_t capacity)
{
    // Compacting moves entries to new indexes, so every slot is rebuilt afterwards.
    if (m_count < m_entries.size()) {
        std::vector<Entry> live;
        live.reserve(m_count);
        for (Entry &e : m_entries)
            if (e.alive)
                live.push_back(std::move(e));
        m_entries = std::move(live);
    }
    // capacity must be a power of two for the mask; callers use bit_ceil.
    m_slots.assign(capacity, Slot { 0, Free });
    const std::size_t mask = capacity - 1;
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const std::uint64_t h = m_entries[index].hash;
        std::size_t i = std::size_t(h >> 32) & mask;
        while (m_slots[i].entry != Free)
            i = (i + 1) & mask;
        m_slots[i] = { std::uint32_t(h), std::int32_t(index) };
    }
    // Tombstones are gone, so only live entries fill slots.
    m_filled = m_entries.size();
}

void Dictionary::clear()
{
    m_entries.clear();
    m_slots.clear();
    m_count = 0;
    m_filled = 0;
}

// Assignment d(key) = value takes the key and the value, replacing the item or adding the key; a
// read takes the key alone.
Variant Dictionary::item(std::span<Variant> args, InvokeKind kind)
{
    if (kind == InvokeKind::Let || kind == InvokeKind::Set) {
        checkArgs(args, 2);
        Probe p = probeOf(args[0]);
        const std::ptrdiff_t i = find(p);
        if (i >= 0)
            m_entries[std::size_t(i)].item = args[1];
        else
            insert(std::move(p), args[1]);
        return Variant();
    }
    checkArgs(args, 1);
    Probe p = probeOf(args[0]);
    const std::ptrdiff_t i = find(p);
    // Reading a missing key adds it with an Empty item, as VBScript does.
    return i >= 0 ? m_entries[std::size_t(i)].item : m_entries[insert(std::move(p), Variant())].item;
}

// In insertion order, skipping the holes left by removals.
Variant Dictionary::keysOrItems(bool keys) const
{
    std::vector<Variant> list;
    list.reserve(m_count);
    for (const Entry &e : m_entries)
        if (e.alive)
            list.push_back(keys ? e.key : e.item);
    return Variant::fromArray(VbArray::fromList(std::move(list)));
}

int Dictionary::memberId(const QString &name) const
{
    // An empty name is the default member, Item.
    if (name.isEmpty())
        return MItem;
    static const struct {
        QLatin1StringView name;
        Member id;
    } members[] = {
        { QLatin1StringView("Item"), MItem },
        { QLatin1StringView("Exists"), MExists },
        { QLatin1StringView("Add"), MAdd },
        { QLatin1StringView("Count"), MCount },
        { QLatin1StringView("Keys"), MKeys },
        { QLatin1StringView("Items"), MItems },
        { QLatin1StringView("Remove"), MRemove },
        { QLatin1StringView("RemoveAll"), MRemoveAll },
        { QLatin1StringView("Key"), MKey },
        { QLatin1StringView("CompareMode"), MCompareMode },
    };
    for (const auto &m : members)
        if (sameName(name, m.name))
            return m.id;
    return -1;
}

Variant Dictionary::invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind)
{
    const int id = memberId(name);
    if (id < 0)
        throwError(ErrNoSuchMember);
    return invokeMember(id, args, kind);
}

Variant Dictionary::invokeMember(int id, std::span<Variant> args, InvokeKind kind)
{
    const bool assign = kind == InvokeKind::Let || kind == InvokeKind::Set;
    // Item handles both reading and assignment itself.
    if (id == MItem)
        return item(args, kind);
    if (id == MCompareMode) {
        if (!assign) {
            checkArgs(args, 0);
            return Variant::fromLong(m_textCompare ? 1 : 0);
        }
        checkArgs(args, 1);
        const std::int32_t mode = args[0].toLong();
        // The mode can change only while the dictionary is empty.
        if (mode < 0 || m_count > 0)
            throwError(ErrInvalidCall);
        // 1, and the per-language modes above it, ignore case.
        m_textCompare = mode != 0;
        return Variant();
    }
    if (id == MKey) {
        // d.Key(old) = new renames a key in place.
        if (kind != InvokeKind::Let)
            throwError(ErrNoSuchMember);
        checkArgs(args, 2);
        const std::ptrdiff_t i = find(args[0]);
        if (i < 0)
            throwError(ErrElementNotFound);
        Probe renamed = probeOf(args[1]);
        if (find(renamed) >= 0)
            throwError(ErrKeyExists);
        Entry &e = m_entries[std::size_t(i)];
        std::size_t place = 0;
        // The old slot is found by the entry's stored hash and made Removed; the entry keeps its
        // place in the order.
        find(Probe { &e.key, e.hash, e.folded, e.keyClass }, &place);
        m_slots[place].entry = Removed;
        e.key = args[1];
        e.hash = renamed.hash;
        e.folded = std::move(renamed.folded);
        e.keyClass = renamed.keyClass;
        renamed.key = &e.key;
        // With the key changed, find now returns where the new key belongs.
        find(renamed, &place);
        if (m_slots[place].entry == Free)
            ++m_filled;
        m_slots[place] = { std::uint32_t(e.hash), std::int32_t(i) };
        // The new slot may have been Free, so the two-thirds limit is checked again.
        if (m_filled * 3 > m_slots.size() * 2)
            rebuild(std::max<std::size_t>(8, std::bit_ceil(m_count * 3)));
        return Variant();
    }
    // Apart from Item, CompareMode and Key, members can only be read or called.
    if (assign)
        throwError(ErrNoSuchMember);
    switch (id) {
    case MExists:
        checkArgs(args, 1);
        return Variant::fromBool(find(args[0]) >= 0);
    case MAdd: {
        checkArgs(args, 2);
        Probe p = probeOf(args[0]);
        if (find(p) >= 0)
            throwError(ErrKeyExists);
        insert(std::move(p), args[1]);
        return Variant();
    }
    case MCount:
        checkArgs(args, 0);
        return Variant::fromLong(std::int32_t(m_count));
    case MKeys:
    case MItems:
        checkArgs(args, 0);
        return keysOrItems(id == MKeys);
    case MRemove: {
        checkArgs(args, 1);
        const std::ptrdiff_t i = find(args[0]);
        if (i < 0)
            throwError(ErrElementNotFound);
        // A missing key raises ErrElementNotFound rather than being ignored.
        remove(std::size_t(i));
        return Variant();
    }
    case MRemoveAll:
        checkArgs(args, 0);
        clear();
        return Variant();
    default:
        throwError(ErrNoSuchMember);
    }
}

// For Each over a dictionary yields its keys in insertion order.
bool Dictionary::enumerate(std::vector<Variant> &items)
{
    items.clear();
    items.reserve(m_count);
    for (const Entry &e : m_entries)
        if (e.alive)
            items.push_back(e.key);
    return true;
}

} // namespace vbs
