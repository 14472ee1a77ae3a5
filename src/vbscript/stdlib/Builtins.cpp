// The registry of the standard library: one lookup table over the function
// families, the constants, and the factories of the built-in objects.
#include "vbscript/stdlib/Builtins.h"

#include "vbscript/stdlib/BuiltinSupport.h"
#include "vbscript/stdlib/Dictionary.h"
#include "vbscript/stdlib/FileSystem.h"
#include "vbscript/stdlib/RegExp.h"

#include <QTime>

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace vbs {

namespace {

// Only A to Z are folded to lower case ('Q' becomes 'q', 0x51 to 0x71); any other character,
// accented letters included, is compared exactly as written.
char16_t foldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Hash and equality of names ignoring ASCII case, so a lookup needs no
// lower-cased copy of the name.
struct NameHash {
    // FNV-1a over the folded characters: "Left" and "LEFT" hash alike, which the table needs
    // because NameEqual treats them as equal keys.
    std::size_t operator()(QStringView s) const noexcept
    {
        std::size_t h = 1469598103934665603ull;
        for (QChar c : s)
            h = (h ^ foldAscii(c.unicode())) * 1099511628211ull;
        return h;
    }
};

// Equality to match NameHash: lengths first, then each character folded the same way.
struct NameEqual {
    bool operator()(QStringView a, QStringView b) const noexcept
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (foldAscii(a[i].unicode()) != foldAscii(b[i].unicode()))
                return false;
        return true;
    }
};

// Keys are stored as QString; both functors take QStringView, so a QString key or lookup converts
// to them.
template <typename T>
using NameTable = std::unordered_map<QString, T, NameHash, NameEqual>;

// Built once on first use (a function-local static) and never changed. emplace keeps an existing
// key, so if two families list the same name in any case, the family earlier in this list wins.
const NameTable<BuiltinInfo> &functionTable()
{
    static const NameTable<BuiltinInfo> table = [] {
        NameTable<BuiltinInfo> t;
        for (auto family : { stringBuiltins(), conversionBuiltins(), mathBuiltins(), typeBuiltins(),
                 dateBuiltins(), formatBuiltins() })
            for (const BuiltinEntry &e : family)
                t.emplace(QString::fromLatin1(e.name), e.info);
        return t;
    }();
    return table;
}

// Names are unique here, but several values repeat (vbOKOnly, vbDefaultButton1 and vbFalse are all
// 0).
const NameTable<Variant> &constantTable()
{
    static const NameTable<Variant> table = [] {
        NameTable<Variant> t;
        struct NumberConstant {
            const char *name;
            std::int32_t value;
        };
        static const NumberConstant numbers[] = {
            // Compare modes
            { "vbBinaryCompare", 0 },
            { "vbTextCompare", 1 },
            { "vbDatabaseCompare", 2 },
            // MsgBox buttons, icons, defaults and modality
            { "vbOKOnly", 0 },
            { "vbOKCancel", 1 },
            { "vbAbortRetryIgnore", 2 },
            { "vbYesNoCancel", 3 },
            { "vbYesNo", 4 },
            { "vbRetryCancel", 5 },
            { "vbCritical", 16 },
            { "vbQuestion", 32 },
            { "vbExclamation", 48 },
            { "vbInformation", 64 },
            { "vbDefaultButton1", 0 },
            { "vbDefaultButton2", 256 },
            { "vbDefaultButton3", 512 },
            { "vbDefaultButton4", 768 },
            { "vbApplicationModal", 0 },
            { "vbSystemModal", 4096 },
            { "vbMsgBoxHelpButton", 16384 },
            { "vbMsgBoxSetForeground", 65536 },
            { "vbMsgBoxRight", 524288 },
            { "vbMsgBoxRtlReading", 1048576 },
            // MsgBox results
            { "vbOK", 1 },
            { "vbCancel", 2 },
            { "vbAbort", 3 },
            { "vbRetry", 4 },
            { "vbIgnore", 5 },
            { "vbYes", 6 },
            { "vbNo", 7 },
            // Days and weeks
            { "vbUseSystemDayOfWeek", 0 },
            { "vbSunday", 1 },
            { "vbMonday", 2 },
            { "vbTuesday", 3 },
            { "vbWednesday", 4 },
            { "vbThursday", 5 },
            { "vbFriday", 6 },
            { "vbSaturday", 7 },
            { "vbUseSystem", 0 },
            { "vbFirstJan1", 1 },
            { "vbFirstFourDays", 2 },
            { "vbFirstFullWeek", 3 },
            // FormatDateTime
            { "vbGeneralDate", 0 },
            { "vbLongDate", 1 },
            { "vbShortDate", 2 },
            { "vbLongTime", 3 },
            { "vbShortTime", 4 },
            // Tristate
            { "vbUseDefault", -2 },
            { "vbTrue", -1 },
            { "vbFalse", 0 },
            // VarType
            { "vbEmpty", vbEmpty },
            { "vbNull", vbNull },
            { "vbInteger", vbInteger },
            { "vbLong", vbLong },
            { "vbSingle", vbSingle },
            { "vbDouble", vbDouble },
            { "vbCurrency", vbCurrency },
            { "vbDate", vbDate },
            { "vbString", vbString },
            { "vbObject", vbObject },
            { "vbError", vbError },
            { "vbBoolean", vbBoolean },
            { "vbVariant", vbVariant },
            { "vbDataObject", 13 },
            { "vbDecimal", 14 },
            { "vbByte", vbByte },
            { "vbArray", vbArray },
            // Colours
            { "vbBlack", 0x000000 },
            { "vbRed", 0x0000FF },
            { "vbGreen", 0x00FF00 },
            { "vbYellow", 0x00FFFF },
            { "vbBlue", 0xFF0000 },
            { "vbMagenta", 0xFF00FF },
            { "vbCyan", 0xFFFF00 },
            { "vbWhite", 0xFFFFFF },
            // Err.Raise base for a script's own errors
            { "vbObjectError", std::int32_t(0x80040000u) },
        };
        // Every numeric constant is stored as a Long, so VarType(vbRed) is vbLong, and
        // vbObjectError is negative.
        for (const NumberConstant &c : numbers)
            t.emplace(QString::fromLatin1(c.name), Variant::fromLong(c.value));
        const QString cr(QChar(13)), lf(QChar(10));
        // Single-character control strings built from their code points.
        t.emplace(QStringLiteral("vbCr"), Variant(cr));
        t.emplace(QStringLiteral("vbLf"), Variant(lf));
        t.emplace(QStringLiteral("vbCrLf"), Variant(cr + lf));
        // The platform's line end, as VBScript defines it.
#ifdef Q_OS_WIN
        t.emplace(QStringLiteral("vbNewLine"), Variant(cr + lf));
#else
        // Outside Windows the platform line end is LF alone, so scripts that write vbNewLine
        // produce one-character line ends.
        t.emplace(QStringLiteral("vbNewLine"), Variant(lf));
#endif
        t.emplace(QStringLiteral("vbTab"), Variant(QString(QChar(9))));
        t.emplace(QStringLiteral("vbFormFeed"), Variant(QString(QChar(12))));
        t.emplace(QStringLiteral("vbVerticalTab"), Variant(QString(QChar(11))));
        // One character, U+0000, so its length is 1, unlike vbNullString below, which is empty.
        t.emplace(QStringLiteral("vbNullChar"), Variant(QString(QChar(0))));
        t.emplace(QStringLiteral("vbNullString"), Variant(QString()));
        return t;
    }();
    return table;
}

} // namespace

// Starts Rnd from the default state in BuiltinState, so each new state replays the same sequence
// until Randomize is called.
std::unique_ptr<BuiltinState> newBuiltinState()
{
    return std::make_unique<BuiltinState>();
}

// The pointer addresses the static table's entry and stays valid for the program's life; null for
// an unknown name, in any letter case.
const BuiltinInfo *findBuiltin(const QString &name)
{
    const auto &table = functionTable();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

// On a miss, value is left as it was; on a hit it receives a copy of the stored constant.
bool findConstant(const QString &name, Variant &value)
{
    const auto &table = constantTable();
    const auto it = table.find(name);
    if (it == table.end())
        return false;
    value = it->second;
    return true;
}

// Whole ProgID, ignoring case. Any other ProgID gives an empty pointer and leaves the response to
// the caller.
std::shared_ptr<Object> createBuiltinObject(const QString &progId)
{
    if (progId.compare(QLatin1String("Scripting.Dictionary"), Qt::CaseInsensitive) == 0)
        return std::make_shared<Dictionary>();
    if (progId.compare(QLatin1String("Scripting.FileSystemObject"), Qt::CaseInsensitive) == 0)
        return std::make_shared<FileSystemObject>();
    if (progId.compare(QLatin1String("VBScript.RegExp"), Qt::CaseInsensitive) == 0)
        return newRegExp();
    return nullptr;
}

std::shared_ptr<Object> newRegExp()
{
    return std::make_shared<RegExp>();
}

// Changes only bits 8 to 23 of rndSeed; its low byte and top byte keep their values.
void randomize(BuiltinState &state, const Variant *seed)
{
    // The middle two bytes of the seed take the high and low words of the
    // number's upper half, mixed; the rest of the sequence state stays.
    double number;
    if (seed && !isMissingArgument(*seed))
        number = seed->toDouble();
    else
        number = double(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0;
    std::uint64_t bits;
    // The double's IEEE bits, copied without an aliasing cast.
    std::memcpy(&bits, &number, sizeof bits);
    const std::uint32_t high = std::uint32_t(bits >> 32);
    // Folds the upper half's two 16-bit words together. Seed 1.0: high 0x3FF00000, xor with 0x3FF0
    // gives 0x3FF03FF0, masked to 0x3FF0.
    const std::uint32_t mixed = ((high >> 16) ^ high) & 0xFFFF;
    // Continuing the example from the default seed 0x50000: the mask clears it to 0, and 0x3FF0
    // shifted by 8 gives 0x3FF000.
    state.rndSeed = (state.rndSeed & 0xFF0000FF) | (mixed << 8);
}

} // namespace vbs
