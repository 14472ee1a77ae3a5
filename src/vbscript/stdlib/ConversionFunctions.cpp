// Conversions: CBool .. CStr, and Fix, Int and Round, which keep the
// number's subtype as VBScript does.
#include "vbscript/stdlib/BuiltinSupport.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vbs {

// Rounds x to `digits` places after the point on its 15 significant decimal digits, as printed by
// snprintf, so binary noise cannot tip a half. Example: 2.5 with digits 0 prints
// "2.50000000000000e+00", so the mantissa is 250000000000000, exponent 0, keep 1, kept 2, next 5
// and the rest zero; half-even leaves 2, half-away gives 3. Zero, infinities, NaN and digits above
// 22 come back unchanged.
double roundDecimal(double x, int digits, bool halfEven)
{
    if (x == 0 || !std::isfinite(x) || digits > 22)
        return x;
    char buffer[40];
    // d.dddddddddddddde+XX: 15 significant digits.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(x));
    // One digit before the point and 14 after; fabs dropped the sign, so only digits are copied
    // and no terminator is needed.
    char mantissa[15];
    int count = 0;
    for (const char *p = buffer; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mantissa[count++] = *p;
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    // Digits that stay: those before the point plus `digits` after it.
    const int keep = exponent + 1 + digits;
    // All 15 digits lie before the rounding position, so there is nothing to round.
    if (keep >= 15)
        return x;
    // The first significant digit lies at least two places past the rounding position, so the
    // result is zero with x's sign; keep 0 still rounds, e.g. 0.6 with digits 0 gives next 6 and
    // so 1.
    if (keep < 0)
        return std::copysign(0.0, x);
    std::int64_t kept = 0;
    for (int i = 0; i < keep; ++i)
        kept = kept * 10 + (mantissa[i] - '0');
    // keep is below 15 here, so mantissa[keep] is always one of the printed digits.
    const int next = mantissa[keep] - '0';
    bool restNonZero = false;
    for (int i = keep + 1; i < 15; ++i)
        restNonZero = restNonZero || mantissa[i] != '0';
    bool up;
    if (next != 5)
        up = next > 5;
    else
        up = restNonZero || !halfEven || (kept % 2 == 1);
    if (up)
        ++kept;
    // kept holds the magnitude, so rounding is symmetric about zero. Example: kept 314 with digits
    // 2 gives 3.14; negative digits scale up instead.
    const double value
        = digits >= 0 ? double(kept) / std::pow(10.0, digits) : double(kept) * std::pow(10.0, -digits);
    return std::copysign(value, x);
}

namespace {

Variant fnCBool(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromBool(args[0].toBoolean());
}

Variant fnCByte(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromByte(args[0].toByte());
}

Variant fnCInt(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromInteger(args[0].toInteger());
}

Variant fnCLng(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromLong(args[0].toLong());
}

Variant fnCSng(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromSingle(args[0].toSingle());
}

Variant fnCDbl(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromDouble(args[0].toDouble());
}

Variant fnCCur(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromCurrency(args[0].toCurrency());
}

Variant fnCDate(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromDate(args[0].toDate());
}

Variant fnCStr(BuiltinState &, std::vector<Variant> &args)
{
    return Variant(args[0].toString());
}

// Applies a rounding of doubles to a value, keeping its subtype: whole
// number types come back unchanged, Boolean and Empty as Integer, strings
// as Double.
template <typename Round>
Variant keepingType(const Variant &arg, Round round)
{
    // An object is rounded through its default value.
    const Variant v = arg.isObject() ? arg.defaultValue() : arg;
    switch (v.type()) {
    case vbNull:
        return v;
    case vbEmpty:
        return Variant::fromInteger(0);
    case vbBoolean:
        return Variant::fromInteger(v.boolValue() ? -1 : 0);
    case vbByte:
    case vbInteger:
    case vbLong:
        return v;
    case vbSingle:
        return Variant::fromSingle(float(round(double(v.singleValue()))));
    case vbCurrency:
        // Currency is held scaled by 10000, so it is rounded in whole units and scaled back; e.g.
        // 12345 (1.2345) under Fix becomes 10000.
        return Variant::fromCurrency(std::int64_t(round(double(v.currencyValue()) / 10000.0) * 10000.0));
    case vbDate:
        return Variant::fromDate(round(v.dateValue()));
    default:
        return Variant::fromDouble(round(v.toDouble()));
    }
}

Variant fnFix(BuiltinState &, std::vector<Variant> &args)
{
    return keepingType(args[0], [](double d) { return std::trunc(d); });
}

Variant fnInt(BuiltinState &, std::vector<Variant> &args)
{
    return keepingType(args[0], [](double d) { return std::floor(d); });
}

Variant fnRound(BuiltinState &, std::vector<Variant> &args)
{
    // digits defaults to 0 and must not be negative.
    const std::int32_t digits = longArg(args, 1, 0);
    if (digits < 0)
        throwError(ErrInvalidCall);
    const Variant v = args[0].isObject() ? args[0].defaultValue() : args[0];
    if (v.type() == vbCurrency) {
        // Currency already has four places, so four or more digits change nothing.
        if (digits >= 4)
            return v;
        // Exact on the scaled amount.
        std::int64_t unit = 1;
        // unit is 10^(4 - digits). Example: digits 2, cy 12350 (1.2350): unit 100, q 123, r 50,
        // twice 100 equals unit and q is odd, so q becomes 124, giving 1.24; for -12350, q is
        // -123, so it moves to -124.
        for (int i = digits; i < 4; ++i)
            unit *= 10;
        const std::int64_t cy = v.currencyValue();
        std::int64_t q = cy / unit, r = cy % unit;
        const std::int64_t twice = 2 * (r < 0 ? -r : r);
        if (twice > unit || (twice == unit && (q % 2 != 0)))
            q += cy < 0 ? -1 : 1;
        return Variant::fromCurrency(q * unit);
    }
    // Every other subtype rounds half to even through roundDecimal.
    return keepingType(v, [digits](double d) { return roundDecimal(d, digits, true); });
}

// Each name with its argument bounds; the interpreter checks the count before calling.
const BuiltinEntry entries[] = {
    { "CBool", { fnCBool, 1, 1 } },
    { "CByte", { fnCByte, 1, 1 } },
    { "CInt", { fnCInt, 1, 1 } },
    { "CLng", { fnCLng, 1, 1 } },
    { "CSng", { fnCSng, 1, 1 } },
    { "CDbl", { fnCDbl, 1, 1 } },
    { "CCur", { fnCCur, 1, 1 } },
    { "CDate", { fnCDate, 1, 1 } },
    { "CStr", { fnCStr, 1, 1 } },
    { "Fix", { fnFix, 1, 1 } },
    { "Int", { fnInt, 1, 1 } },
    { "Round", { fnRound, 1, 2 } },
};

} // namespace

std::span<const BuiltinEntry> conversionBuiltins()
{
    return entries;
}

} // namespace vbs
