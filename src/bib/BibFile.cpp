/*
 * Streams a BibTeX database into entry records and writes records back. TBibReader pulls tokens
 * from TBibTokenizer and builds the current entry, handing it out only when the next '@' or the
 * end of input arrives, so each entry's byte range is known. Meanwhile it records the byte ranges
 * of unknown-type entries and of text between entries as pieces. ReadBibFile detects the encoding,
 * drives the reader, then seeks back to fill the pieces through PieceTexts. BibFileText lays out
 * the records type by type and then the pieces, and WriteBibText encodes and saves the result.
 */
#include "bib/BibFile.h"

#include "base/TextHelpers.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

TBibReader::TBibReader(QIODevice *device, TBibEncoding encoding, qsizetype chunkSize)
    : tokenizer_(device, encoding, chunkSize)
{
}

TBibReader::TBibReader(QByteArrayView bytes, TBibEncoding encoding) : tokenizer_(bytes, encoding)
{
}

void TBibReader::keepPieceUpTo(qint64 end)
{
    // A piece is kept only when one is open and it covers at least one byte. piece_ starts with
    // Begin 0, so the text before the first entry is an open piece. After this call no piece is
    // open until Next opens one.
    if (piece_.Begin >= 0 && end > piece_.Begin) {
        piece_.End = end;
        pieces_.append(std::move(piece_));
    }
    piece_ = TBibPiece();
    piece_.Begin = -1;
}

void TBibReader::setProgress(qint64 total, std::function<void(int)> progress)
{
    tokenizer_.setProgress(total, std::move(progress));
}

// Joins the value parts that follow into one value. A single delimited part
// gives its text and delimiter; anything else (a bare word, a
// concatenation with " # ") is kept whole with a blank as delimiter, so it
// is written back unchanged.
void TBibReader::collectValue(QString &value, char &delimiter)
{
    // The value starts out bare, and parts are appended to value, so callers pass an empty text.
    // Example: a bare 2020 has no delimiter, takes the else branch and gives "2020" with ' '.
    delimiter = ' ';
    int parts = 0;
    while (token_.Kind == TToken::ValuePart) {
        if (parts == 0 && token_.Delimiter) {
            value = std::move(token_.Text);
            delimiter = token_.Delimiter;
        } else {
            // A second part makes the value a concatenation. The first part, stored without its
            // delimiters, gets them back and the delimiter becomes ' ', so the joined text keeps
            // each part's own delimiters.
            if (parts == 1 && delimiter != ' ') {
                value = QLatin1Char(delimiter) + value + QLatin1Char(ClosingDelimiter(delimiter));
                delimiter = ' ';
            }
            if (token_.Delimiter)
                value += QLatin1Char(token_.Delimiter) + token_.Text
                    + QLatin1Char(ClosingDelimiter(token_.Delimiter));
            else
                value += token_.Text;
        }
        ++parts;
        token_ = tokenizer_.Next();
    }
}

bool TBibReader::finish(TBibEntry &entry, qint64 end)
{
    // inEntry_ is cleared, so finishing the same entry twice gives false. Repeated calls to Next
    // at end of input therefore keep returning false.
    if (!inEntry_)
        return false;
    inEntry_ = false;
    // Entries of other types have no pairs and are dropped.
    if (current_.FieldCount == 0)
        return false;
    entry.Type = currentType_;
    entry.Caption = EntryCaption(current_);
    entry.Record = std::move(current_);
    // The range runs from this entry's '@' to the next '@' or the end, so text after the closing
    // bracket falls inside it.
    finishedBegin_ = currentBegin_;
    finishedEnd_ = end;
    return true;
}

bool TBibReader::Next(TBibEntry &entry)
{
    if (!started_) {
        token_ = tokenizer_.Next();
        started_ = true;
    }
    for (;;) {
        switch (token_.Kind) {
        case TToken::EndOfInput:
            keepPieceUpTo(tokenizer_.offset());
            return finish(entry, tokenizer_.offset());
        case TToken::EntryType: {
            keepPieceUpTo(token_.At);
            // Entries are handed out one step late: the previous entry finishes only when this '@'
            // arrives. The new entry is set up before returning, so the next call continues from
            // its first token.
            const bool kept = finish(entry, token_.At);
            currentType_ = BibTypeIndex(token_.Text);
            // For an unknown type current_ gets no pairs, so finish drops it. The piece opened
            // here keeps its bytes from '@' up to the next '@'.
            if (currentType_ < 0) {
                piece_.Begin = token_.At;
                piece_.Type = token_.Text;
            }
            // A preamble's text comes as value parts without a name.
            if (currentType_ == BibPreambleType)
                tokenizer_.setState(TBibTokenizer::ExpectValue);
            isString_ = currentType_ == BibStringType;
            current_ = NewEntryRecord(token_.Text);
            currentBegin_ = token_.At;
            inEntry_ = true;
            token_ = tokenizer_.Next();
            if (kept)
                return true;
            break;
        }
        case TToken::ValuePart: {
            QString value;
            char delimiter;
            collectValue(value, delimiter);
            // A value part that follows no name goes into pair 0's value, which for a preamble is
            // its only slot.
            if (inEntry_ && current_.FieldCount > 0) {
                current_.Fields[1].Text = std::move(value);
                current_.Fields[1].Delimiter = delimiter;
            }
            break;
        }
        case TToken::Name: {
            if (token_.Text.isEmpty()) {
                // The closing bracket of an entry the records hold: what
                // follows up to the next entry is text outside entries.
                if (inEntry_ && currentType_ >= 0 && tokenizer_.state() == TBibTokenizer::BetweenEntries)
                    piece_.Begin = tokenizer_.offset();
                token_ = tokenizer_.Next();
                break;
            }
            QString name = std::move(token_.Text);
            token_ = tokenizer_.Next();
            QString value;
            char delimiter;
            // This is checked before collectValue, which leaves value empty and delimiter ' ' when
            // no value part follows.
            const bool hasValue = token_.Kind == TToken::ValuePart;
            collectValue(value, delimiter);
            if (!inEntry_)
                break;
            // For an unknown type only the first bare name is kept, as the piece's key.
            if (!hasValue && currentType_ < 0 && piece_.Key.isEmpty()) {
                piece_.Key = std::move(name);
            } else if (!hasValue && current_.FieldCount > 0) {
                // A name without a value is the cite key.
                current_.Fields[1].Text = std::move(name);
            } else if (isString_ && current_.FieldCount > 0) {
                // A string's single pair takes the macro name as the pair name and its text as the
                // value.
                current_.Fields[0].Text = std::move(name);
                current_.Fields[1].Text = std::move(value);
                current_.Fields[1].Delimiter = delimiter;
            } else {
                SetField(current_, name, delimiter, value);
            }
            break;
        }
        }
    }
}

TBibEncoding DetectBibEncoding(QIODevice &device)
{
    // This reads the device to its end, so a caller must seek back before reading it again.
    return IsValidUtf8(device) ? TBibEncoding::Utf8 : TBibEncoding::Latin1;
}

QList<TBibPiece> PieceTexts(
    const QList<TBibPiece> &places, const std::function<QByteArray(qint64, qint64)> &bytes, TBibEncoding encoding)
{
    QList<TBibPiece> pieces;
    for (const TBibPiece &place : places) {
        const QByteArray raw = bytes(place.Begin, place.End);
        // Blank outside text is skipped. An unknown-type entry is kept even when its bytes come
        // back empty.
        if (place.Type.isEmpty() && raw.trimmed().isEmpty())
            continue;
        TBibPiece piece = place;
        piece.Text = encoding == TBibEncoding::Latin1 ? QString::fromLatin1(raw) : QString::fromUtf8(raw);
        // The blank lines that part entries are the writer's layout, not
        // the text's: kept, they would grow with every save.
        if (piece.Type.isEmpty()) {
            qsizetype start = 0;
            // Only leading CR and LF are removed; leading blanks and the rest of the text stay.
            while (start < piece.Text.size() && (piece.Text[start] == u'\r' || piece.Text[start] == u'\n'))
                ++start;
            piece.Text.remove(0, start);
        }
        pieces.append(std::move(piece));
    }
    return pieces;
}

bool ReadBibFile(const QString &path, QList<TBibEntry> &entries, QString *error, TBibEncoding *encoding,
    const std::function<void(int)> &progress, QList<TBibPiece> *pieces)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Error opening file \"") + path + QStringLiteral("\"!");
        return false;
    }
    TBibEncoding detected = TBibEncoding::Utf8;
    // A sequential device cannot be read twice, so it is taken as UTF-8 without a check.
    if (!file.isSequential()) {
        detected = DetectBibEncoding(file);
        file.seek(0);
    }
    if (encoding)
        *encoding = detected;
    TBibReader reader(&file, detected);
    if (progress)
        reader.setProgress(file.size(), progress);
    TBibEntry entry;
    while (reader.Next(entry))
        entries.append(std::move(entry));
    if (pieces) {
        // Read again where they are: a database is read in chunks and never
        // held whole.
        const bool seekable = !file.isSequential();
        *pieces = PieceTexts(
            reader.pieces(),
            [&file, seekable](qint64 begin, qint64 end) {
                // On a sequential device every range reads as empty. Outside text then drops out,
                // and unknown entries keep their type, key and range with no text.
                return seekable && file.seek(begin) ? file.read(end - begin) : QByteArray();
            },
            detected);
    }
    return true;
}

void AppendEntryText(QString &text, int type, const TBibEntryRecord &record)
{
    static const QString lineEnd = QStringLiteral("\r\n");
    static const QString citeKey = QStringLiteral("cite key");
    text += u'@';
    text += BibTypes()[type].Name;
    text += u'(';
    bool written = false;
    auto nextLine = [&] {
        text += u',';
        text += lineEnd;
    };
    for (int i = 0; i < record.FieldCount; ++i) {
        const QString &name = record.Fields[2 * i].Text;
        const TBibField &value = record.Fields[2 * i + 1];
        // A string macro may be defined empty; dropping it would lose its
        // name and leave the uses of the macro undefined.
        const bool emptyString = record.FieldCount == 1 && !name.isEmpty();
        if (value.Text.isEmpty() && !emptyString)
            continue;
        // The cite key is written with no "name =". Because it is pair 0 of every template with
        // more than one slot, it follows the '(' directly. Example: an article with key K and
        // title T becomes @ARTICLE(K,\r\n title = "T"\r\n)\r\n\r\n.
        if (!name.isEmpty() && name != citeKey) {
            if (written)
                nextLine();
            text += u' ';
            text += name;
            text += QStringLiteral(" = ");
            const char delimiter = SafeDelimiter(value.Delimiter, value.Text);
            text += QLatin1Char(delimiter);
            text += value.Text;
            text += QLatin1Char(ClosingDelimiter(delimiter));
            written = true;
        } else if (record.FieldCount >= 2) {
            text += value.Text;
            written = true;
        } else {
            // The nameless value of a preamble keeps its delimiters.
            text += QLatin1Char(value.Delimiter);
            text += value.Text;
            text += QLatin1Char(ClosingDelimiter(value.Delimiter));
        }
    }
    // Extra lines are already complete "name = value" text and are written as they stand.
    for (const QString &line : record.ExtraFields) {
        if (written)
            nextLine();
        text += u' ';
        text += line;
        written = true;
    }
    // What is left of the last line is never empty: at least "@TYPE(".
    text += lineEnd;
    text += u')';
    text += lineEnd;
    text += lineEnd;
}

void AppendPieceText(QString &text, const TBibPiece &piece)
{
    text += piece.Text;
    // Pieces are written back to back, so each must end its last line.
    if (!piece.Text.endsWith(u'\n'))
        text += QStringLiteral("\r\n");
}

QString BibFileText(const QList<TBibEntry> &entries, const QList<TBibPiece> &pieces)
{
    QString text;
    // One pass over all entries per type keeps the type-table order, and within a type the given
    // order.
    for (int type = 0; type < BibTypeCount; ++type)
        for (const TBibEntry &entry : entries)
            if (entry.Type == type)
                AppendEntryText(text, type, entry.Record);
    for (const TBibPiece &piece : pieces)
        AppendPieceText(text, piece);
    return text;
}

bool WriteBibFile(const QString &path, const QList<TBibEntry> &entries, TBibEncoding encoding, QString *error,
    const QList<TBibPiece> &pieces)
{
    return WriteBibText(path, BibFileText(entries, pieces), encoding, error);
}

bool WriteBibText(const QString &path, const QString &text, TBibEncoding encoding, QString *error)
{
    // Latin-1 is used only when asked for and every character is below 256. Otherwise UTF-8 is
    // written so nothing is lost; a euro sign, for example, forces UTF-8.
    const bool latin1 = encoding == TBibEncoding::Latin1
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 256; });
    return WriteBibBytes(path, latin1 ? text.toLatin1() : text.toUtf8(), error);
}

bool WriteBibBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // A short write or a failed commit leaves the old file as it was, since QSaveFile replaces the
    // target only on commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Error writing file \"") + path + QStringLiteral("\"!");
        return false;
    }
    return true;
}
