// String functions: Len, Left, Mid, InStr, Replace, Split, Chr, Hex, ...
// Null in the text argument gives Null where VBScript does so; Null in a
// number argument is error 94.
#include "vbscript/stdlib/BuiltinSupport.h"

#include <QStringList>

#include <cmath>

namespace vbs {

namespace {

Qt::CaseSensitivity sensitivity(bool textCompare)
{
    return textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// A length or count argument: 94 for Null, 5 when negative.
std::int32_t lengthArg(const std::vector<Variant> &args, std::size_t i)
{
    // args[i] is read directly with no fallback, so callers pass only an index that is present, as
    // Mid's hasArg check does.
    const std::int32_t n = args[i].toLong();
    if (n < 0)
        throwError(ErrInvalidCall);
    return n;
}

// A start position (1-based): 94 for Null, 5 below 1.
std::int32_t startArg(const std::vector<Variant> &args, std::size_t i, std::int32_t fallback = 1)
{
    // An absent argument takes the fallback, which is 1 unless the caller passes another.
    const std::int32_t n = longArg(args, i, fallback);
    if (n < 1)
        throwError(ErrInvalidCall);
    return n;
}

Variant fnLen(BuiltinState &, std::vector<Variant> &args)
{
    const Variant v = argValue(args, 0);
    if (v.isNull())
        return Variant::null();
    return Variant::fromLong(std::int32_t(v.toString().size()));
}

Variant fnLeft(BuiltinState &, std::vector<Variant> &args)
{
    // The length is checked before the Null test, so Left(Null, -1) is error 5 while Left(Null, 2)
    // is Null.
    const std::int32_t n = lengthArg(args, 1);
    const Variant v = argValue(args, 0);
    if (v.isNull())
        return Variant::null();
    // A count beyond the text's length gives the whole text.
    return Variant(v.toString().left(n));
}

Variant fnRight(BuiltinState &, std::vector<Variant> &args)
{
    const std::int32_t n = lengthArg(args, 1);
    const Variant v = argValue(args, 0);
    if (v.isNull())
        return Variant::null();
    return Variant(v.toString().right(n));
}

Variant fnMid(BuiltinState &, std::vector<Variant> &args)
{
    const std::int32_t start = startArg(args, 1);
    // A length of -1 makes QString::mid take everything up to the end.
    const std::int32_t length = hasArg(args, 2) ? lengthArg(args, 2) : -1;
    const Variant v = argValue(args, 0);
    if (v.isNull())
        return Variant::null();
    const QString s = v.toString();
    // A start past the end gives "" and not an error: Mid("abc", 5) = "".
    if (start > s.size())
        return Variant(QString());
    // start is 1-based: Mid("abcdef", 2, 3) = "bcd".
    return Variant(s.mid(start - 1, length));
}

Variant fnInStr(BuiltinState &, std::vector<Variant> &args)
{
    // InStr([start,] string1, string2[, compare]): with three or more
    // arguments the first is the start.
    const bool withStart = args.size() >= 3;
    // first is the index of string1, which moves to 1 when a start is given.
    const std::size_t first = withStart ? 1 : 0;
    const std::int32_t start = withStart ? startArg(args, 0) : 1;
    const bool text = textCompareArg(args, 3);
    const Variant haystack = argValue(args, first), needle = argValue(args, first + 1);
    if (haystack.isNull() || needle.isNull())
        return Variant::null();
    const QString h = haystack.toString(), n = needle.toString();
    // The empty-text and past-the-end tests come before the empty-needle test. So InStr("", "") is
    // 0, while InStr(2, "abc", "") is 2.
    if (h.isEmpty() || start > h.size())
        return Variant::fromLong(0);
    if (n.isEmpty())
        return Variant::fromLong(start);
    // indexOf gives -1 when nothing is found, and adding 1 turns that into 0 and positions into
    // 1-based ones: InStr("abcabc", "c") = 3.
    return Variant::fromLong(std::int32_t(h.indexOf(n, start - 1, sensitivity(text)) + 1));
}

Variant fnInStrRev(BuiltinState &, std::vector<Variant> &args)
{
    // -1, the fallback, means searching from the end. Zero and other negatives are error 5.
    std::int32_t start = longArg(args, 2, -1);
    if (start == 0 || start < -1)
        throwError(ErrInvalidCall);
    const bool text = textCompareArg(args, 3);
    const Variant haystack = argValue(args, 0), needle = argValue(args, 1);
    if (haystack.isNull() || needle.isNull())
        return Variant::null();
    const QString h = haystack.toString(), n = needle.toString();
    if (start == -1)
        start = std::int32_t(h.size());
    if (start > h.size() || h.isEmpty())
        return Variant::fromLong(0);
    if (n.isEmpty())
        return Variant::fromLong(start);
    // The match must lie within the first start characters.
    const qsizetype from = qsizetype(start) - n.size();
    // For InStrRev("abcabc", "bc", 4), from = 2. The backward search finds index 1, so the result
    // is 2, and the later "bc" at index 4 would end past the fourth character.
    if (from < 0)
        return Variant::fromLong(0);
    return Variant::fromLong(std::int32_t(h.lastIndexOf(n, from, sensitivity(text)) + 1));
}

Variant fnReplace(BuiltinState &, std::vector<Variant> &args)
{
    const std::int32_t start = startArg(args, 3);
    // A count of -1 replaces every occurrence, and counts below -1 are error 5.
    const std::int32_t count = longArg(args, 4, -1);
    if (count < -1)
        throwError(ErrInvalidCall);
    const bool text = textCompareArg(args, 5);
    const QString expression = argValue(args, 0).toString();
    const QString find = argValue(args, 1).toString();
    const QString with = argValue(args, 2).toString();
    // The result begins at start, as VBScript's does.
    if (start > expression.size())
        return Variant(QString());
    // The text before start is dropped: Replace("abcabc", "b", "x", 3) gives "caxc".
    QString source = expression.mid(start - 1);
    // An empty find or a count of 0 returns the shortened text unchanged.
    if (find.isEmpty() || count == 0)
        return Variant(source);
    const Qt::CaseSensitivity cs = sensitivity(text);
    QString result;
    result.reserve(source.size());
    qsizetype pos = 0;
    int done = 0;
    while (count < 0 || done < count) {
        const qsizetype hit = source.indexOf(find, pos, cs);
        if (hit < 0)
            break;
        result += QStringView(source).mid(pos, hit - pos);
        result += with;
        // The search resumes after the replaced text, so occurrences never overlap and inserted
        // text is never searched again: Replace("aaa", "aa", "b") = "ba".
        pos = hit + find.size();
        ++done;
    }
    result += QStringView(source).mid(pos);
    return Variant(std::move(result));
}

Variant fnUCase(BuiltinState &, std::vector<Variant> &args)
{
    const Variant v = argValue(args, 0);
    return v.isNull() ? v : Variant(v.toString().toUpper());
}

Variant fnLCase(BuiltinState &, std::vector<Variant> &args)
{
    const Variant v = argValue(args, 0);
    return v.isNull() ? v : Variant(v.toString().toLower());
}

// Trim, LTrim and RTrim remove blanks only, not tabs or line ends.
Variant trimmed(std::vector<Variant> &args, bool left, bool right)
{
    // Null stays Null, while other values are converted to text first.
    const Variant v = argValue(args, 0);
    if (v.isNull())
        return v;
    const QString s = v.toString();
    qsizetype from = 0, to = s.size();
    if (left)
        while (from < to && s[from] == QLatin1Char(' '))
            ++from;
    if (right)
        while (to > from && s[to - 1] == QLatin1Char(' '))
            --to;
    return Variant(s.mid(from, to - from));
}

Variant fnTrim(BuiltinState &, std::vector<Variant> &args)
{
    return trimmed(args, true, true);
}

Variant fnLTrim(BuiltinState &, std::vector<Variant> &args)
{
    return trimmed(args, true, false);
}

Variant fnRTrim(BuiltinState &, std::vector<Variant> &args)
{
    return trimmed(args, false, true);
}

Variant fnSpace(BuiltinState &, std::vector<Variant> &args)
{
    const std::int32_t n = lengthArg(args, 0);
    checkBuiltLength(n);
    return Variant(QString(n, QLatin1Char(' ')));
}

// Windows-1252, the code page VBScript's Chr and Asc use on Western
// systems: 0x80..0x9F differ from Latin-1 (0 marks an unused code).
const char16_t cp1252High[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
    0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };

QChar charFromCode(std::int32_t code)
{
    // Codes 0x80..0x9F with a table entry map through it. Codes with a 0 entry, and every other
    // code, become the character with that number.
    if (code >= 0x80 && code <= 0x9F && cp1252High[code - 0x80])
        return QChar(cp1252High[code - 0x80]);
    return QChar(char16_t(code));
}

std::int32_t codeFromChar(QChar c)
{
    const char16_t u = c.unicode();
    // This is the inverse of charFromCode. ASCII and 0xA0..0xFF keep their numbers, and table
    // characters get their 0x80-based code.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (cp1252High[i] == u)
            return 0x80 + i;
    // Only the unused codes 0x80..0x9F reach this test, which charFromCode gives back unchanged.
    // Any other character becomes '?' (63).
    if (u >= 0x80 && u <= 0x9F)
        return u;
    return '?';
}

Variant fnString(BuiltinState &, std::vector<Variant> &args)
{
    const std::int32_t n = lengthArg(args, 0);
    checkBuiltLength(n);
    const Variant c = argValue(args, 1);
    if (c.isNull())
        return Variant::null();
    QChar ch;
    // A string argument gives its first character: String(3, "xyz") = "xxx". An empty string is
    // error 5.
    if (c.isString()) {
        if (c.stringValue().isEmpty())
            throwError(ErrInvalidCall);
        ch = c.stringValue()[0];
    } else {
        // Character codes wrap at 256, as VBScript's do.
        std::int32_t code = c.toLong() % 256;
        // For example, 321 % 256 = 65 and -1 becomes 255.
        if (code < 0)
            code += 256;
        ch = charFromCode(code);
    }
    return Variant(QString(n, ch));
}

Variant fnStrReverse(BuiltinState &, std::vector<Variant> &args)
{
    const QString s = argValue(args, 0).toString();
    QString r;
    r.reserve(s.size());
    // Surrogate pairs stay in order.
    for (qsizetype i = s.size(); i > 0;) {
        --i;
        // A low surrogate preceded by a high one is copied as a pair in its original order, so an
        // emoji survives reversal. A lone surrogate is copied on its own.
        if (i > 0 && s[i].isLowSurrogate() && s[i - 1].isHighSurrogate()) {
            r += s[i - 1];
            r += s[i];
            --i;
        } else {
            r += s[i];
        }
    }
    return Variant(std::move(r));
}

Variant fnStrComp(BuiltinState &, std::vector<Variant> &args)
{
    const bool text = textCompareArg(args, 2);
    const Variant a = argValue(args, 0), b = argValue(args, 1);
    if (a.isNull() || b.isNull())
        return Variant::null();
    // Only the sign of QString::compare counts, and it is turned into an Integer -1, 0 or 1.
    const int c = a.toString().compare(b.toString(), sensitivity(text));
    return Variant::fromInteger(std::int16_t(c < 0 ? -1 : c > 0 ? 1
                                                                : 0));
}

// A one-dimensional array argument (13 otherwise).
const VbArray &listArg(const std::vector<Variant> &args, std::size_t i)
{
    if (!args[i].isArray())
        throwError(args[i].isNull() ? ErrInvalidNull : ErrTypeMismatch);
    const VbArray &array = *args[i].arrayValue();
    // A rank-0 array is a subscript error, and a multi-dimensional one is a type mismatch.
    if (array.rank() != 1)
        throwError(array.rank() == 0 ? ErrSubscript : ErrTypeMismatch);
    return array;
}

Variant stringArray(const QStringList &parts)
{
    std::vector<Variant> items;
    items.reserve(std::size_t(parts.size()));
    for (const QString &p : parts)
        items.emplace_back(p);
    return Variant::fromArray(VbArray::fromList(std::move(items), vbString));
}

Variant fnSplit(BuiltinState &, std::vector<Variant> &args)
{
    // Without a delimiter argument, a single space splits the text.
    const QString delimiter = hasArg(args, 1) ? argValue(args, 1).toString() : QStringLiteral(" ");
    const std::int32_t limit = longArg(args, 2, -1);
    if (limit < -1)
        throwError(ErrInvalidCall);
    const bool text = textCompareArg(args, 3);
    const QString s = argValue(args, 0).toString();
    QStringList parts;
    // Empty text or a limit of 0 gives an array with no elements, not one with an empty element.
    if (s.isEmpty() || limit == 0)
        return stringArray(parts);
    // An empty delimiter never matches, so the whole text becomes the only element.
    if (delimiter.isEmpty())
        return stringArray({ s });
    qsizetype pos = 0;
    // With a limit, the loop stops one piece short, and the rest of the text, delimiters included,
    // becomes the last piece. Split("a,b,c", ",", 2) gives "a" and "b,c". Adjacent delimiters give
    // empty pieces.
    while (limit < 0 || parts.size() + 1 < limit) {
        const qsizetype hit = s.indexOf(delimiter, pos, sensitivity(text));
        if (hit < 0)
            break;
        parts.append(s.mid(pos, hit - pos));
        pos = hit + delimiter.size();
    }
    parts.append(s.mid(pos));
    return stringArray(parts);
}

Variant fnJoin(BuiltinState &, std::vector<Variant> &args)
{
    const VbArray &list = listArg(args, 0);
    const QString delimiter = hasArg(args, 1) ? argValue(args, 1).toString() : QStringLiteral(" ");
    QString result;
    // Each element is converted with toString, and the delimiter goes only between elements.
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        if (i)
            result += delimiter;
        result += list.items[i].toString();
    }
    return Variant(std::move(result));
}

Variant fnFilter(BuiltinState &, std::vector<Variant> &args)
{
    const VbArray &list = listArg(args, 0);
    const QString value = argValue(args, 1).toString();
    const bool include = hasArg(args, 2) ? argValue(args, 2).toBoolean() : true;
    const bool text = textCompareArg(args, 3);
    QStringList kept;
    for (const Variant &item : list.items) {
        const QString s = item.toString();
        // With include false, the items that lack the value are kept. An empty value is contained
        // in every string, so it keeps all or none. The result is always a String array.
        if (s.contains(value, sensitivity(text)) == include)
            kept.append(s);
    }
    return stringArray(kept);
}

Variant fnChr(BuiltinState &, std::vector<Variant> &args)
{
    const std::int32_t code = args[0].toLong();
    // Chr accepts only 0..255 and maps the code through the Windows-1252 table.
    if (code < 0 || code > 255)
        throwError(ErrInvalidCall);
    return Variant(QString(charFromCode(code)));
}

Variant fnChrW(BuiltinState &, std::vector<Variant> &args)
{
    const std::int32_t code = args[0].toLong();
    // ChrW also accepts negatives and wraps them into 16 bits: ChrW(-1) is U+FFFF.
    if (code < -32768 || code > 65535)
        throwError(ErrInvalidCall);
    return Variant(QString(QChar(char16_t(code & 0xFFFF))));
}

QChar firstChar(const std::vector<Variant> &args)
{
    const QString s = argValue(args, 0).toString();
    // An empty string is error 5 for Asc, AscW and AscB alike.
    if (s.isEmpty())
        throwError(ErrInvalidCall);
    return s[0];
}

Variant fnAsc(BuiltinState &, std::vector<Variant> &args)
{
    return Variant::fromInteger(std::int16_t(codeFromChar(firstChar(args))));
}

Variant fnAscW(BuiltinState &, std::vector<Variant> &args)
{
    // AscW is an Integer: codes above 32767 come out negative.
    return Variant::fromInteger(std::int16_t(firstChar(args).unicode()));
}

// Hex and Oct: Integer, Byte and Boolean values print in 16 bits,
// everything else is rounded to a Long and prints in 32.
Variant radixText(std::vector<Variant> &args, int base)
{
    const Variant v = argValue(args, 0);
    if (v.isNull())
        return v;
    std::uint32_t bits;
    switch (v.type()) {
    case vbInteger:
    case vbBoolean:
    case vbByte:
    case vbEmpty:
        // Empty joins the 16-bit cases. For example, -1 as an Integer prints "FFFF", but the same
        // number as a Long prints "FFFFFFFF".
        bits = std::uint16_t(v.toInteger());
        break;
    default:
        bits = std::uint32_t(v.toLong());
    }
    return Variant(QString::number(bits, base).toUpper());
}

Variant fnHex(BuiltinState &, std::vector<Variant> &args)
{
    return radixText(args, 16);
}

Variant fnOct(BuiltinState &, std::vector<Variant> &args)
{
    return radixText(args, 8);
}

// Escape: letters, digits and @*_+-./ stay, other characters below 256
// become %XX, the rest %uXXXX (upper-case hexadecimal digits).
Variant fnEscape(BuiltinState &, std::vector<Variant> &args)
{
    const Variant v = argValue(args, 0);
    if (v.isNull())
        return v;
    static const char digits[] = "0123456789ABCDEF";
    const QString text = v.toString();
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || QStringView(u"@*_+-./").contains(c)) {
            out += c;
        } else if (u < 256) {
            out += QLatin1Char('%');
            out += QLatin1Char(digits[u >> 4]);
            out += QLatin1Char(digits[u & 15]);
        } else {
            out += QLatin1String("%u");
            // Four hexadecimal digits, from the highest nibble down.
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QLatin1Char(digits[(u >> shift) & 15]);
        }
    }
    return Variant(std::move(out));
}

// Unescape: %XX and %uXXXX (either case) back to characters; a % not
// followed by such digits stays as it is.
Variant fnUnescape(BuiltinState &, std::vector<Variant> &args)
{
    const Variant v = argValue(args, 0);
    if (v.isNull())
        return v;
    const QString text = v.toString();
    // Reads count hexadecimal digits starting at from into value. It returns false if they run
    // past the end or one is not a digit, and value may then hold a partial result.
    const auto hexAt = [&text](qsizetype from, int count, char16_t &value) {
        if (from + count > text.size())
            return false;
        value = 0;
        for (int i = 0; i < count; ++i) {
            const char16_t u = text[from + i].unicode();
            const int d = u >= u'0' && u <= u'9' ? u - u'0'
                : u >= u'a' && u <= u'f'         ? u - u'a' + 10
                : u >= u'A' && u <= u'F'         ? u - u'A' + 10
                                                 : -1;
            if (d < 0)
                return false;
            value = char16_t(value * 16 + d);
        }
        return true;
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t value;
        if (text[i] == QLatin1Char('%')) {
            // The %u form is tried first. If its four digits fail, the two-digit form is tried, so
            // "%41" and "%u0041" both give "A" and "%zz" stays as it is.
            if (i + 1 < text.size() && (text[i + 1] == QLatin1Char('u') || text[i + 1] == QLatin1Char('U'))
                && hexAt(i + 2, 4, value)) {
                out += QChar(value);
                // Adding 5 here and 1 in the loop skips all six characters of %uXXXX. The
                // two-digit case adds 2 for three characters.
                i += 5;
                continue;
            }
            if (hexAt(i + 1, 2, value)) {
                out += QChar(value);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return Variant(std::move(out));
}

// LenB: the bytes of the text as VBScript stores it, two a character.
Variant fnLenB(BuiltinState &, std::vector<Variant> &args)
{
    const Variant v = argValue(args, 0);
    if (v.isNull())
        return v;
    // This counts UTF-16 units, so a character outside the BMP counts as 4 bytes.
    return Variant::fromLong(std::int32_t(v.toString().size() * 2));
}

// AscB: the first byte of the stored text, the low byte of the first character.
Variant fnAscB(BuiltinState &, std::vector<Variant> &args)
{
    // Only the low byte counts: "€" (U+20AC) gives 0xAC = 172.
    return Variant::fromInteger(std::int16_t(firstChar(args).unicode() & 0xFF));
}

const BuiltinEntry entries[] = {
    { "Len", { fnLen, 1, 1 } },
    { "Left", { fnLeft, 2, 2 } },
    { "Right", { fnRight, 2, 2 } },
    { "Mid", { fnMid, 2, 3 } },
    { "InStr", { fnInStr, 2, 4 } },
    { "InStrRev", { fnInStrRev, 2, 4 } },
    { "Replace", { fnReplace, 3, 6 } },
    { "UCase", { fnUCase, 1, 1 } },
    { "LCase", { fnLCase, 1, 1 } },
    { "Trim", { fnTrim, 1, 1 } },
    { "LTrim", { fnLTrim, 1, 1 } },
    { "RTrim", { fnRTrim, 1, 1 } },
    { "Space", { fnSpace, 1, 1 } },
    { "String", { fnString, 2, 2 } },
    { "StrReverse", { fnStrReverse, 1, 1 } },
    { "StrComp", { fnStrComp, 2, 3 } },
    { "Split", { fnSplit, 1, 4 } },
    { "Join", { fnJoin, 1, 2 } },
    { "Filter", { fnFilter, 2, 4 } },
    { "Chr", { fnChr, 1, 1 } },
    { "ChrW", { fnChrW, 1, 1 } },
    { "Asc", { fnAsc, 1, 1 } },
    { "AscW", { fnAscW, 1, 1 } },
    { "Hex", { fnHex, 1, 1 } },
    { "Oct", { fnOct, 1, 1 } },
    { "Escape", { fnEscape, 1, 1 } },
    { "Unescape", { fnUnescape, 1, 1 } },
    { "LenB", { fnLenB, 1, 1 } },
    { "AscB", { fnAscB, 1, 1 } },
};

} // namespace

std::span<const BuiltinEntry> stringBuiltins()
{
    return entries;
}

} // namespace vbs
