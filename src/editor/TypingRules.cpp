/*
 * Text rules of the typing aids that work on the strings and numbers they are given and keep no
 * state between calls. matchingOpenBrace scans raw bytes. The others work on UTF-16 lines and
 * return a column, an index, a string or an Insertion, whose caret is an index into its text.
 * Options decide only which partners completionPartner adds.
 */
#include "editor/TypingRules.h"

#include <algorithm>
#include <cstring>

namespace TypingRules {

namespace {

// False at index 0; otherwise checks only the single byte before i.
bool escapedAt(QByteArrayView text, qsizetype i)
{
    return i > 0 && text[i - 1] == '\\';
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

qsizetype matchingOpenBrace(QByteArrayView text, qsizetype closing)
{
    // The braces before a position, each kind found by memrchr: the search
    // crosses a 20 MB text in a few milliseconds instead of byte by byte.
    const char *data = text.data();
    // Finds the last given brace in [0, end); -1 when end is not positive or there is none.
    auto lastBefore = [data](char brace, qsizetype end) -> qsizetype {
        if (end <= 0)
            return -1;
        const void *found = memrchr(data, brace, static_cast<size_t>(end));
        return found ? static_cast<const char *>(found) - data : -1;
    };
    // A closing index past the text is clamped to its size.
    const qsizetype end = std::min(closing, text.size());
    qsizetype open = lastBefore('{', end);
    qsizetype close = lastBefore('}', end);
    int depth = 0;
    // Walks both kinds of brace from right to left, always taking the nearer one. For "{a{b}c"
    // with closing 6: "}" at 4 sets depth 1, "{" at 2 brings it back to 0, and "{" at 0 is
    // returned.
    while (open >= 0 || close >= 0) {
        const bool isOpen = open > close;
        const qsizetype i = isOpen ? open : close;
        if (isOpen)
            open = lastBefore('{', i);
        else
            close = lastBefore('}', i);
        // The candidate of that kind has already moved left, so an escaped brace is skipped
        // without stalling.
        if (escapedAt(text, i))
            continue;
        if (!isOpen)
            ++depth;
        else if (depth == 0)
            return i;
        else
            --depth;
    }
    return -1;
}

std::optional<QString> convertedKey(const QList<KeyConversion> &table, QStringView typed)
{
    // Empty input never converts; otherwise the first row whose key equals the typed text wins.
    if (typed.isEmpty())
        return std::nullopt;
    for (const KeyConversion &row : table)
        if (row.key == typed)
            return row.replacement;
    return std::nullopt;
}

QChar completionPartner(const Options &options, QChar typed)
{
    switch (typed.unicode()) {
    case '$':
        return options.compMath ? QLatin1Char('$') : QChar();
    case '(':
        return options.compPar ? QLatin1Char(')') : QChar();
    case '[':
        return options.compBracket ? QLatin1Char(']') : QChar();
    case '{':
        return options.compBrace ? QLatin1Char('}') : QChar();
    default:
        return {};
    }
}

std::optional<Insertion> environmentEnd(QStringView line)
{
    static const QString begin = QStringLiteral("\\begin{");
    const qsizetype at = line.indexOf(begin);
    // The line needs at least one character after "\begin{".
    if (at < 0 || at + begin.size() >= line.size())
        return std::nullopt;
    const QStringView rest = line.mid(at + begin.size());
    const qsizetype close = rest.indexOf(QLatin1Char('}'));
    // Without a closing brace the name runs to the line's end. "\begin{itemize" gives
    // "\n\n\end{itemize}" with caret 1, on the empty line.
    const QStringView name = close < 0 ? rest : rest.left(close);
    return Insertion { QStringLiteral("\n\n\\end{") + name.toString() + QLatin1Char('}'), 1 };
}

qsizetype commandStart(QStringView line, qsizetype column)
{
    column = std::clamp<qsizetype>(column, 0, line.size());
    qsizetype start = column;
    // For "x \sec" at column 6 the letters run back to 3, and the "\" at 2 is the start. Letters
    // with no backslash before them give back the column.
    while (start > 0 && line.at(start - 1).isLetter())
        --start;
    if (start > 0 && line.at(start - 1) == QLatin1Char('\\'))
        return start - 1;
    return column;
}

qsizetype preselectIndex(const QStringList &sorted, QStringView prefix)
{
    // Binary search by UTF-16 code units, so the list must be sorted the same way. "\sec" picks
    // "\section" if present.
    const auto it = std::lower_bound(sorted.cbegin(), sorted.cend(), prefix,
        [](const QString &entry, QStringView wanted) { return QStringView(entry).compare(wanted) < 0; });
    return it == sorted.cend() ? -1 : it - sorted.cbegin();
}

QString wordBefore(QStringView line, qsizetype column)
{
    column = std::clamp<qsizetype>(column, 0, line.size());
    qsizetype start = column;
    // Only spaces and tabs end the word, so "(\foo" is one word.
    while (start > 0 && !isBlank(line.at(start - 1)))
        --start;
    return line.mid(start, column - start).toString();
}

Insertion shortcutText(const QStringList &lines)
{
    QString text = lines.join(QLatin1Char('\n'));
    // Only the first "|" marks the caret; later ones stay. Lines "a", "|b" give "a\nb" with caret
    // 2.
    const qsizetype mark = text.indexOf(QLatin1Char('|'));
    if (mark < 0)
        return { text, text.size() };
    text.remove(mark, 1);
    return { text, mark };
}

Insertion formatted(QStringView command, QStringView selection)
{
    const QString text = command.toString() + QLatin1Char('{') + selection.toString() + QLatin1Char('}');
    // With an empty selection the caret sits at size - 1, between the braces.
    return { text, selection.isEmpty() ? text.size() - 1 : text.size() };
}

bool hasComment(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) != QLatin1Char('%'))
            continue;
        qsizetype backslashes = 0;
        // Counts the backslashes right before the "%". An odd count escapes it: "\%" is text,
        // "\\%" starts a comment.
        while (i - backslashes > 0 && line.at(i - backslashes - 1) == QLatin1Char('\\'))
            ++backslashes;
        if (backslashes % 2 == 0)
            return true;
    }
    return false;
}

QString reformatted(const QStringList &lines)
{
    QString result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        result += line;
        if (i + 1 == lines.size())
            break;
        // The break stays when this line or the next is blank-only, or when this line has a
        // comment.
        const bool keepBreak
            = line.trimmed().isEmpty() || lines.at(i + 1).trimmed().isEmpty() || hasComment(line);
        result += keepBreak ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return result;
}

QPoint popupPosition(QPoint caret, QSize size, const QRect &screen)
{
    // The pop-up starts at the caret unless it would reach the screen's right edge; then it ends
    // at the caret.
    const int left = caret.x() + size.width() < screen.x() + screen.width() ? caret.x() : caret.x() - size.width();
    // Below means 15 pixels under the caret point; above means it ends at the caret point.
    const int below = caret.y() + 15;
    const int top = below + size.height() < screen.y() + screen.height() ? below : caret.y() - size.height();
    return { left, top };
}

} // namespace TypingRules
