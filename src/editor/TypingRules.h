#pragma once

#include "base/Options.h"

#include <QByteArrayView>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The text rules of the TeX typing aids, without the editor: what a key or
// a command makes of the text around the caret.
namespace TypingRules {

// Text to insert and where the caret goes in it (an index into text).
struct Insertion {
    QString text;
    qsizetype caret = 0;
    bool operator==(const Insertion &) const = default;
};

// The "{" that a "}" typed at index closing answers: searched backwards
// from just before it, nested pairs skipped; a brace right after a
// backslash does not count. -1 when there is none. Braces and backslashes
// are ASCII, so UTF-8 bytes do as well as characters.
qsizetype matchingOpenBrace(QByteArrayView text, qsizetype closing);

// What the key conversion table puts in place of a typed character; none
// when no row has it (the first row with the character wins).
std::optional<QString> convertedKey(const QList<KeyConversion> &table, QStringView typed);

// The partner that completion adds after a typed "$", "(", "[" or "{",
// under its own option; a null character when none.
QChar completionPartner(const Options &options, QChar typed);

// Ctrl+Space on a line holding "\begin{name": the text that closes the
// environment ("\end{name}") after an empty line, with the caret on that
// empty line. None when the line holds no "\begin{" with something after.
std::optional<Insertion> environmentEnd(QStringView line);

// Where the TeX command before the caret starts (the column of its "\"),
// or the caret's column when the caret does not stand behind a command.
qsizetype commandStart(QStringView line, qsizetype column);

// The entry of a sorted list that a prefix picks: the first that starts
// with it, else the first that sorts after it; -1 when there is none.
qsizetype preselectIndex(const QStringList &sorted, QStringView prefix);

// The characters between the last blank before the caret (or the line's
// start) and the caret: the name of a text shortcut.
QString wordBefore(QStringView line, qsizetype column);

// A text shortcut's lines joined with the editor's line end; the first "|"
// marks the caret and is taken out. Without one the caret goes to the end.
Insertion shortcutText(const QStringList &lines);

// A format command around the selection: "\textbf{" + S + "}" with the
// caret behind it, or "\textbf{}" with the caret between the braces.
Insertion formatted(QStringView command, QStringView selection);

// Reformat Block: the lines joined by single blanks where a line break is
// only a hard break inside a paragraph. A break stays after a line that
// ends in a "%" comment (joining would comment out the next line) and
// around an empty line (a paragraph break).
QString reformatted(const QStringList &lines);

// Whether a line has a "%" comment: a "%" behind an even number of
// backslashes.
bool hasComment(QStringView line);

// Where a pop-up of the size goes for a caret at the screen point: below
// the caret, or above it and to its left where the screen ends.
QPoint popupPosition(QPoint caret, QSize size, const QRect &screen);

} // namespace TypingRules
