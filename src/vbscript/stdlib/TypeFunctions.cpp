// Type tests (IsArray .. TypeName), the array functions Array, UBound and
// LBound, and the ScriptEngine functions.
#include "vbscript/stdlib/BuiltinSupport.h"

#include "vbscript/Object.h"

namespace vbs {

namespace {

Variant fnIsArray(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromBool(args[0].isArray());
}

Variant fnIsEmpty(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromBool(args[0].isEmpty());
}

Variant fnIsNull(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromBool(args[0].isNull());
}

Variant fnIsObject(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromBool(args[0].isObject());
}

// An object's default value, or the value itself; an object without one
// counts as no number and no date.
std::optional<Variant> plainValue(const Variant &v)
{
    if (!v.isObject())
        return v;
    try {
        return v.defaultValue();
    } catch (const ScriptError &) {
        return std::nullopt;
    }
}

Variant fnIsNumeric(BuiltinState &, std::vector<Variant> &args)
{
    const std::optional<Variant> v = plainValue(args[0]);
    return Variant::fromBool(v && v->isNumeric());
}

Variant fnIsDate(BuiltinState &, std::vector<Variant> &args)
{
    const std::optional<Variant> v = plainValue(args[0]);
    if (!v)
        return Variant::fromBool(false);
    if (v->type() == vbDate)
        return Variant::fromBool(true);
    double date;
    return Variant::fromBool(v->isString() && parseDate(v->stringValue(), date));
}

Variant fnVarType(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromInteger(std::int16_t(args[0].type()));
}

Variant fnTypeName(BuiltinState &, std::vector<Variant> &args)
{
    return Variant(args[0].typeName());
}

Variant fnArray(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromArray(VbArray::fromList(args));
}

// The bound of a dimension (1-based, 1 when omitted): 13 for no array, 9
// for a dimension the array lacks or a dynamic array not yet sized.
const ArrayBound &boundArg(const std::vector<Variant> &args)
{
    if (!args[0].isArray())
        throwError(ErrTypeMismatch);
    const VbArray &array = *args[0].arrayValue();
    const std::int32_t dimension = longArg(args, 1, 1);
    if (dimension < 1 || dimension > array.rank())
        throwError(ErrSubscript);
    return array.bounds[std::size_t(dimension - 1)];
}

Variant fnUBound(BuiltinState &, std::vector<Variant> &args)
{
    const ArrayBound &b = boundArg(args);
    return Variant::fromLong(b.lower + b.count - 1);
}

Variant fnLBound(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromLong(boundArg(args).lower);
}

// The engine's name and version, as scripts that check them expect.
Variant fnScriptEngine(BuiltinState &, std::vector<Variant> &)
{
    return Variant(QStringLiteral("VBScript"));
}

Variant fnScriptEngineMajorVersion(BuiltinState &, std::vector<Variant> &)
{
    return Variant::fromLong(5);
}

Variant fnScriptEngineMinorVersion(BuiltinState &, std::vector<Variant> &)
{
    return Variant::fromLong(8);
}

Variant fnScriptEngineBuildVersion(BuiltinState &, std::vector<Variant> &)
{
    return Variant::fromLong(0);
}

const BuiltinEntry entries[] = {
    { "ScriptEngine", { fnScriptEngine, 0, 0 } },
    { "ScriptEngineMajorVersion", { fnScriptEngineMajorVersion, 0, 0 } },
    { "ScriptEngineMinorVersion", { fnScriptEngineMinorVersion, 0, 0 } },
    { "ScriptEngineBuildVersion", { fnScriptEngineBuildVersion, 0, 0 } },
    { "IsArray", { fnIsArray, 1, 1 } },
    { "IsEmpty", { fnIsEmpty, 1, 1 } },
    { "IsNull", { fnIsNull, 1, 1 } },
    { "IsObject", { fnIsObject, 1, 1 } },
    { "IsNumeric", { fnIsNumeric, 1, 1 } },
    { "IsDate", { fnIsDate, 1, 1 } },
    { "VarType", { fnVarType, 1, 1 } },
    { "TypeName", { fnTypeName, 1, 1 } },
    { "Array", { fnArray, 0, -1 } },
    { "UBound", { fnUBound, 1, 2 } },
    { "LBound", { fnLBound, 1, 2 } },
};

} // namespace

std::span<const BuiltinEntry> typeBuiltins()
{
    return entries;
}

} // namespace vbs
