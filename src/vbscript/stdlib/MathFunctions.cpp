// Mathematical functions and Rnd.
#include "vbscript/stdlib/BuiltinSupport.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace vbs {

namespace {

// Null stays Null, Empty and Boolean become Integer (True gives 1), and each other numeric type
// keeps its type where the magnitude fits.
Variant fnAbs(BuiltinState &, std::vector<Variant> &args)
{
    const Variant v = argValue(args, 0);
    switch (v.type()) {
    case vbNull:
        return v;
    case vbEmpty:
        return Variant::fromInteger(0);
    case vbBoolean:
        return Variant::fromInteger(v.boolValue() ? 1 : 0);
    case vbByte:
        return v;
    case vbInteger:
        // The smallest value has no positive counterpart of its type: it
        // grows to the next one, as VBScript's arithmetic does.
        if (v.integerValue() == std::numeric_limits<std::int16_t>::min())
            return Variant::fromLong(32768);
        return Variant::fromInteger(std::int16_t(std::abs(v.integerValue())));
    case vbLong:
        // Long's minimum has no positive Long, so it widens to Double in the same way.
        if (v.longValue() == std::numeric_limits<std::int32_t>::min())
            return Variant::fromDouble(2147483648.0);
        return Variant::fromLong(std::abs(v.longValue()));
    case vbSingle:
        return Variant::fromSingle(std::fabs(v.singleValue()));
    case vbCurrency:
        // Currency has no wider type here, so its minimum is error 6 instead of widening.
        if (v.currencyValue() == std::numeric_limits<std::int64_t>::min())
            throwError(ErrOverflow);
        return Variant::fromCurrency(v.currencyValue() < 0 ? -v.currencyValue() : v.currencyValue());
    default:
        return Variant::fromDouble(std::fabs(v.toDouble()));
    }
}

Variant fnSgn(BuiltinState &, std::vector<Variant> &args)
{
    const Variant v = argValue(args, 0);
    if (v.isNull())
        return v;
    const double d = v.toDouble();
    return Variant::fromInteger(std::int16_t(d > 0 ? 1 : d < 0 ? -1
                                                               : 0));
}

// The result of a Double function, with 6 for a result out of range.
Variant finite(double d)
{
    if (!std::isfinite(d))
        throwError(ErrOverflow);
    return Variant::fromDouble(d);
}

Variant fnSqr(BuiltinState &, std::vector<Variant> &args)
{
    const double d = args[0].toDouble();
    // A negative argument is error 5, where std::sqrt would give NaN.
    if (d < 0)
        throwError(ErrInvalidCall);
    return Variant::fromDouble(std::sqrt(d));
}

Variant fnExp(BuiltinState &, std::vector<Variant> &args)
{
    // A large argument such as 710 makes std::exp overflow to infinity, and finite turns that into
    // error 6.
    return finite(std::exp(args[0].toDouble()));
}

Variant fnLog(BuiltinState &, std::vector<Variant> &args)
{
    const double d = args[0].toDouble();
    // Zero and negative arguments are error 5, where std::log would give minus infinity or NaN.
    if (d <= 0)
        throwError(ErrInvalidCall);
    return Variant::fromDouble(std::log(d));
}

Variant fnSin(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromDouble(std::sin(args[0].toDouble()));
}

Variant fnCos(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromDouble(std::cos(args[0].toDouble()));
}

Variant fnTan(BuiltinState &, std::vector<Variant> &args)
{
    // Tan goes through finite, so an infinite tangent is error 6 and not a Double.
    return finite(std::tan(args[0].toDouble()));
}

Variant fnAtn(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromDouble(std::atan(args[0].toDouble()));
}

// VBScript's generator: a 24-bit linear congruential sequence. Rnd(n < 0)
// restarts it from the bits of n as a Single, Rnd(0) repeats the last
// number, any other call gives the next.
Variant fnRnd(BuiltinState &state, std::vector<Variant> &args)
{
    // With no argument, the call takes the same path as a positive argument and yields the next
    // number.
    if (hasArg(args, 0)) {
        const float n = args[0].toSingle();
        if (n == 0)
            return Variant::fromSingle(state.lastRnd);
        if (n < 0) {
            std::uint32_t bits;
            // The Single's bit pattern is copied into an unsigned integer. Its low 24 bits plus
            // its top 8 bits, masked to 24 bits, become the seed, so the same negative number
            // always restarts the same sequence.
            std::memcpy(&bits, &n, sizeof bits);
            state.rndSeed = ((bits & 0xFFFFFF) + (bits >> 24)) & 0xFFFFFF;
        }
    }
    // Each step multiplies, adds and keeps the low 24 bits. Dividing by 2^24 maps the seed into
    // [0, 1), and lastRnd keeps the result for Rnd(0).
    state.rndSeed = (state.rndSeed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFF;
    state.lastRnd = float(state.rndSeed) / 16777216.0f;
    return Variant::fromSingle(state.lastRnd);
}

// RGB(red, green, blue) as a Long colour; parts above 255 count as 255.
Variant fnRGB(BuiltinState &, std::vector<Variant> &args)
{
    std::int32_t colour = 0;
    // The blue part (the third argument) is taken first and ends in the top byte: RGB(1, 2, 3) =
    // 3*65536 + 2*256 + 1 = 197121.
    for (int i = 2; i >= 0; --i) {
        const std::int32_t part = args[std::size_t(i)].toLong();
        // Negative parts are error 5, while parts above 255 are only clamped.
        if (part < 0)
            throwError(ErrInvalidCall);
        colour = colour * 256 + std::min(part, 255);
    }
    return Variant::fromLong(colour);
}

// Each entry gives a function's name, its implementation and the least and most arguments a call
// may pass. Rnd's 0..1 is the reason it checks hasArg.
const BuiltinEntry entries[] = {
    { "RGB", { fnRGB, 3, 3 } },
    { "Abs", { fnAbs, 1, 1 } },
    { "Sgn", { fnSgn, 1, 1 } },
    { "Sqr", { fnSqr, 1, 1 } },
    { "Exp", { fnExp, 1, 1 } },
    { "Log", { fnLog, 1, 1 } },
    { "Sin", { fnSin, 1, 1 } },
    { "Cos", { fnCos, 1, 1 } },
    { "Tan", { fnTan, 1, 1 } },
    { "Atn", { fnAtn, 1, 1 } },
    { "Rnd", { fnRnd, 0, 1 } },
};

} // namespace

std::span<const BuiltinEntry> mathBuiltins()
{
    return entries;
}

} // namespace vbs
