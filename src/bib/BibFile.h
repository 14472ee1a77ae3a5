#pragma once

#include "bib/BibRecord.h"
#include "bib/BibTokenizer.h"

#include <QList>
#include <QString>

#include <functional>

class QIODevice;

// Reading a BibTeX database into entry records and writing records back in
// one fixed layout. What the records cannot hold (entries of other types
// such as @online, @comment blocks, text between entries) is kept as it
// stands and written back after the entries.

// One entry as the reader hands it over: its type (an index into
// BibTypes()), the caption of its node and its record.
struct TBibEntry {
    int Type = 0;
    QString Caption;
    TBibEntryRecord Record;

    bool operator==(const TBibEntry &) const = default;
};

// A part of the database the entry forms cannot edit, kept verbatim: an
// entry of another type (Type and Key name it) or text outside entries
// (Type empty). Begin and End are byte offsets in the database.
struct TBibPiece {
    qint64 Begin = 0;
    qint64 End = 0;
    QString Type;
    QString Key;
    QString Text; // filled by whoever has the bytes (ReadBibFile)

    bool operator==(const TBibPiece &) const = default;
};

// Reads entries one at a time, so a caller that does not keep them reads a
// file of any size in constant memory. Malformed text never stops it.
class TBibReader {
public:
    TBibReader(QIODevice *device, TBibEncoding encoding, qsizetype chunkSize = 65536);
    TBibReader(QByteArrayView bytes, TBibEncoding encoding);

    // The next entry of one of the sixteen types, in reading order; false
    // after the last one.
    bool Next(TBibEntry &entry);

    // The bytes of the entry Next gave last: from its '@' up to the '@' of
    // the entry after it, or the end. Reading just these bytes gives the
    // same entry again.
    qint64 entryBegin() const { return finishedBegin_; }
    qint64 entryEnd() const { return finishedEnd_; }

    // Called with the share read (in percent) once per 300 bytes.
    void setProgress(qint64 total, std::function<void(int)> progress);

    // The places of the pieces met so far, in reading order (their Text is
    // empty); complete once Next has returned false. Text outside entries
    // may be blank.
    const QList<TBibPiece> &pieces() const { return pieces_; }

private:
    void keepPieceUpTo(qint64 end);

    bool finish(TBibEntry &entry, qint64 end);
    void collectValue(QString &value, char &delimiter);

    TBibTokenizer tokenizer_;
    TToken token_;
    bool started_ = false;
    bool inEntry_ = false;
    bool isString_ = false;
    TBibEntryRecord current_;
    int currentType_ = -1;
    qint64 currentBegin_ = 0;
    qint64 finishedBegin_ = 0;
    qint64 finishedEnd_ = 0;
    QList<TBibPiece> pieces_;
    // The piece being read: an entry of another type, or text outside
    // entries (from the start, or from a closing bracket); none when Begin
    // is negative.
    TBibPiece piece_;
};

// Whether the bytes of device, read to its end, are valid UTF-8 (then the
// database is UTF-8 text, else Latin-1).
TBibEncoding DetectBibEncoding(QIODevice &device);

// Reads the database at path and appends its entries to entries in reading
// order (sorting is the caller's business). The text is UTF-8 when the whole
// file is valid UTF-8, else Latin-1; encoding tells which. On failure
// returns false with the message for the error box in error.
// The pieces' texts: blank text outside entries is left out.
bool ReadBibFile(const QString &path, QList<TBibEntry> &entries, QString *error,
    TBibEncoding *encoding = nullptr, const std::function<void(int)> &progress = {},
    QList<TBibPiece> *pieces = nullptr);

// The pieces with their text: bytes(begin, end) gives the database's bytes
// of a range. Blank text outside entries is left out.
QList<TBibPiece> PieceTexts(
    const QList<TBibPiece> &places, const std::function<QByteArray(qint64, qint64)> &bytes, TBibEncoding encoding);

// Appends the lines of one entry, each ended by CR LF, as the writer lays
// them out; type is an index into BibTypes().
void AppendEntryText(QString &text, int type, const TBibEntryRecord &record);

// The whole database: the entries of each type in the order of the type
// table, those of one type in the order given, then the kept pieces as
// they were read.
QString BibFileText(const QList<TBibEntry> &entries, const QList<TBibPiece> &pieces = {});
// Appends a kept piece, ending it with a line break when it has none.
void AppendPieceText(QString &text, const TBibPiece &piece);

// Writes BibFileText (entries) to path, replacing the file only once it is
// written completely. The text is Latin-1 when encoding says so and every
// character fits, else UTF-8. On failure returns false with the message
// for the error box in error.
bool WriteBibFile(const QString &path, const QList<TBibEntry> &entries, TBibEncoding encoding, QString *error,
    const QList<TBibPiece> &pieces = {});
// Writes a database's text as WriteBibFile does.
bool WriteBibText(const QString &path, const QString &text, TBibEncoding encoding, QString *error);
// Writes a database's encoded bytes, replacing the file only once they are
// all written.
bool WriteBibBytes(const QString &path, const QByteArray &bytes, QString *error);
