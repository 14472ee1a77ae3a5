#pragma once

#include "QtPrinters.h"
#include "bib/BibFile.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace BibTest {

inline QString fixturePath(const char *name)
{
    return QStringLiteral(TAVREL_SOURCE_DIR "/tests/data/bib/") + QLatin1String(name);
}

inline QByteArray fixture(const char *name)
{
    QFile file(fixturePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

inline QList<TBibEntry> readBytes(const QByteArray &bytes, TBibEncoding encoding = TBibEncoding::Utf8)
{
    TBibReader reader(QByteArrayView(bytes), encoding);
    QList<TBibEntry> entries;
    TBibEntry entry;
    while (reader.Next(entry))
        entries.append(entry);
    return entries;
}

// An entry in one line: type, caption, every pair with a value (the value
// between its delimiters, a bare one between blanks) and the extra lines.
inline QString describe(const TBibEntry &entry)
{
    QStringList pairs;
    const TBibEntryRecord &record = entry.Record;
    for (int i = 0; i < record.FieldCount; ++i) {
        const TBibField &value = record.Fields[2 * i + 1];
        if (!value.Text.isEmpty())
            pairs << record.Fields[2 * i].Text + u'=' + QLatin1Char(value.Delimiter) + value.Text
                    + QLatin1Char(ClosingDelimiter(value.Delimiter));
    }
    QString text = BibTypes()[entry.Type].Name + QStringLiteral(" [") + entry.Caption + QStringLiteral("] ")
        + pairs.join(QStringLiteral(", "));
    for (const QString &line : record.ExtraFields)
        text += QStringLiteral(" + ") + line;
    return text;
}

inline QStringList describeAll(const QList<TBibEntry> &entries)
{
    QStringList lines;
    for (const TBibEntry &entry : entries)
        lines << describe(entry);
    return lines;
}

} // namespace BibTest
