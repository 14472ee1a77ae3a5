// JScript regular expressions in PCRE's terms. What differs: "." and the
// anchors know four line terminators, "$" outside Multiline matches only at
// the very end, "[]" and "[^]" are valid, \uXXXX and \v exist, and an
// unknown escape such as \y stands for the letter itself.
#include "vbscript/stdlib/RegExp.h"

namespace vbs {

namespace {

const QLatin1StringView lineTerminators("\\n\\r\\x{2028}\\x{2029}");

bool isHex(QChar c)
{
    return c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool hexRun(const QString &s, qsizetype from, int count)
{
    if (from + count > s.size())
        return false;
    for (int i = 0; i < count; ++i)
        if (!isHex(s[from + i]))
            return false;
    return true;
}

// Translates the escape at s[i] == '\\' and returns the index after it;
// -1 for a trailing backslash.
qsizetype escape(const QString &s, qsizetype i, bool inClass, QString &out)
{
    if (i + 1 >= s.size())
        return -1;
    const QChar c = s[i + 1];
    const char16_t u = c.unicode();
    switch (u) {
    case 'd':
    case 'D':
    case 'w':
    case 'W':
    case 's':
    case 'S':
    case 'n':
    case 'r':
    case 't':
    case 'f':
        out += QLatin1Char('\\');
        out += c;
        return i + 2;
    case 'b':
    case 'B':
        // Inside a class \b is a backspace in both languages.
        out += inClass && u == 'b' ? QStringLiteral("\\x08") : QStringLiteral("\\") + c;
        return i + 2;
    case 'v':
        out += QLatin1String("\\x0B");
        return i + 2;
    case 'c':
        if (i + 2 < s.size() && s[i + 2].isLetter() && s[i + 2].unicode() < 128) {
            out += QLatin1String("\\c");
            out += s[i + 2];
            return i + 3;
        }
        out += QLatin1String("\\\\c");
        return i + 2;
    case 'x':
        if (hexRun(s, i + 2, 2)) {
            out += QLatin1String("\\x{") + s.mid(i + 2, 2) + QLatin1Char('}');
            return i + 4;
        }
        out += QLatin1Char('x');
        return i + 2;
    case 'u':
        if (hexRun(s, i + 2, 4)) {
            out += QLatin1String("\\x{") + s.mid(i + 2, 4) + QLatin1Char('}');
            return i + 6;
        }
        out += QLatin1Char('u');
        return i + 2;
    default:
        break;
    }
    if (c.isDigit()) {
        // Back references (outside classes) and octal codes.
        qsizetype j = i + 1;
        while (j < s.size() && s[j].isDigit())
            ++j;
        if (inClass) {
            out += QLatin1String("\\") + s.mid(i + 1, j - i - 1);
        } else {
            out += QLatin1String("(?:\\") + s.mid(i + 1, j - i - 1) + QLatin1Char(')');
        }
        return j;
    }
    if (c.isLetterOrNumber()) {
        out += c; // an unknown escape is the character itself
        return i + 2;
    }
    out += QLatin1Char('\\');
    out += c;
    return i + 2;
}

} // namespace

std::optional<QString> translatePattern(const QString &s, bool multiline)
{
    QString out;
    out.reserve(s.size() + 16);
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case '\\':
            i = escape(s, i, false, out);
            if (i < 0)
                return std::nullopt;
            break;
        case '.':
            out += QLatin1String("[^") + lineTerminators + QLatin1Char(']');
            ++i;
            break;
        case '^':
            out += multiline ? QLatin1String("(?<![^") + lineTerminators + QLatin1String("])")
                             : QStringLiteral("^");
            ++i;
            break;
        case '$':
            out += multiline ? QLatin1String("(?=[") + lineTerminators + QLatin1String("]|(?![\\s\\S]))")
                             : QStringLiteral("(?![\\s\\S])");
            ++i;
            break;
        case '[': {
            qsizetype j = i + 1;
            const bool negated = j < s.size() && s[j] == QLatin1Char('^');
            if (negated)
                ++j;
            if (j < s.size() && s[j] == QLatin1Char(']')) {
                // [] matches nothing, [^] any character.
                out += negated ? QStringLiteral("[\\s\\S]") : QStringLiteral("(?!)");
                i = j + 1;
                break;
            }
            out += negated ? QStringLiteral("[^") : QStringLiteral("[");
            while (j < s.size() && s[j] != QLatin1Char(']')) {
                if (s[j] == QLatin1Char('\\')) {
                    j = escape(s, j, true, out);
                    if (j < 0)
                        return std::nullopt;
                } else {
                    // PCRE reads "[:" inside a class as a POSIX class.
                    if (s[j] == QLatin1Char('['))
                        out += QLatin1Char('\\');
                    out += s[j++];
                }
            }
            if (j >= s.size())
                return std::nullopt;
            out += QLatin1Char(']');
            i = j + 1;
            break;
        }
        default:
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace vbs
