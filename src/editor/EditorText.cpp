/*
 * Holds the text helpers behind the editor: the TeX command or word at a position in a line,
 * whole-word edge tests, and two searches over a UTF-8 buffer. findBytes matches raw bytes with
 * Boyer-Moore-Horspool and, when ignoring case, folds only ASCII A to Z. findIgnoringCase decodes
 * code points and compares their Unicode case folding. needsUnicodeFolding reports whether a
 * pattern holds non-ASCII characters that case mapping changes. Both searches return byte offsets
 * into the buffer, and every whole-word test rests on classOf, which sorts code points into word,
 * blank and other.
 */
#include "editor/EditorText.h"

#include <QList>

#include <functional>
#include <iterator>

namespace EditorText {

namespace {

bool isTexLetter(QChar c)
{
    // Only ASCII letters count as command letters, so a backslash before an accented letter forms
    // a one-character command.
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isWordQChar(QChar c)
{
    return EditorText::isWordChar(c.unicode());
}

// True when the backslash at i starts a command, i.e. it is not itself the
// second half of "\\": the run of backslashes that ends at i is odd.
bool startsCommand(const QString &line, qsizetype i)
{
    // Counts the backslashes back from i. In the line "\\x", i = 1 gives a run of 2, even, so it
    // is the second half of a pair; i = 0 gives 1, odd, so it starts a command.
    qsizetype run = 0;
    while (i - run >= 0 && line.at(i - run) == QLatin1Char('\\'))
        ++run;
    return run % 2 == 1;
}

// From a backslash: the backslash and its letters, or it and one character.
qsizetype commandEnd(const QString &line, qsizetype backslash)
{
    // A run of letters gives the whole command: "\alpha(" from 0 ends at 6. Any other following
    // character, as in "\{", is taken alone. A backslash at the line's end yields just itself.
    qsizetype end = backslash + 1;
    if (end < line.size() && isTexLetter(line.at(end))) {
        while (end < line.size() && isTexLetter(line.at(end)))
            ++end;
    } else if (end < line.size()) {
        ++end;
    }
    return end;
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The code point at p and its length in bytes; a broken sequence reads as
// U+FFFD one byte long.
char32_t decodeAt(const unsigned char *p, const unsigned char *end, qsizetype &length)
{
    const unsigned char lead = *p;
    length = 1;
    if (lead < 0x80)
        return lead;
    // The lead byte sets how many continuation bytes follow: 0xC0 up needs one, 0xE0 up two, 0xF0
    // up three. A lead between 0x80 and 0xBF is itself a continuation byte and reads as broken.
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2
        : lead >= 0xC0                               ? 1
                                                     : -1;
    // end - p <= more means the sequence would run past the buffer's end.
    if (more < 0 || end - p <= more)
        return 0xFFFD;
    // 0x3F >> more keeps the lead's payload bits: 5 for one continuation byte, 4 for two, 3 for
    // three. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = lead & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
        if (!isContinuation(p[i]))
            return 0xFFFD;
        c = (c << 6) | (p[i] & 0x3F);
    }
    length = more + 1;
    return c;
}

qsizetype previousBoundary(const unsigned char *text, qsizetype pos)
{
    // Steps back over at most three continuation bytes to the lead byte of the code point before
    // pos, stopping at 0. For pos = 0 it returns -1, so callers test pos > 0 first.
    qsizetype q = pos - 1;
    while (q > 0 && pos - q < 4 && isContinuation(text[q]))
        --q;
    return q;
}

enum class CharClass {
    Blank,
    Word,
    Other
};

CharClass classOf(char32_t c)
{
    // Control characters and the ASCII space count as blank, like Unicode spaces; punctuation and
    // symbols are other. With wholeWord, then, "+" inside "++" is rejected, but "+" in "a+b" is
    // accepted.
    if (isWordChar(c))
        return CharClass::Word;
    if (c <= U' ' || QChar::isSpace(c))
        return CharClass::Blank;
    return CharClass::Other;
}

} // namespace

bool isWordChar(char32_t c)
{
    // ASCII takes a fast path: digits, letters and underscore. Beyond it, letters, numbers,
    // combining marks and connector punctuation count, so a letter carrying a combining mark stays
    // one word.
    if (c < 0x80)
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_';
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || QChar::category(c) == QChar::Punctuation_Connector;
}

QString tokenAt(const QString &line, qsizetype i)
{
    // An index outside the line gives an empty token. In "x \alpha2", i = 4 gives "\alpha", and i
    // = 8 gives "2", because the word start is moved behind the command.
    if (i < 0 || i >= line.size())
        return {};
    const QChar c = line.at(i);
    if (c == QLatin1Char('\\')) {
        const qsizetype start = startsCommand(line, i) ? i : i - 1; // i - 1: the second of "\\"
        // On the second backslash of "\\" (i = 1), start becomes 0 and commandEnd takes one
        // character, so the token is the pair "\\".
        return line.mid(start, commandEnd(line, start) - start);
    }

    // Inside a command's letters, or the one character of "\{" and alike.
    qsizetype letters = i;
    if (isTexLetter(c))
        while (letters > 0 && isTexLetter(line.at(letters - 1)))
            --letters;
    if (letters > 0 && line.at(letters - 1) == QLatin1Char('\\') && startsCommand(line, letters - 1))
        return line.mid(letters - 1, commandEnd(line, letters - 1) - (letters - 1));

    if (!isWordQChar(c))
        return {};
    qsizetype start = i;
    while (start > 0 && isWordQChar(line.at(start - 1)))
        --start;
    // A word glued to a command ("\alpha2", "\2nd") starts behind the command.
    if (start > 0 && line.at(start - 1) == QLatin1Char('\\') && startsCommand(line, start - 1))
        start = commandEnd(line, start - 1);
    qsizetype end = i + 1;
    while (end < line.size() && isWordQChar(line.at(end)))
        ++end;
    return line.mid(start, end - start);
}

bool needsUnicodeFolding(const QString &what)
{
    // Only code points from U+0080 up are checked, because findBytes' own folding covers ASCII A
    // to Z. One whose fold, upper or lower form differs from itself, such as "é", makes the result
    // true.
    for (const uint u : what.toUcs4()) {
        const char32_t c = u;
        if (c >= 0x80 && (QChar::toCaseFolded(c) != c || QChar::toUpper(c) != c || QChar::toLower(c) != c))
            return true;
    }
    return false;
}

Match findIgnoringCase(const char *utf8, qsizetype size, const QString &what, qsizetype from, bool backward,
    bool wholeWord)
{
    QList<char32_t> needle;
    // Each needle code point is folded on its own, one to one, so text and needle are compared one
    // code point at a time.
    for (const uint c : what.toUcs4())
        needle.append(QChar::toCaseFolded(char32_t(c)));
    // An empty needle, or a byte offset from outside 0..size, finds nothing.
    if (needle.isEmpty() || from < 0 || from > size)
        return {};
    const auto *text = reinterpret_cast<const unsigned char *>(utf8);
    const auto *textEnd = text + size;

    // Folds the code points decoded from pos against the needle and returns the byte span. Running
    // out of text or a mismatch returns an empty Match, which the callers tell apart by start >=
    // 0. first and last keep the text's own code points at the match edges for the whole-word
    // test.
    auto matchAt = [&](qsizetype pos) -> Match {
        qsizetype q = pos;
        char32_t first = 0, last = 0;
        for (qsizetype k = 0; k < needle.size(); ++k) {
            if (q >= size)
                return {};
            qsizetype length = 0;
            const char32_t c = decodeAt(text + q, textEnd, length);
            if (QChar::toCaseFolded(c) != needle.at(k))
                return {};
            if (k == 0)
                first = c;
            last = c;
            q += length;
        }
        // The code point before pos and the one after the match must differ in class from the
        // match's first and last code points. For example, "cat" in "cats" fails because "t" and
        // "s" are both word characters.
        if (wholeWord) {
            qsizetype length = 0;
            if (pos > 0
                && classOf(decodeAt(text + previousBoundary(text, pos), textEnd, length)) == classOf(first))
                return {};
            if (q < size && classOf(decodeAt(text + q, textEnd, length)) == classOf(last))
                return {};
        }
        return { pos, q };
    };

    if (backward) {
        // Tries each code-point start from from back towards 0 and takes the first match that ends
        // at or before from. This is the nearest such match, since earlier starts are tried later.
        for (qsizetype pos = from; pos > 0;) {
            pos = previousBoundary(text, pos);
            const Match match = matchAt(pos);
            if (match.start >= 0 && match.end <= from)
                return match;
        }
        return {};
    }
    for (qsizetype pos = from; pos < size;) {
        const Match match = matchAt(pos);
        if (match.start >= 0)
            return match;
        qsizetype length = 0;
        // The scan advances by the decoded length, one byte for a broken sequence, so each start
        // tried is a code-point start.
        decodeAt(text + pos, textEnd, length);
        pos += length;
    }
    return {};
}

Match findBytes(const char *utf8, qsizetype size, QByteArrayView what, qsizetype from, bool backward,
    bool wholeWord, bool caseSensitive)
{
    const qsizetype n = what.size();
    // An empty pattern, or from outside 0..size, finds nothing. from and the results are byte
    // offsets.
    if (n == 0 || from < 0 || from > size)
        return {};
    const auto *text = reinterpret_cast<const unsigned char *>(utf8);
    const auto *textEnd = text + size;
    const auto *needle = reinterpret_cast<const unsigned char *>(what.data());
    const auto fold = [caseSensitive](unsigned char c) -> unsigned char {
        // Only ASCII A to Z is folded. Every byte of a multi-byte sequence is 0x80 or above, so it
        // compares exactly.
        return caseSensitive || c < 'A' || c > 'Z' ? c : static_cast<unsigned char>(c + ('a' - 'A'));
    };
    const auto equal = [fold](unsigned char a, unsigned char b) { return fold(a) == fold(b); };
    // The hash is taken on the folded byte so that it agrees with equal. Otherwise "A" and "a"
    // could fall into different buckets of the searcher's skip table.
    const auto hash = [fold](unsigned char c) { return std::hash<unsigned char>()(fold(c)); };
    // Only byte offsets are known here, so the match's last code point is found with
    // previousBoundary(end) and compared with the one at end. A match that reaches the text's end
    // passes on that side.
    const auto whole = [&](qsizetype start, qsizetype end) {
        if (!wholeWord)
            return true;
        qsizetype length = 0;
        const CharClass first = classOf(decodeAt(text + start, textEnd, length));
        if (start > 0 && classOf(decodeAt(text + previousBoundary(text, start), textEnd, length)) == first)
            return false;
        return end >= size
            || classOf(decodeAt(text + previousBoundary(text, end), textEnd, length))
            != classOf(decodeAt(text + end, textEnd, length));
    };

    if (!backward) {
        const std::boyer_moore_horspool_searcher searcher(needle, needle + n, hash, equal);
        for (const unsigned char *p = text + from;;) {
            const auto found = searcher(p, textEnd).first;
            if (found == textEnd)
                return {};
            const qsizetype start = found - text;
            if (whole(start, start + n))
                return { start, start + n };
            // Resuming one byte after a rejected hit lets overlapping matches be found. For
            // example, "aa" at 1 in "aaa" is still tried after "aa" at 0 fails.
            p = found + 1;
        }
    }
    // The reversed needle in the reversed text: the last match that ends at
    // from or before.
    using Back = std::reverse_iterator<const unsigned char *>;
    const std::boyer_moore_horspool_searcher searcher(Back(needle + n), Back(needle), hash, equal);
    for (Back p(text + from);;) {
        const auto found = searcher(p, Back(text)).first;
        if (found == Back(text))
            return {};
        // found.base() is one past the match's last byte in forward order, so end is its exclusive
        // end. A hit at Back(text + 10) with n = 3 gives end 10 and start 7.
        const qsizetype end = found.base() - text;
        if (whole(end - n, end))
            return { end - n, end };
        // The next search starts one byte further back, so it only sees matches that end at least
        // one byte earlier.
        p = std::next(found);
    }
}

bool isWholeWord(QStringView text, qsizetype start, qsizetype end)
{
    // Works in UTF-16 indices, not bytes. An empty or out-of-range span is never a whole word. In
    // "a cat.", the span 2..5 passes: a blank lies before "c", and "." (other) follows "t".
    if (start < 0 || end > text.size() || start >= end)
        return false;
    // The code points on both sides of each edge; surrogate pairs count as one.
    const auto at = [&](qsizetype i) -> char32_t {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            return QChar::surrogateToUcs4(c, text.at(i + 1));
        return c.unicode();
    };
    const auto before = [&](qsizetype i) -> char32_t {
        const QChar c = text.at(i - 1);
        if (c.isLowSurrogate() && i >= 2 && text.at(i - 2).isHighSurrogate())
            return QChar::surrogateToUcs4(text.at(i - 2), c);
        return c.unicode();
    };
    if (start > 0 && classOf(before(start)) == classOf(at(start)))
        return false;
    return end == text.size() || classOf(before(end)) != classOf(at(end));
}

} // namespace EditorText
