#pragma once

// Shared helpers of the standard library: reading arguments the way
// VBScript's functions do, and the tables the function families register.

#include "vbscript/ScriptError.h"
#include "vbscript/Variant.h"
#include "vbscript/stdlib/Builtins.h"

#include <QLatin1StringView>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace vbs {

struct BuiltinState {
    // Rnd's 24-bit generator state and the last number it gave (Rnd(0)).
    std::uint32_t rndSeed = 0x50000;
    float lastRnd = 0;
};

// One entry of a function family's table.
struct BuiltinEntry {
    const char *name;
    BuiltinInfo info;
};

std::span<const BuiltinEntry> stringBuiltins();
std::span<const BuiltinEntry> conversionBuiltins();
std::span<const BuiltinEntry> mathBuiltins();
std::span<const BuiltinEntry> typeBuiltins();
std::span<const BuiltinEntry> dateBuiltins();
std::span<const BuiltinEntry> formatBuiltins();

// COM's "parameter not found", which stands for an omitted argument.
constexpr std::int32_t MissingArgumentCode = std::int32_t(0x80020004u);

inline bool isMissingArgument(const Variant &v)
{
    return v.type() == vbError && v.errorValue() == MissingArgumentCode;
}

// Whether argument i was given.
inline bool hasArg(const std::vector<Variant> &args, std::size_t i)
{
    return i < args.size() && !isMissingArgument(args[i]);
}

// Argument i with objects replaced by their default value.
inline Variant argValue(const std::vector<Variant> &args, std::size_t i)
{
    return args[i].isObject() ? args[i].defaultValue() : args[i];
}

// Argument i as a whole number (banker's rounding; 94 for Null, 13 for
// text that is no number, 6 beyond Long), or fallback when it was omitted.
inline std::int32_t longArg(const std::vector<Variant> &args, std::size_t i, std::int32_t fallback)
{
    if (!hasArg(args, i))
        return fallback;
    return args[i].toLong();
}

// Argument i as text (94 for Null).
inline QString stringArg(const std::vector<Variant> &args, std::size_t i)
{
    return args[i].toString();
}

// A compare argument: vbBinaryCompare (0) or vbTextCompare (1); others are
// refused with 5 as VBScript does.
inline bool textCompareArg(const std::vector<Variant> &args, std::size_t i)
{
    const std::int32_t mode = longArg(args, i, 0);
    if (mode < 0 || mode > 1)
        throwError(ErrInvalidCall);
    return mode == 1;
}

// x rounded to digits decimals as its shortest decimal text (15
// significant digits) shows it, halves to even or away from zero. Keeps
// 2.675 -> 2.68 as the reader expects, where binary rounding gives 2.67.
double roundDecimal(double x, int digits, bool halfEven);

// The longest text a function builds from a count (Space, String, ...):
// beyond it error 14 "Out of string space", rather than exhausting memory.
constexpr std::int32_t MaxBuiltText = 1 << 28;

inline void checkBuiltLength(std::int64_t length)
{
    if (length > MaxBuiltText)
        throwError(ErrOutOfStringSpace);
}

// Whether name equals the ASCII text, ignoring case.
inline bool sameName(const QString &name, QLatin1StringView text)
{
    return name.size() == text.size() && name.compare(text, Qt::CaseInsensitive) == 0;
}

} // namespace vbs
