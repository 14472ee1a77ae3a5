#pragma once

// Calling the standard library's functions directly in tests, and showing
// their results as "TypeName value" text, so a table row states the value
// and its subtype at once: "Long 3", "String ab", "Null", "error 5".

#include "vbscript/ScriptError.h"
#include "vbscript/Variant.h"
#include "vbscript/stdlib/BuiltinSupport.h"

#include "QtPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <initializer_list>

namespace stdlibtest {

using vbs::Variant;

inline Variant S(const char *s)
{
    return Variant(QString::fromUtf8(s));
}
inline Variant I(int i)
{
    return Variant::fromInteger(std::int16_t(i));
}
inline Variant L(std::int32_t l)
{
    return Variant::fromLong(l);
}
inline Variant D(double d)
{
    return Variant::fromDouble(d);
}
inline Variant B(bool b)
{
    return Variant::fromBool(b);
}
inline Variant Null()
{
    return Variant::null();
}
inline Variant Date(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return Variant::fromDate(vbs::makeOleDate(y, m, d, h, n, s));
}
inline Variant Missing()
{
    return Variant::fromError(std::int32_t(0x80020004u));
}
inline Variant List(std::initializer_list<Variant> items)
{
    return Variant::fromArray(vbs::VbArray::fromList(std::vector<Variant>(items)));
}

// "TypeName text": arrays list their items in brackets, split by "|".
inline QString describe(const Variant &v)
{
    if (v.isEmpty())
        return QStringLiteral("Empty");
    if (v.isNull())
        return QStringLiteral("Null");
    if (v.isArray()) {
        QStringList items;
        for (const Variant &item : v.arrayValue()->items)
            items.append(item.isEmpty() ? QStringLiteral("<Empty>") : item.toString());
        return v.typeName() + QStringLiteral(" [") + items.join(QLatin1Char('|')) + QLatin1Char(']');
    }
    if (v.isObject())
        return v.typeName();
    return v.typeName() + QLatin1Char(' ') + v.toString();
}

// Calls a built-in function by name as the interpreter does; a script
// error comes back as "error N".
inline QString call(const char *name, std::vector<Variant> args = {})
{
    static std::unique_ptr<vbs::BuiltinState> state = vbs::newBuiltinState();
    const vbs::BuiltinInfo *info = vbs::findBuiltin(QString::fromLatin1(name));
    if (!info)
        return QStringLiteral("no such function");
    if (int(args.size()) < info->minArgs || (info->maxArgs >= 0 && int(args.size()) > info->maxArgs))
        return QStringLiteral("wrong argument count");
    try {
        return describe(info->fn(*state, args));
    } catch (const vbs::ScriptError &e) {
        return QStringLiteral("error %1").arg(e.number);
    }
}

// One row of a table: a readable label, the call, the expected text.
struct Row {
    const char *label;
    const char *function;
    std::vector<Variant> args;
    const char *expected;
};

inline void checkRows(const std::vector<Row> &rows)
{
    for (const Row &row : rows)
        EXPECT_EQ(call(row.function, row.args), QString::fromUtf8(row.expected)) << row.label;
}

// Every test here runs in the C locale, which the library treats as US
// English (M/d/yyyy dates, "." decimals).
class CLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace stdlibtest

namespace stdlibtest {

// Calls a member of an object; a script error comes back as
// Variant::fromError(number) so tables can show it as "error N".
inline Variant member(const std::shared_ptr<vbs::Object> &object, const char *name,
    std::vector<Variant> args = {}, vbs::InvokeKind kind = vbs::InvokeKind::Get)
{
    try {
        return object->invoke(QString::fromLatin1(name), args, kind);
    } catch (const vbs::ScriptError &e) {
        return Variant::fromError(e.number);
    }
}

// describe() for member results, with errors as "error N".
inline QString shown(const Variant &v)
{
    if (v.type() == vbs::vbError)
        return QStringLiteral("error %1").arg(v.errorValue());
    return describe(v);
}

inline void let(const std::shared_ptr<vbs::Object> &object, const char *name, std::vector<Variant> args)
{
    object->invoke(QString::fromLatin1(name), args, vbs::InvokeKind::Let);
}

// The items For Each walks, described.
inline QString walked(const Variant &collection)
{
    std::vector<Variant> items;
    if (!collection.isObject() || !collection.objectValue()->enumerate(items))
        return QStringLiteral("not a collection");
    QStringList texts;
    for (const Variant &item : items)
        texts.append(item.isObject() ? item.defaultValue().toString() : item.toString());
    return texts.join(QLatin1Char('|'));
}

} // namespace stdlibtest
