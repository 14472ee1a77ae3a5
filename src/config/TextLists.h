#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One text shortcut: a named piece of TeX code the user inserts by name.
struct TextShortcut {
    QString name;
    QString description;
    QStringList code;
    bool operator==(const TextShortcut &) const = default;
};

// The text-shortcut file "SCuts.txt": blocks of "[SCUT]", the name, the
// description and the code lines, ended by "[EOF]"; written with CR LF and
// read with either line end.
namespace ShortcutFile {

inline constexpr char FileName[] = "SCuts.txt";

// The blocks of a file's text. A block after the last "[SCUT]" of a file
// without "[EOF]" is kept whole, its last line included.
QList<TextShortcut> parse(QStringView text);
// The file's text. Every shortcut with a name is written, also one without
// a description; a code line that reads as a marker ("[SCUT]", "[EOF]", or
// such a line behind backslashes) gets one more leading backslash, which
// parse takes off again.
QString format(const QList<TextShortcut> &shortcuts);

// Where a new name goes so the list stays in order (byte-wise, upper case
// first): before the first name not less than it, else at the end.
int insertionRow(const QList<TextShortcut> &shortcuts, const QString &name);

} // namespace ShortcutFile

// The user's small text files, read as documents are (UTF-8 when the bytes
// are valid UTF-8, else Latin-1) and written as UTF-8 with CR LF through
// QSaveFile, so a failed write leaves the old file.
namespace TextListFile {

struct Read {
    bool ok = false;
    QString text;
    QString error; // the failure text when !ok
};
Read read(const QString &fileName);
// error gets the failure text.
bool write(const QString &fileName, const QString &text, QString *error);

// The non-empty lines of a text with any line end.
QStringList lines(QStringView text);
// Lines joined with CR LF, one after each line.
QString joinLines(const QStringList &lines);

} // namespace TextListFile
