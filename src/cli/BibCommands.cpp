// bib-read and bib-write: the BIB reader and writer without a window.
#include "bib/BibFile.h"
#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/JsonString.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The input database. A regular file is read twice (bib-write sorts by
// caption first and then reads each entry again), so it is not kept in
// memory; a pipe is read into memory once.
class BibInput {
public:
    bool open(const QString &path, QString &why)
    {
        if (QFileInfo(path).isDir()) {
            why = path + QStringLiteral(": is a folder");
            return false;
        }
        file_.setFileName(path);
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            why = path + QStringLiteral(": ") + file_.errorString();
            return false;
        }
        if (file_.isSequential())
            bytes_ = file_.readAll();
        inMemory_ = file_.isSequential();
        // Decoded as the program decodes documents: UTF-8 when the whole
        // file is valid UTF-8, else Latin-1, which keeps every byte of an
        // 8-bit database (Latin-1, Windows-1251, ...) for the way back.
        if (inMemory_)
            encoding_ = bytes_.isValidUtf8() ? TBibEncoding::Utf8 : TBibEncoding::Latin1;
        else
            encoding_ = DetectBibEncoding(file_);
        return true;
    }

    TBibEncoding encoding() const { return encoding_; }

    std::unique_ptr<TBibReader> reader()
    {
        if (inMemory_)
            return std::make_unique<TBibReader>(QByteArrayView(bytes_), encoding_);
        file_.seek(0);
        return std::make_unique<TBibReader>(&file_, encoding_);
    }

    QList<TBibPiece> pieceTexts(const QList<TBibPiece> &places)
    {
        return PieceTexts(
            places, [this](qint64 begin, qint64 end) { return range(begin, end); }, encoding_);
    }

    // The bytes from begin to end, which hold exactly one entry.
    QByteArray range(qint64 begin, qint64 end)
    {
        if (inMemory_)
            return bytes_.mid(begin, end - begin);
        file_.seek(begin);
        return file_.read(end - begin);
    }

private:
    QFile file_;
    QByteArray bytes_;
    bool inMemory_ = false;
    TBibEncoding encoding_ = TBibEncoding::Utf8;
};

// JSON Lines written straight into a byte buffer: the output of a large
// database is written in a fraction of the time QJsonDocument takes.
class JsonLines {
public:
    ~JsonLines() { flush(); }

    void entry(const TBibEntry &entry)
    {
        out_ += "{\"type\":";
        string(BibTypes()[entry.Type].Name);
        out_ += ",\"caption\":";
        string(entry.Caption);
        out_ += ",\"fields\":[";
        const TBibEntryRecord &record = entry.Record;
        for (int i = 0; i < record.FieldCount; ++i) {
            const TBibField &value = record.Fields[2 * i + 1];
            out_ += i ? ",[" : "[";
            string(record.Fields[2 * i].Text);
            out_ += ',';
            const char16_t delimiter = static_cast<unsigned char>(value.Delimiter);
            string(QStringView(&delimiter, 1));
            out_ += ',';
            string(value.Text);
            out_ += ']';
        }
        out_ += "],\"extra\":[";
        for (qsizetype i = 0; i < record.ExtraFields.size(); ++i) {
            if (i)
                out_ += ',';
            string(record.ExtraFields[i]);
        }
        out_ += "]}\n";
        if (out_.size() > 65536)
            flush();
    }

    void piece(const TBibPiece &piece)
    {
        out_ += "{\"kept\":";
        string(piece.Type);
        out_ += ",\"key\":";
        string(piece.Key);
        out_ += ",\"text\":";
        string(piece.Text);
        out_ += "}\n";
        if (out_.size() > 65536)
            flush();
    }

private:
    void flush()
    {
        std::fwrite(out_.data(), 1, out_.size(), stdout);
        out_.clear();
    }

    void string(QStringView text) { JsonString::append(out_, text); }

    std::string out_;
};

// Where bib-write puts its text: standard output, or a file that replaces
// OUT only once it is complete.
class TextSink {
public:
    bool open(const QString &path, QString &why)
    {
        if (path.isEmpty())
            return true;
        // The text replaces OUT by a rename, which would put a regular file
        // in place of a pipe, a device or a folder: those are refused.
        const QFileInfo target(path);
        if (target.exists() && !target.isFile()) {
            why = path + QStringLiteral(": not a regular file; -o replaces only regular files");
            return false;
        }
        file_ = std::make_unique<QSaveFile>(path);
        if (!file_->open(QIODevice::WriteOnly)) {
            why = path + QStringLiteral(": ") + file_->errorString();
            return false;
        }
        return true;
    }

    // An 8-bit database goes back in its own bytes.
    void setLatin1(bool latin1) { latin1_ = latin1; }

    void write(const QString &text)
    {
        const QByteArray bytes = latin1_ ? text.toLatin1() : text.toUtf8();
        if (file_)
            file_->write(bytes);
        else
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    }

    bool commit(QString &why)
    {
        if (file_ && !file_->commit()) {
            why = file_->fileName() + QStringLiteral(": ") + file_->errorString();
            return false;
        }
        return true;
    }

private:
    std::unique_ptr<QSaveFile> file_;
    bool latin1_ = false;
};

} // namespace

int runBibRead(const QStringList &arguments)
{
    if (arguments.size() != 1 || arguments.first().startsWith(u'-'))
        return Cli::usageError(QStringLiteral("usage: tavrel-cli bib-read FILE.bib"));
    BibInput input;
    QString why;
    if (!input.open(arguments.first(), why))
        return Cli::inputError(why);
    const auto reader = input.reader();
    JsonLines lines;
    TBibEntry entry;
    while (reader->Next(entry))
        lines.entry(entry);
    for (const TBibPiece &piece : input.pieceTexts(reader->pieces()))
        lines.piece(piece);
    return Cli::Success;
}

int runBibWrite(const QStringList &arguments)
{
    QString path;
    QString out;
    bool usable = true;
    for (qsizetype i = 0; i < arguments.size() && usable; ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("-o")) {
            usable = i + 1 < arguments.size() && out.isEmpty() && !arguments[i + 1].isEmpty();
            if (usable)
                out = arguments[++i];
        } else {
            usable = path.isEmpty() && !argument.isEmpty() && !argument.startsWith(u'-');
            path = argument;
        }
    }
    if (!usable || path.isEmpty())
        return Cli::usageError(QStringLiteral("usage: tavrel-cli bib-write FILE.bib [-o OUT]"));

    BibInput input;
    QString why;
    if (!input.open(path, why))
        return Cli::inputError(why);

    // First the order: by type, within a type by caption (ignoring case, as
    // the workplace tree sorts), equal captions in reading order.
    struct Placed {
        int type;
        QString caption;
        qint64 begin;
        qint64 end;
    };
    std::vector<Placed> placed;
    QList<TBibPiece> pieces;
    {
        const auto reader = input.reader();
        TBibEntry entry;
        while (reader->Next(entry))
            placed.push_back(
                { entry.Type, std::move(entry.Caption), reader->entryBegin(), reader->entryEnd() });
        pieces = reader->pieces();
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        if (a.type != b.type)
            return a.type < b.type;
        return QString::compare(a.caption, b.caption, Qt::CaseInsensitive) < 0;
    });

    TextSink sink;
    if (!sink.open(out, why))
        return Cli::inputError(why);
    sink.setLatin1(input.encoding() == TBibEncoding::Latin1);
    QString text;
    for (const Placed &p : placed) {
        const QByteArray bytes = input.range(p.begin, p.end);
        TBibReader reader(QByteArrayView(bytes), input.encoding());
        TBibEntry entry;
        if (reader.Next(entry))
            AppendEntryText(text, p.type, entry.Record);
        if (text.size() > 65536) {
            sink.write(text);
            text.clear();
        }
    }
    for (const TBibPiece &piece : input.pieceTexts(pieces))
        AppendPieceText(text, piece);
    sink.write(text);
    if (!sink.commit(why))
        return Cli::inputError(why);
    return Cli::Success;
}
