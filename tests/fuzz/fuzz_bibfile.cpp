// Fuzz target of the BIB reader and writer. Besides crashes, hangs and
// leaks it checks what the reader promises:
// - the entries do not depend on how the bytes arrive (whole, or in small
//   chunks from a device that hands out a few bytes per read);
// - the bytes of each entry's range read alone give that entry again;
// - a delimited value survives being written and read back, in its slot
//   and as a line of ExtraFields. (Bare and concatenated values are kept
//   whole, so a juxtaposition of parts without '#' may split differently
//   when read again; that input is not BibTeX to begin with. A blank after
//   a dropped line break is kept even after a blank, so a first reading
//   may leave two blanks that the next one shrinks. A value that ran to the
//   end of the input with brackets still open cannot be closed again.)
#include "TrickleDevice.h"
#include "bib/BibFile.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_bibfile: %s\n", what);
        std::abort();
    }
}

QString shrinkBlanks(QString text)
{
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

// Whether the brackets of a value leave its closing delimiter at depth 0
// or below, where it ends the value when read again.
bool closes(const QString &value)
{
    int depth = 0;
    for (QChar c : value)
        depth += (c == u'{' || c == u'(') - (c == u'}' || c == u')');
    return depth <= 0;
}

QList<TBibEntry> readWhole(const QByteArray &bytes, TBibEncoding encoding)
{
    TBibReader reader(QByteArrayView(bytes), encoding);
    QList<TBibEntry> entries;
    TBibEntry entry;
    while (reader.Next(entry))
        entries.append(entry);
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 100000)
        return 0;
    // The first byte picks the chunk size and the size of each read.
    const qsizetype chunk = size ? 1 + data[0] % 16 : 1;
    const qint64 piece = size ? 1 + (data[0] >> 4) : 1;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QList<TBibEntry> whole = readWhole(bytes, TBibEncoding::Utf8);

    TrickleDevice device(bytes, piece);
    device.open(QIODevice::ReadOnly);
    TBibReader reader(&device, TBibEncoding::Utf8, chunk);
    reader.setProgress(qint64(size), [](int percent) { check(percent >= 0 && percent <= 100, "progress"); });
    TBibEntry entry;
    qsizetype index = 0;
    while (reader.Next(entry)) {
        check(index < whole.size() && entry == whole[index], "chunked reading differs");
        const QByteArray range = bytes.mid(reader.entryBegin(), reader.entryEnd() - reader.entryBegin());
        const QList<TBibEntry> again = readWhole(range, TBibEncoding::Utf8);
        check(again.size() == 1 && again.first() == entry, "entry range reads differently");
        ++index;
    }
    check(index == whole.size(), "chunked reading lost entries");

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const TBibEncoding encoding = DetectBibEncoding(buffer);
    check((encoding == TBibEncoding::Utf8) == bytes.isValidUtf8(), "encoding detection");
    const QList<TBibEntry> latin1 = readWhole(bytes, TBibEncoding::Latin1);
    check(latin1.size() == whole.size(), "Latin-1 reading finds other entries");

    for (const TBibEntry &original : whole) {
        TBibEntry delimited = original;
        TBibEntryRecord &record = delimited.Record;
        record.ExtraFields.clear();
        for (int i = 0; i < record.FieldCount; ++i) {
            TBibField &value = record.Fields[2 * i + 1];
            if (value.Delimiter == ' ' || value.Text.isEmpty() || !closes(value.Text))
                value = TBibField {};
            value.Text = shrinkBlanks(value.Text);
        }
        // A string or preamble takes a name without a value (any text up to
        // a blank) as its value, under the delimiter it had before.
        if (record.FieldCount < 2)
            continue;
        delimited.Caption = EntryCaption(record);
        const QList<TBibEntry> back = readWhole(BibFileText({ delimited }).toUtf8(), TBibEncoding::Utf8);
        check(back.size() == 1 && back.first() == delimited, "written entry reads back differently");

        for (int i = 0; i < record.FieldCount; ++i) {
            const TBibField &value = record.Fields[2 * i + 1];
            // A cite key has no delimiter of its own.
            if (value.Text.isEmpty() || record.Fields[2 * i].Text == QLatin1String("cite key"))
                continue;
            const QString line = ExtraFieldLine(u"abstract", value.Delimiter, value.Text);
            const QList<TBibEntry> extra
                = readWhole(QByteArray("@misc{k,\r\n ") + line.toUtf8() + "\r\n}", TBibEncoding::Utf8);
            check(extra.size() == 1 && extra.first().Record.ExtraFields == QStringList { line },
                "field line reads back differently");
        }
    }
    return 0;
}
