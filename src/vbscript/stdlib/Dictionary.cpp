#include "vbscript/stdlib/Dictionary.h"

#include "vbscript/stdlib/BuiltinSupport.h"

#include <QHash>

#include <functional>

namespace vbs {

namespace {

constexpr int ErrElementNotFound = 32811;
constexpr int ErrKeyExists = 457;

void checkArgs(const std::vector<Variant> &args, std::size_t count)
{
    if (args.size() != count)
        throwError(ErrWrongArgCount);
}

} // namespace

bool Dictionary::Key::operator==(const Key &other) const
{
    if (hash != other.hash || kind != other.kind)
        return false;
    switch (kind) {
    case Key::Kind::String:
        return text == other.text;
    case Key::Kind::Object:
        return pointer == other.pointer;
    case Key::Kind::Empty:
    case Key::Kind::Null:
        return true;
    default:
        return number == other.number;
    }
}

namespace {

std::size_t hashOf(const Dictionary::Key &key)
{
    using Key = Dictionary::Key;
    switch (key.kind) {
    case Key::Kind::String:
        return qHash(key.text);
    case Key::Kind::Object:
        return std::hash<const void *>()(key.pointer);
    case Key::Kind::Empty:
    case Key::Kind::Null:
        return std::size_t(key.kind);
    default:
        return std::hash<double>()(key.number == 0 ? 0.0 : key.number) ^ std::size_t(key.kind);
    }
}

} // namespace

Dictionary::Key Dictionary::keyOf(const Variant &key) const
{
    Key k;
    switch (key.type()) {
    case vbEmpty:
        break;
    case vbNull:
        k.kind = Key::Kind::Null;
        break;
    case vbBoolean:
        k.kind = Key::Kind::Boolean;
        k.number = key.boolValue() ? 1 : 0;
        break;
    case vbDate:
        k.kind = Key::Kind::Date;
        k.number = key.dateValue();
        break;
    case vbString:
        k.kind = Key::Kind::String;
        k.text = m_textCompare ? key.stringValue().toCaseFolded() : key.stringValue();
        break;
    case vbObject:
        k.kind = Key::Kind::Object;
        k.pointer = key.objectValue().get();
        break;
    case vbByte:
    case vbInteger:
    case vbLong:
    case vbSingle:
    case vbDouble:
    case vbCurrency:
        k.kind = Key::Kind::Number;
        k.number = key.toDouble();
        break;
    default:
        // Arrays cannot be keys.
        throwError(ErrTypeMismatch);
    }
    k.hash = hashOf(k);
    return k;
}

std::ptrdiff_t Dictionary::find(const Variant &key) const
{
    const auto it = m_index.constFind(keyOf(key));
    return it == m_index.cend() ? -1 : std::ptrdiff_t(*it);
}

std::size_t Dictionary::insert(const Variant &key, Variant item)
{
    m_index.insert(keyOf(key), m_entries.size());
    m_entries.push_back({ key, std::move(item), true });
    ++m_count;
    return m_entries.size() - 1;
}

void Dictionary::remove(std::size_t index)
{
    m_index.remove(keyOf(m_entries[index].key));
    m_entries[index] = Entry { Variant(), Variant(), false };
    --m_count;
    // Removed entries leave holes that keep the order; close them once
    // they outnumber the live ones.
    if (m_entries.size() > 32 && m_count < m_entries.size() / 2)
        compact();
}

void Dictionary::compact()
{
    std::vector<Entry> live;
    live.reserve(m_count);
    m_index.clear();
    for (Entry &e : m_entries) {
        if (!e.alive)
            continue;
        m_index.insert(keyOf(e.key), live.size());
        live.push_back(std::move(e));
    }
    m_entries = std::move(live);
}

Variant Dictionary::item(std::vector<Variant> &args, InvokeKind kind)
{
    if (kind == InvokeKind::Let || kind == InvokeKind::Set) {
        checkArgs(args, 2);
        const std::ptrdiff_t i = find(args[0]);
        if (i >= 0)
            m_entries[std::size_t(i)].item = args[1];
        else
            insert(args[0], args[1]);
        return Variant();
    }
    checkArgs(args, 1);
    const std::ptrdiff_t i = find(args[0]);
    // Reading a missing key adds it with an Empty item, as VBScript does.
    return i >= 0 ? m_entries[std::size_t(i)].item : m_entries[insert(args[0], Variant())].item;
}

Variant Dictionary::keysOrItems(bool keys) const
{
    std::vector<Variant> list;
    list.reserve(m_count);
    for (const Entry &e : m_entries)
        if (e.alive)
            list.push_back(keys ? e.key : e.item);
    return Variant::fromArray(VbArray::fromList(std::move(list)));
}

Variant Dictionary::invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind)
{
    if (name.isEmpty() || sameName(name, QLatin1StringView("Item")))
        return item(args, kind);
    const bool assign = kind == InvokeKind::Let || kind == InvokeKind::Set;
    if (sameName(name, QLatin1StringView("Exists")) && !assign) {
        checkArgs(args, 1);
        return Variant::fromBool(find(args[0]) >= 0);
    }
    if (sameName(name, QLatin1StringView("Add")) && !assign) {
        checkArgs(args, 2);
        if (find(args[0]) >= 0)
            throwError(ErrKeyExists);
        insert(args[0], args[1]);
        return Variant();
    }
    if (sameName(name, QLatin1StringView("Count")) && !assign) {
        checkArgs(args, 0);
        return Variant::fromLong(std::int32_t(m_count));
    }
    if (sameName(name, QLatin1StringView("Keys")) && !assign) {
        checkArgs(args, 0);
        return keysOrItems(true);
    }
    if (sameName(name, QLatin1StringView("Items")) && !assign) {
        checkArgs(args, 0);
        return keysOrItems(false);
    }
    if (sameName(name, QLatin1StringView("Remove")) && !assign) {
        checkArgs(args, 1);
        const std::ptrdiff_t i = find(args[0]);
        if (i < 0)
            throwError(ErrElementNotFound);
        remove(std::size_t(i));
        return Variant();
    }
    if (sameName(name, QLatin1StringView("RemoveAll")) && !assign) {
        checkArgs(args, 0);
        m_entries.clear();
        m_index.clear();
        m_count = 0;
        return Variant();
    }
    if (sameName(name, QLatin1StringView("Key")) && kind == InvokeKind::Let) {
        // d.Key(old) = new renames a key in place.
        checkArgs(args, 2);
        const std::ptrdiff_t i = find(args[0]);
        if (i < 0)
            throwError(ErrElementNotFound);
        if (find(args[1]) >= 0)
            throwError(ErrKeyExists);
        m_index.remove(keyOf(args[0]));
        m_index.insert(keyOf(args[1]), std::size_t(i));
        m_entries[std::size_t(i)].key = args[1];
        return Variant();
    }
    if (sameName(name, QLatin1StringView("CompareMode"))) {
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
    throwError(ErrNoSuchMember);
}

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
