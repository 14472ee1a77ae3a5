#pragma once

#include <QByteArray>
#include <QString>

// Reading and writing documents: UTF-8 when the bytes are valid UTF-8,
// otherwise Latin-1; the line-end style found is kept, and the text in
// between is held as UTF-8 with LF line ends, which is what the editor
// holds. Saving turns it back into the bytes it came from.
namespace TextFile {

enum class Encoding {
    Utf8,
    Latin1
};
enum class LineEnd {
    LF,
    CRLF,
    CR
};

struct Format {
    Encoding encoding = Encoding::Utf8;
    LineEnd lineEnd = LineEnd::LF;
    bool byteOrderMark = false; // a UTF-8 BOM at the start, kept on save
};

// The platform's format for new documents.
Format newDocumentFormat();

struct Loaded {
    QByteArray utf8; // LF line ends, no BOM
    Format format;
};

// Detects the format of raw file bytes and converts them.
Loaded decode(const QByteArray &bytes);

// The file's bytes for the text. When a character cannot be written in the
// format's encoding (Latin-1), the text is written as UTF-8 instead and
// format.encoding is changed, so nothing is lost.
QByteArray encode(const QByteArray &utf8WithLf, Format &format);

// Reads a file; false with the reason in error when it cannot be read.
bool read(const QString &path, Loaded &loaded, QString &error);
// Writes through QSaveFile, so a failed write leaves the old file intact.
bool write(const QString &path, const QByteArray &bytes, QString &error);

// Removes every "%%@" soft line-break marker together with the character
// that follows it (at a line end, the line break: the lines are joined).
QByteArray removeSoftLineBreaks(const QByteArray &utf8WithLf);

} // namespace TextFile
