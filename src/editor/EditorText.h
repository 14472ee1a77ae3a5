#pragma once

#include <QString>

// Text rules of the editor control that need no widget: its word
// characters, the TeX token at a position, and a case-insensitive search
// that folds all of Unicode (the editor control folds ASCII only).
namespace EditorText {

// Digits, letters, marks and the underscore; other punctuation, symbols,
// blanks and the backslash are not. The same rule as the editor control's
// whole-word search.
bool isWordChar(char32_t c);

// The TeX token at index i of a line: "\" with the command's letters, "\"
// with one other character ("\{", "\\"), or the run of word characters
// there; empty on anything else.
QString tokenAt(const QString &line, qsizetype i);

struct Match {
    qsizetype start = -1; // byte offsets into the searched UTF-8 text
    qsizetype end = -1;
};

// Searches UTF-8 text for what, ignoring case. Forward: the first match that
// starts at from or later. Backward: the last match that ends at from or
// earlier. Whole words: the match neither starts nor ends inside a run of
// characters of one class (word characters, blanks, other).
Match findIgnoringCase(const char *utf8, qsizetype size, const QString &what, qsizetype from, bool backward,
    bool wholeWord);

// Searches UTF-8 text for the UTF-8 bytes of what, with ASCII letters in
// either case unless caseSensitive; forward and backward and whole words as
// findIgnoringCase. Skips ahead as Boyer-Moore-Horspool does: a whole long
// text in a few milliseconds.
Match findBytes(const char *utf8, qsizetype size, QByteArrayView what, qsizetype from, bool backward,
    bool wholeWord, bool caseSensitive);

// Whether the editor control's own ASCII-only folding would miss matches.
bool needsUnicodeFolding(const QString &what);

// Whether text[start, end) is a whole word by the rule of the searches
// above: it neither starts nor ends inside a run of characters of one class.
bool isWholeWord(QStringView text, qsizetype start, qsizetype end);

} // namespace EditorText
