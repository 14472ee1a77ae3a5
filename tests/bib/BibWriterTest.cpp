// The writer's fixed layout, the order of the types and the file it writes.
#include "BibTestHelpers.h"

#include <QTemporaryDir>

using namespace BibTest;

namespace {

QString written(const QByteArray &input)
{
    return BibFileText(readBytes(input));
}

TEST(BibWriter, LayoutOfAnArticle)
{
    TBibEntryRecord record = NewEntryRecord(u"ARTICLE");
    SetField(record, u"cite key", '"', QStringLiteral("knuth84"));
    SetField(record, u"author", '"', QStringLiteral("Knuth"));
    SetField(record, u"title", '{', QStringLiteral("TeX"));
    SetField(record, u"year", ' ', QStringLiteral("1984"));
    QString text;
    AppendEntryText(text, 1, record);
    EXPECT_EQ(text,
        QStringLiteral("@ARTICLE(knuth84,\r\n"
                       " author = \"Knuth\",\r\n"
                       " title = {TeX},\r\n"
                       " year =  1984 \r\n"
                       ")\r\n"
                       "\r\n"));
}

TEST(BibWriter, ReadThenWritten)
{
    struct Case {
        const char *name;
        const char *input;
        const char *output;
    };
    const Case cases[] = {
        { "braces and bare number", "@article{k1, title={A {B} C}, year=1999}",
            "@ARTICLE(k1,\r\n title = {A {B} C},\r\n year =  1999 \r\n)\r\n\r\n" },
        { "extra fields after the template's", "@misc{m, abstract = \"x\", title = {T}, url = {u}}",
            "@MISC(m,\r\n title = {T},\r\n abstract = \"x\",\r\n url = \"u\"\r\n)\r\n\r\n" },
        { "template's name, upper-case type", "@Article(k3, AUTHOR = {Knuth})",
            "@ARTICLE(k3,\r\n author = {Knuth}\r\n)\r\n\r\n" },
        { "concatenation unchanged between blanks", "@article{k4, month = jan # \"~1\"}",
            "@ARTICLE(k4,\r\n month =  jan # \"~1\" \r\n)\r\n\r\n" },
        { "no cite key: first field on the @ line", "@book{title = {T}, year = 2000}",
            "@BOOK( title = {T},\r\n year =  2000 \r\n)\r\n\r\n" },
        { "only extra fields", "@misc{doi = {10.1/x}}", "@MISC( doi = \"10.1/x\"\r\n)\r\n\r\n" },
        { "string", "@string{jgr = \"J. Geophys. Res.\"}",
            "@STRING( jgr = \"J. Geophys. Res.\"\r\n)\r\n\r\n" },
        { "string defined empty keeps its name", "@string{none = {}}", "@STRING( none = {}\r\n)\r\n\r\n" },
        { "preamble", "@preamble{\"\\relax\"}", "@PREAMBLE(\"\\relax\"\r\n)\r\n\r\n" },
        { "preamble concatenation", "@preamble{\"a\" # \"b\"}", "@PREAMBLE( \"a\" # \"b\" \r\n)\r\n\r\n" },
        { "empty entry", "@misc{}", "@MISC(\r\n)\r\n\r\n" },
        { "comment and other types dropped", "text @comment{x} @online{o, title={t}}", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(written(c.input), QString::fromUtf8(c.output)) << c.name;
}

TEST(BibWriter, TypesInTableOrderEntriesAsGiven)
{
    const QString text
        = written("@misc{m1}@article{a1}@string{s = \"v\"}@misc{m0}@preamble{\"p\"}@article{a0}");
    EXPECT_EQ(text,
        QStringLiteral("@STRING( s = \"v\"\r\n)\r\n\r\n"
                       "@ARTICLE(a1\r\n)\r\n\r\n"
                       "@ARTICLE(a0\r\n)\r\n\r\n"
                       "@MISC(m1\r\n)\r\n\r\n"
                       "@MISC(m0\r\n)\r\n\r\n"
                       "@PREAMBLE(\"p\"\r\n)\r\n\r\n"));
}

// What the writer writes, the reader reads back as the same entries.
TEST(BibWriter, WrittenDatabaseReadsBackTheSame)
{
    const QList<TBibEntry> entries = readBytes(fixture("sample.bib"));
    const QByteArray text = BibFileText(entries).toUtf8();
    QList<TBibEntry> ordered;
    for (int type = 0; type < BibTypeCount; ++type)
        for (const TBibEntry &entry : entries)
            if (entry.Type == type)
                ordered.append(entry);
    EXPECT_EQ(describeAll(readBytes(text)).join(u'\n'), describeAll(ordered).join(u'\n'));
    EXPECT_EQ(BibFileText(readBytes(text)).toUtf8(), text);
}

TEST(BibWriter, WriteBibFileKeepsTheEncodingWhereItCan)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bib"));
    auto writtenBytes = [&](const char *input, TBibEncoding encoding) {
        QString error;
        EXPECT_TRUE(WriteBibFile(path, readBytes(input), encoding, &error)) << qPrintable(error);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    EXPECT_EQ(writtenBytes("@misc{k, title = {M\xC3\xBCller}}", TBibEncoding::Latin1),
        QByteArray("@MISC(k,\r\n title = {M\xFCller}\r\n)\r\n\r\n"));
    EXPECT_EQ(writtenBytes("@misc{k, title = {M\xC3\xBCller}}", TBibEncoding::Utf8),
        QByteArray("@MISC(k,\r\n title = {M\xC3\xBCller}\r\n)\r\n\r\n"));
    // A character Latin-1 cannot hold must not turn into '?'.
    EXPECT_EQ(writtenBytes("@misc{k, title = {Dvo\xC5\x99\xC3\xA1k}}", TBibEncoding::Latin1),
        QByteArray("@MISC(k,\r\n title = {Dvo\xC5\x99\xC3\xA1k}\r\n)\r\n\r\n"));
}

// Databases written today hold biblatex types, comments and notes between
// entries; a save through the forms keeps them as they stand, after the
// entries, and a second round changes nothing.
TEST(BibWriter, WhatTheFormsCannotHoldIsKeptVerbatim)
{
    const QByteArray input = "% Bibliography of the thesis\n"
                             "@article{a, title = {T}}\n"
                             "Note between entries.\n"
                             "@online{web1, url = {https://example.org/@x}, title = {Site}}\n"
                             "@comment{jabref-meta: databaseType:biblatex;}\n"
                             "@string{j = {J}}\n"
                             "@software{tool, version = {1.0}}";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.bib"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(input);
    }
    QList<TBibEntry> entries;
    QList<TBibPiece> pieces;
    ASSERT_TRUE(ReadBibFile(path, entries, nullptr, nullptr, {}, &pieces));
    QStringList kept;
    for (const TBibPiece &piece : pieces)
        kept << piece.Type + u'|' + piece.Key + u'|' + piece.Text;
    EXPECT_EQ(kept,
        QStringList({ QStringLiteral("||% Bibliography of the thesis\n"), QStringLiteral("||Note between entries.\n"),
            QStringLiteral("online|web1|@online{web1, url = {https://example.org/@x}, title = {Site}}\n"),
            QStringLiteral("comment||@comment{jabref-meta: databaseType:biblatex;}\n"),
            QStringLiteral("software|tool|@software{tool, version = {1.0}}") }));

    const QString text = BibFileText(entries, pieces);
    EXPECT_TRUE(text.endsWith(QStringLiteral("@comment{jabref-meta: databaseType:biblatex;}\n"
                                             "@software{tool, version = {1.0}}\r\n")))
        << qPrintable(text);
    const QString again = dir.filePath(QStringLiteral("again.bib"));
    ASSERT_TRUE(WriteBibFile(again, entries, TBibEncoding::Utf8, nullptr, pieces));
    QList<TBibEntry> entriesAgain;
    QList<TBibPiece> piecesAgain;
    ASSERT_TRUE(ReadBibFile(again, entriesAgain, nullptr, nullptr, {}, &piecesAgain));
    EXPECT_EQ(BibFileText(entriesAgain, piecesAgain), text);
}

// A value typed into a form keeps the template's double quote; one with a
// double quote of its own outside braces would end early and break the
// file, so it goes in braces, in a slot and among the additional fields.
TEST(BibWriter, AValueWithADoubleQuoteIsWrittenInBraces)
{
    TBibEntry entry;
    entry.Type = BibTypeIndex(u"MISC");
    entry.Record = NewEntryRecord(u"MISC");
    SetField(entry.Record, u"cite key", '"', QStringLiteral("k"));
    SetField(entry.Record, u"title", '"', QStringLiteral("He said \"hi\" {\"}"));
    SetField(entry.Record, u"abstract", '"', QStringLiteral("A \"quoted\" word"));
    const QString text = BibFileText({ entry });
    EXPECT_TRUE(text.contains(QStringLiteral("title = {He said \"hi\" {\"}}"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("abstract = {A \"quoted\" word}"))) << qPrintable(text);
    const QList<TBibEntry> back = readBytes(text.toUtf8());
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.first().Record.Fields[2 * FieldIndexOf(back.first().Record, u"title") + 1].Text,
        QStringLiteral("He said \"hi\" {\"}"));
    EXPECT_EQ(back.first().Record.ExtraFields, QStringList { QStringLiteral("abstract = {A \"quoted\" word}") });
}

TEST(BibWriter, UnwritableFileIsAnError)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/out.bib"));
    QString error;
    EXPECT_FALSE(WriteBibFile(missing, readBytes("@misc{k}"), TBibEncoding::Utf8, &error));
    EXPECT_EQ(error, QStringLiteral("Error writing file \"") + missing + QStringLiteral("\"!"));
}

} // namespace
