/*
 * Exposes QObjects to VBScript. wrapObject picks StringsWrapper for ScriptStrings,
 * CollectionWrapper for ScriptCollection and ObjectWrapper otherwise, and wrappedObject recovers
 * the QObject from a wrapper. A member name is resolved without regard to case: first as a list
 * member, then as a Qt meta-property, then as a function from the shell extension's list, and last
 * as a direct child found by objectName. Values cross between QVariant and vbs::Variant through
 * readProperty and propertyValue, which turn enumerations into key names and QObject pointers into
 * further wrappers. Failures throw vbs::ScriptError, and a wrapper whose object was deleted
 * answers every call with an object-required error.
 */
#include "macros/ObjectBridge.h"

#include "macros/ScriptLists.h"
#include "vbscript/ScriptError.h"

#include <QFile>
#include <QHash>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPointer>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>

namespace Macros {

namespace {

// What a failed call on a host object amounts to in VBScript.
constexpr int kAutomationError = 440;

[[noreturn]] void fail(const QString &message)
{
    // Raised for failures inside host objects, with number 440 and the source name Tavrel.
    throw vbs::ScriptError { kAutomationError, message, QStringLiteral("Tavrel"), 0, 0, false };
}

[[noreturn]] void failGone()
{
    // Used once the wrapper's QPointer has become null because the QObject was deleted.
    throw vbs::ScriptError { vbs::ErrObjectRequired,
        QStringLiteral("The object is no longer available (its window was closed)"), QStringLiteral("Tavrel"), 0, 0,
        false };
}

[[noreturn]] void failUnknown(const QString &name)
{
    // Example: the name Foo gives the standard text followed by ": 'Foo'".
    throw vbs::ScriptError { vbs::ErrNoSuchMember,
        vbs::standardErrorText(vbs::ErrNoSuchMember) + QStringLiteral(": '") + name + QLatin1Char('\''),
        vbs::runtimeErrorSource(), 0, 0, false };
}

int findProperty(const QMetaObject *meta, const QString &name)
{
    // The search runs through every property of the class, inherited ones included, and ignores
    // case, so "Caption" finds "caption". The result is -1 when nothing matches.
    for (int i = 0; i < meta->propertyCount(); ++i)
        if (QLatin1String(meta->property(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An owned component: a direct child by its objectName.
QObject *findChildNamed(const QObject *object, const QString &name)
{
    // An empty name would match unnamed children, so it finds nothing instead.
    if (name.isEmpty())
        return nullptr;
    // Only direct children are searched, and the first match in child order wins.
    for (QObject *child : object->children())
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

// The Delphi-style integer that enumerations and sets read as.
vbs::Variant wholeValue(qlonglong n)
{
    // Values in the 32-bit range become Long. Larger ones, such as 5000000000, become Double.
    if (n >= INT32_MIN && n <= INT32_MAX)
        return vbs::Variant::fromLong(static_cast<std::int32_t>(n));
    return vbs::Variant::fromDouble(static_cast<double>(n));
}

vbs::Variant readProperty(QObject *object, const QMetaProperty &property)
{
    const QVariant value = property.read(object);
    // A property that cannot be read gives Empty.
    if (!value.isValid())
        return {};
    if (property.isEnumType()) {
        const QMetaEnum meta = property.enumerator();
        const int n = value.toInt();
        // Flag sets read as their integer. A plain enumeration reads as its key name, which
        // propertyValue accepts back, and a value without a key falls back to the integer.
        if (meta.isFlag())
            return vbs::Variant::fromLong(n);
        if (const char *key = meta.valueToKey(n))
            return vbs::Variant(QString::fromLatin1(key));
        return vbs::Variant::fromLong(n);
    }
    const QMetaType type = value.metaType();
    if (type.flags() & QMetaType::PointerToQObject) {
        QObject *target = value.value<QObject *>();
        // Each read makes a new wrapper around the target; a null pointer reads as Nothing.
        return target ? vbs::Variant::fromObject(wrapObject(target)) : vbs::Variant::nothing();
    }
    switch (type.id()) {
    case QMetaType::Bool:
        return vbs::Variant::fromBool(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return wholeValue(value.toLongLong());
    case QMetaType::QChar:
        // A QChar reads as its UTF-16 code, so 'A' reads as 65.
        return vbs::Variant::fromLong(value.toChar().unicode());
    case QMetaType::Double:
    case QMetaType::Float:
        return vbs::Variant::fromDouble(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return vbs::Variant(value.toString());
    default:
        // Any other type reads as text when Qt can convert it, and as Empty otherwise.
        if (value.canConvert<QString>())
            return vbs::Variant(value.toString());
        return {};
    }
}

// An enumeration's value by its name, ignoring case.
std::optional<int> enumValue(const QMetaEnum &meta, const QString &name)
{
    // The first key matching without regard to case wins.
    for (int i = 0; i < meta.keyCount(); ++i)
        if (QLatin1String(meta.key(i)).compare(name, Qt::CaseInsensitive) == 0)
            return meta.value(i);
    return std::nullopt;
}

// The value to write, or nothing when the script's value names no value
// of the property's enumeration (then nothing is written).
std::optional<QVariant> propertyValue(const QMetaProperty &property, const vbs::Variant &value)
{
    if (property.isEnumType()) {
        const QMetaEnum meta = property.enumerator();
        // Flag sets take the script's number as it is. A plain enumeration needs a key name, so a
        // number written to it matches no key and nothing is written.
        if (meta.isFlag())
            return QVariant(value.toLong());
        const std::optional<int> n = enumValue(meta, value.toString());
        return n ? std::optional<QVariant>(QVariant(*n)) : std::nullopt;
    }
    const QMetaType type = property.metaType();
    if (type.flags() & QMetaType::PointerToQObject) {
        QObject *target = nullptr;
        // Anything other than an ObjectWrapper, non-objects included, writes a null pointer.
        if (value.isObject())
            target = wrappedObject(value.objectValue().get());
        return QVariant::fromValue(target);
    }
    switch (type.id()) {
    case QMetaType::Bool: {
        // A Boolean value is taken directly. A text is accepted only as True or False in any case;
        // any other text writes nothing.
        if (value.isBoolean())
            return QVariant(value.boolValue());
        const QString name = value.toString();
        if (name.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (name.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
        return std::nullopt;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return QVariant(value.toString());
    case QMetaType::QChar:
        return QVariant(QChar(static_cast<char16_t>(value.toLong())));
    // Every remaining type, integers included, takes the script value converted to a long.
    default:
        return QVariant(value.toLong());
    }
}

// The wrapper of any QObject; the list wrappers below add their members.
class ObjectWrapper : public vbs::Object {
public:
    ObjectWrapper(QObject *object, Iactivex_shell_extension *extension)
        : object_(object), extension_(extension), held_(object != nullptr)
    {
        // An object that itself implements Iactivex_shell_extension supplies its own functions
        // when no extension is passed.
        if (!extension_ && object)
            extension_ = dynamic_cast<Iactivex_shell_extension *>(object);
        // The comma-separated list is split and trimmed. kindOf looks names up in their lower-case
        // form, so only entries written in lower case match.
        if (extension_)
            functions_ = extension_->get_function_list().split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString &f : functions_)
            f = f.trimmed();
    }

    QObject *object() const { return object_.data(); }

    QString typeName() const override
    {
        // Gives the Qt class name, or "Object" when there is no object or it was deleted.
        return object_ ? QString::fromLatin1(object_->metaObject()->className()) : QStringLiteral("Object");
    }

    bool hasMember(const QString &name) const override
    {
        // A deleted object has no members, so every name answers false.
        if (gone())
            return false;
        return kindOf(name) != Kind::Unknown;
    }

    vbs::Variant invoke(const QString &name, std::vector<vbs::Variant> &args, vbs::InvokeKind kind) override
    {
        if (gone())
            failGone();
        // The empty name is the default member, which only the list wrappers supply.
        if (name.isEmpty())
            return invokeDefault(args, kind);
        // List members are answered before properties, so a list's own Count or Text shadows any
        // property of the same name.
        if (std::optional<vbs::Variant> listResult = invokeListMember(name, args, kind))
            return *listResult;
        const Kind what = kindOf(name);
        if (what == Kind::Unknown)
            failUnknown(name);
        switch (kind) {
        case vbs::InvokeKind::Let:
        case vbs::InvokeKind::Set:
            // An indexed write to a property: its object's default member
            // (Lines(3) = "text").
            if (args.size() > 1 && what == Kind::Property)
                if (vbs::Variant value = read(name); value.isObject() && value.objectValue())
                    return value.objectValue()->invoke(QString(), args, kind);
            // A plain write such as Obj.Prop = v arrives with one argument, the value, which is
            // also the last one.
            if (args.size() != 1)
                throw vbs::ScriptError { vbs::ErrWrongArgCount, vbs::standardErrorText(vbs::ErrWrongArgCount),
                    vbs::runtimeErrorSource(), 0, 0, false };
            write(name, args.back());
            return {};
        case vbs::InvokeKind::Get:
            if (what == Kind::Function)
                return call(name, args);
            if (args.empty())
                return read(name);
            // A property with an index: its object's default member.
            if (vbs::Variant value = read(name); value.isObject() && value.objectValue())
                return value.objectValue()->invoke(QString(), args, vbs::InvokeKind::Get);
            // An indexed read of a property that holds no object fails as an unknown member.
            failUnknown(name);
        case vbs::InvokeKind::Method:
            if (what == Kind::Function)
                return call(name, args);
            // A function used as a statement runs. A property or child named as a statement with
            // arguments does nothing.
            if (args.empty()) // a property named as a statement: read and dropped
                return read(name);
            return {};
        }
        return {};
    }

protected:
    enum class Kind {
        Unknown,
        Property,
        Child,
        Function,
        ListMember
    };

    bool gone() const { return held_ && !object_; }

    // The members of a list wrapper, answered before the object's own.
    virtual std::optional<vbs::Variant> invokeListMember(
        const QString &name, std::vector<vbs::Variant> &args, vbs::InvokeKind kind)
    {
        (void)name;
        (void)args;
        (void)kind;
        return std::nullopt;
    }
    virtual bool isListMember(const QString &lowerName) const
    {
        (void)lowerName;
        return false;
    }
    virtual vbs::Variant invokeDefault(std::vector<vbs::Variant> &args, vbs::InvokeKind kind)
    {
        (void)args;
        (void)kind;
        failUnknown(QStringLiteral("(default)"));
    }

    static int indexArgument(const std::vector<vbs::Variant> &args, std::size_t i, int count, bool endAllowed)
    {
        // Reads args[i] as an index from 0 to count-1, or up to count when endAllowed. Example:
        // with count 3, the values 0 to 2 pass and 3 passes only with endAllowed; -1 or 4 fail.
        if (args.size() <= i)
            throw vbs::ScriptError { vbs::ErrWrongArgCount, vbs::standardErrorText(vbs::ErrWrongArgCount),
                vbs::runtimeErrorSource(), 0, 0, false };
        const int index = args[i].toLong();
        if (index < 0 || index > count || (index == count && !endAllowed))
            fail(QStringLiteral("List index out of bounds (%1)").arg(index));
        return index;
    }

private:
    // The name table: what each name the script used turned out to be.
    // Properties, functions and list members never change; children come
    // and go, so a name that is none of the others is looked up among
    // them on every use.
    Kind kindOf(const QString &name) const
    {
        // The cache key is the lowered name, so different spellings share one entry.
        const QString key = name.toLower();
        auto found = names_.constFind(key);
        if (found == names_.cend()) {
            Kind kind = Kind::Unknown;
            if (isListMember(key))
                kind = Kind::ListMember;
            else if (object_ && findProperty(object_->metaObject(), name) >= 0)
                kind = Kind::Property;
            else if (functions_.contains(key))
                kind = Kind::Function;
            // Unknown is cached too, so later uses skip the property and function search and only
            // check the children.
            found = names_.insert(key, kind);
        }
        if (found.value() != Kind::Unknown)
            return found.value();
        // Children are not cached, so a child created or renamed later is still found.
        return object_ && findChildNamed(object_, name) ? Kind::Child : Kind::Unknown;
    }

    // A failed read is Empty, as the script control has it.
    vbs::Variant read(const QString &name) const
    {
        if (!object_)
            return {};
        const int index = findProperty(object_->metaObject(), name);
        // Properties are searched before children, so a property shadows a child of the same name.
        if (index >= 0)
            return readProperty(object_, object_->metaObject()->property(index));
        if (QObject *child = findChildNamed(object_, name))
            return vbs::Variant::fromObject(wrapObject(child));
        return {};
    }

    void write(const QString &name, const vbs::Variant &value)
    {
        const int index = object_ ? findProperty(object_->metaObject(), name) : -1;
        // Children and functions cannot be assigned; only meta-properties can.
        if (index < 0)
            fail(QStringLiteral("Property not found : ") + name);
        const QMetaProperty property = object_->metaObject()->property(index);
        if (!property.isWritable())
            fail(QStringLiteral("Property is read-only : ") + name);
        // A value that propertyValue rejects writes nothing and raises no error.
        if (const std::optional<QVariant> v = propertyValue(property, value))
            property.write(object_, *v);
    }

    vbs::Variant call(const QString &name, const std::vector<vbs::Variant> &args)
    {
        if (!extension_)
            return {};
        try {
            // The name is passed in lower case, and no arguments is passed as a null pointer. A
            // ShellFunctionError becomes an automation error carrying its message.
            return extension_->call_function(name.toLower(), args.empty() ? nullptr : &args);
        } catch (const ShellFunctionError &e) {
            fail(e.message);
        }
    }

    // Becomes null when the QObject is deleted, which gone() detects.
    QPointer<QObject> object_;
    Iactivex_shell_extension *extension_;
    bool held_; // made for an object (not for the functions alone)
    QStringList functions_;
    // Mutable so the const kindOf can fill the cache.
    mutable QHash<QString, Kind> names_;
};

// The members of a string list (the editor's Lines).
class StringsWrapper final : public ObjectWrapper {
public:
    StringsWrapper(ScriptStrings *list) : ObjectWrapper(list, nullptr) { }
    QString typeName() const override { return QStringLiteral("TStrings"); }

    bool enumerate(std::vector<vbs::Variant> &items) override
    {
        ScriptStrings *list = strings();
        // Every string is copied into items in one pass, and the call reports success.
        for (int i = 0, n = list->count(); i < n; ++i)
            items.emplace_back(list->string(i));
        return true;
    }

protected:
    bool isListMember(const QString &lowerName) const override
    {
        static const QStringList names = QStringLiteral(
            "text,count,strings,item,setstrings,setitem,add,append,clear,delete,exchange,indexof,insert,move,"
            "loadfromfile,savetofile")
                                             .split(QLatin1Char(','));
        return names.contains(lowerName);
    }

    vbs::Variant invokeDefault(std::vector<vbs::Variant> &args, vbs::InvokeKind kind) override
    {
        // The default member is Strings, so List(2) reads the third string, and List(2) = "x"
        // replaces it, with the value as the last argument.
        return *invokeListMember(QStringLiteral("strings"), args, kind);
    }

    std::optional<vbs::Variant> invokeListMember(
        const QString &name, std::vector<vbs::Variant> &args, vbs::InvokeKind kind) override
    {
        const QString key = name.toLower();
        if (!isListMember(key))
            return std::nullopt;
        ScriptStrings *list = strings();
        // Let and Set both count as writes; every other kind reads.
        const bool write = kind == vbs::InvokeKind::Let || kind == vbs::InvokeKind::Set;
        const int count = list->count();
        if (key == QLatin1String("text")) {
            if (write) {
                list->setText(args.back().toString());
                return vbs::Variant();
            }
            return vbs::Variant(list->text());
        }
        // An assignment to Count also lands here: it returns the count and changes nothing.
        if (key == QLatin1String("count"))
            return vbs::Variant::fromLong(count);
        if (key == QLatin1String("strings") || key == QLatin1String("item")) {
            const int i = indexArgument(args, 0, count, false);
            if (write) {
                // The write form needs the index and the value; the value is the last argument.
                if (args.size() < 2)
                    fail(QStringLiteral("Not enough parameters for ") + key);
                list->setString(i, args.back().toString());
                return vbs::Variant();
            }
            return vbs::Variant(list->string(i));
        }
        // SetStrings(i, s) is the call form of Strings(i) = s.
        if (key == QLatin1String("setstrings") || key == QLatin1String("setitem")) {
            const int i = indexArgument(args, 0, count, false);
            list->setString(i, argument(args, 1).toString());
            return vbs::Variant();
        }
        if (key == QLatin1String("add") || key == QLatin1String("append")) {
            list->insert(count, argument(args, 0).toString());
            // Add returns the new string's index, which is the old count, so 0 on an empty list;
            // Append returns Empty.
            return key == QLatin1String("add") ? vbs::Variant::fromLong(count) : vbs::Variant();
        }
        if (key == QLatin1String("clear")) {
            list->clear();
            return vbs::Variant();
        }
        if (key == QLatin1String("delete")) {
            list->remove(indexArgument(args, 0, count, false));
            return vbs::Variant();
        }
        if (key == QLatin1String("exchange")) {
            // Both indexes are checked before anything is swapped.
            const int a = indexArgument(args, 0, count, false);
            const int b = indexArgument(args, 1, count, false);
            const QString first = list->string(a);
            list->setString(a, list->string(b));
            list->setString(b, first);
            return vbs::Variant();
        }
        if (key == QLatin1String("indexof")) {
            const QString wanted = argument(args, 0).toString();
            // The comparison ignores case, and the result is -1 when no string matches.
            for (int i = 0; i < count; ++i)
                if (list->string(i).compare(wanted, Qt::CaseInsensitive) == 0)
                    return vbs::Variant::fromLong(i);
            return vbs::Variant::fromLong(-1);
        }
        if (key == QLatin1String("insert")) {
            // Insert accepts count as the index, which appends.
            const int i = indexArgument(args, 0, count, true);
            list->insert(i, argument(args, 1).toString());
            return vbs::Variant();
        }
        if (key == QLatin1String("move")) {
            const int from = indexArgument(args, 0, count, false);
            const int to = indexArgument(args, 1, count, false);
            // The string is removed before it is inserted, so `to` counts positions in the
            // shortened list. Example: moving 0 to 2 in a, b, c gives b, c, a.
            if (from != to) {
                const QString moved = list->string(from);
                list->remove(from);
                list->insert(to, moved);
            }
            return vbs::Variant();
        }
        if (key == QLatin1String("loadfromfile")) {
            const QString path = argument(args, 0).toString();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                fail(QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()));
            const QByteArray bytes = file.readAll();
            // The file is read as UTF-8. Any invalid sequence makes the whole file read as Latin-1
            // instead, and CRLF becomes LF before setText.
            QStringDecoder utf8(QStringDecoder::Utf8);
            QString text = utf8(bytes);
            if (utf8.hasError())
                text = QString::fromLatin1(bytes);
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            list->setText(text);
            return vbs::Variant();
        }
        // savetofile
        const QString path = argument(args, 0).toString();
        // Every key not matched above is savetofile. The text is written as UTF-8 with LF turned
        // into CRLF, and QSaveFile replaces the target only on commit.
        QSaveFile file(path);
        QString text = list->text();
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
            fail(QStringLiteral("Cannot write file \"%1\": %2").arg(path, file.errorString()));
        return vbs::Variant();
    }

private:
    ScriptStrings *strings() const { return static_cast<ScriptStrings *>(object()); }

    static const vbs::Variant &argument(const std::vector<vbs::Variant> &args, std::size_t i)
    {
        // A missing argument fails with the wrong-argument-count error.
        if (args.size() <= i)
            throw vbs::ScriptError { vbs::ErrWrongArgCount, vbs::standardErrorText(vbs::ErrWrongArgCount),
                vbs::runtimeErrorSource(), 0, 0, false };
        return args[i];
    }
};

// The members of a collection.
class CollectionWrapper final : public ObjectWrapper {
public:
    CollectionWrapper(ScriptCollection *list) : ObjectWrapper(list, nullptr) { }
    QString typeName() const override { return QStringLiteral("TCollection"); }

    bool enumerate(std::vector<vbs::Variant> &items) override
    {
        ScriptCollection *list = collection();
        // Each item becomes a wrapper, or Nothing for a null item.
        for (int i = 0, n = list->count(); i < n; ++i)
            items.push_back(objectValue(list->item(i)));
        return true;
    }

protected:
    bool isListMember(const QString &lowerName) const override
    {
        static const QStringList names
            = QStringLiteral("add,clear,count,itemclass,item,finditemid").split(QLatin1Char(','));
        return names.contains(lowerName);
    }

    vbs::Variant invokeDefault(std::vector<vbs::Variant> &args, vbs::InvokeKind kind) override
    {
        // The default member is Item, so Coll(0) is Coll.Item(0).
        return *invokeListMember(QStringLiteral("item"), args, kind);
    }

    std::optional<vbs::Variant> invokeListMember(
        const QString &name, std::vector<vbs::Variant> &args, vbs::InvokeKind kind) override
    {
        (void)kind;
        // The kind is not looked at, so an assignment to a member runs it the same way as a read.
        const QString key = name.toLower();
        if (!isListMember(key))
            return std::nullopt;
        ScriptCollection *list = collection();
        if (key == QLatin1String("count"))
            return vbs::Variant::fromLong(list->count());
        if (key == QLatin1String("itemclass"))
            return vbs::Variant(list->itemClass());
        // FindItemID is answered exactly like Item, by position.
        if (key == QLatin1String("item") || key == QLatin1String("finditemid"))
            return objectValue(list->item(indexArgument(args, 0, list->count(), false)));
        if (key == QLatin1String("add")) {
            QObject *added = list->add();
            // A null from add() means the collection takes no new items.
            if (!added)
                fail(QStringLiteral("No items can be added to this collection"));
            return objectValue(added);
        }
        // Only clear is left at this point; a false result from clear() fails.
        if (!list->clear()) // clear
            fail(QStringLiteral("This collection cannot be cleared"));
        return vbs::Variant();
    }

private:
    ScriptCollection *collection() const { return static_cast<ScriptCollection *>(object()); }
    static vbs::Variant objectValue(QObject *item)
    {
        return item ? vbs::Variant::fromObject(wrapObject(item)) : vbs::Variant::nothing();
    }
};

} // namespace

// The classes are tried from most special to most general, and the extension reaches only the
// plain wrapper. A null object with an extension gives a wrapper of the functions alone, which
// never counts as gone.
std::shared_ptr<vbs::Object> wrapObject(QObject *object, Iactivex_shell_extension *extension)
{
    // The wrapper classes by the object's class, the most special first.
    if (auto *strings = qobject_cast<ScriptStrings *>(object))
        return std::make_shared<StringsWrapper>(strings);
    if (auto *collection = qobject_cast<ScriptCollection *>(object))
        return std::make_shared<CollectionWrapper>(collection);
    return std::make_shared<ObjectWrapper>(object, extension);
}

QObject *wrappedObject(const vbs::Object *object)
{
    // Only ObjectWrapper and its subclasses carry a QObject. Any other script object, or a wrapper
    // whose object was deleted, gives null.
    const auto *wrapper = dynamic_cast<const ObjectWrapper *>(object);
    return wrapper ? wrapper->object() : nullptr;
}

} // namespace Macros
