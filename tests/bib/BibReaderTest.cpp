// The tolerant reader: tokens, values, dropped text, chunked input and
// encodings.
#include "BibTestHelpers.h"

#include <QBuffer>
#include <QTemporaryDir>

using namespace BibTest;

namespace {

// One reader case: a name shown on failure, the raw bytes and the expected description.
struct ReadCase {
    const char *name;
    const char *input;
    const char *entries; // describe() of every entry, one per line
};

// In the descriptions a bare value is printed between blanks (year= 1999 ), fields without a slot
// follow after " + " as name = quoted value, and slot fields come in template order, not input
// order, as the k6 case shows.
const ReadCase readCases[] = {
    { "braces and bare number", "@article{k1, title={A {B} C}, year=1999}",
        "ARTICLE [k1] cite key=\"k1\", title={A {B} C}, year= 1999 " },
    { "field without slot", "@article{k2, abstract = \"x\"}",
        "ARTICLE [k2] cite key=\"k2\" + abstract = \"x\"" },
    { "upper-case field name", "@ARTICLE{k3, AUTHOR = {Knuth}}",
        "ARTICLE [k3] cite key=\"k3\", author={Knuth}" },
    { "concatenation kept whole", "@article{k4, month = jan # \"~1\"}",
        "ARTICLE [k4] cite key=\"k4\", month= jan # \"~1\" " },
    { "line breaks dropped, blanks shrunk", "@article{k5, title = {A\n   long  \n  title}}",
        "ARTICLE [k5] cite key=\"k5\", title={A long  title}" },
    { "line break between words of a value reads as a blank",
        "@article{k6, title = {two\r\nlines\nhere}, note = \"x\ny\", year = 19\n99}",
        "ARTICLE [k6] cite key=\"k6\", title={two lines here}, year= 1999 , note=\"x y\"" },
    { "comment and free text are no entries", "free text\n@comment{c, x = {y}}\nmore text\n@misc{m}\ntrailing",
        "MISC [m] cite key=\"m\"" },
    { "other entry types are no entries", "@online{o, title = {x}}@misc{m2}", "MISC [m2] cite key=\"m2\"" },
    { "caption from the title", "@book{title = {Only Title}}", "BOOK [Only Title] title={Only Title}" },
    { "caption without key and title", "@book{year = 2000}", "BOOK [?????] year= 2000 " },
    { "preamble", "@preamble{\"\\newcommand{\\x}{y}\"}", "PREAMBLE [Preamble] =\"\\newcommand{\\x}{y}\"" },
    { "preamble concatenation", "@PREAMBLE( \"a\" # \"b\" )", "PREAMBLE [Preamble] = \"a\" # \"b\" " },
    { "string", "@STRING{jgr = \"J. Geophys. Res.\"}", "STRING [jgr] jgr=\"J. Geophys. Res.\"" },
    { "type names ignore case", "@InProceedings{p1}\n@mIsC{p2}",
        "INPROCEEDINGS [p1] cite key=\"p1\"\nMISC [p2] cite key=\"p2\"" },
    { "empty input", "", "" },
    { "no entry at all", "just text, no entries {x}", "" },
    { "name with a comma is a cite key", "@article{k1, k2, title = {T}}",
        "ARTICLE [k2] cite key=\"k2\", title={T}" },
    { "empty braces are a value", "@article{k, note = {}}", "ARTICLE [k] cite key=\"k\"" },
    { "missing closing delimiter runs to the end", "@article{k, title = {abc",
        "ARTICLE [k] cite key=\"k\", title={abc}" },
    { "unclosed entry swallows the next one", "@misc{a, note = {x}\n@misc{b}",
        "MISC [a] cite key=\"a\", note= {x}misc{b} " },
    { "parentheses around the entry", "@book(k, title = \"a {\"} b\")",
        "BOOK [k] cite key=\"k\", title=\"a {\"} b\"" },
    { "value in parentheses", "@misc{k, note = (x (y) z)}", "MISC [k] cite key=\"k\", note=(x (y) z)" },
    { "at sign inside a value", "@misc{k, note = {mail@example.org}}",
        "MISC [k] cite key=\"k\", note={mail@example.org}" },
    { "junk before the opening", "@misc x y {k}", "MISC [k] cite key=\"k\"" },
    { "no blanks at all", "@misc{k,note={x},year=1}", "MISC [k] cite key=\"k\", year= 1 , note={x}" },
    // Only braces nest in a braced or quoted value, only parentheses in one
    // in parentheses, as BibTeX reads them.
    { "lone parenthesis in a braced value",
        "@article{a, mrnumber = {0376534 (51 \\#12709}, title = {T}}\n@book{b, title = {B}}",
        "ARTICLE [a] cite key=\"a\", title={T} + mrnumber = \"0376534 (51 \\#12709\"\nBOOK [b] cite key=\"b\", title={B}" },
    { "lone parenthesis in a quoted value", "@misc{k, note = \"x (y\", year = 1}\n@misc{m}",
        "MISC [k] cite key=\"k\", year= 1 , note=\"x (y\"\nMISC [m] cite key=\"m\"" },
    { "lone brace in a value in parentheses", "@misc{k, note = (a { b)}\n@misc{m}",
        "MISC [k] cite key=\"k\", note=(a { b)\nMISC [m] cite key=\"m\"" },
};

TEST(BibReader, ReadsEntriesAsWritten)
{
    // Every entry is described on one line, the lines are joined with "\n" and compared as one
    // string. An empty input must therefore give an empty string.
    for (const ReadCase &c : readCases)
        EXPECT_EQ(describeAll(readBytes(QByteArray(c.input))).join(u'\n'), QString::fromUtf8(c.entries))
            << c.name;
}

TEST(BibReader, SampleDatabase)
{
    // String macros stay as bare names (journal= jgr), wrapped abstract lines are joined with
    // blanks, and non-ASCII text comes through unchanged.
    EXPECT_EQ(describeAll(readBytes(fixture("sample.bib"))).join(u'\n'),
        QStringLiteral(
            "PREAMBLE [Preamble] =\"\\newcommand{\\noopsort}[1]{}\"\n"
            "STRING [jgr] jgr=\"J. Geophys. Res.\"\n"
            "STRING [pami] pami={IEEE Trans. Pattern Anal.}\n"
            "ARTICLE [knuth84] cite key=\"knuth84\", author=\"Donald E. Knuth\", "
            "title={The {\\TeX}book and {\"}quotes{\"}}, journal= jgr , year= 1984 , month= jan # \"~1\" "
            " + abstract = \"A long abstract that is wrapped without indentation and with indentation.\""
            " + url = \"https://example.org/texbook\"\n"
            "BOOK [lamport94] cite key=\"lamport94\", author={Leslie Lamport}, "
            "title=\"{\\LaTeX}: A Document Preparation System\", publisher={Addison-Wesley}, "
            "year={1994}, address= pami # { and Reading} , edition=\"Second\"\n"
            "INPROCEEDINGS [muller2001] cite key=\"muller2001\", "
            "author={J{\\\"o}rg M{\\\"u}ller and Zoë Ørsted}, title={Über Straßen}, "
            "booktitle={Proceedings of Things}, year= 2001 , pages=\"10--20\"\n"
            "MISC [aardvark] cite key=\"aardvark\", author={Ann Adams}, title={Aardvarks}, "
            "howpublished={Hand-written}, note={Sorted first by caption}\n"
            "UNPUBLISHED [Zeta] cite key=\"Zeta\", author={Zed}, title={Last in the sort}, note={Draft}\n"
            "UNPUBLISHED [alpha] cite key=\"alpha\", author={Ann}, title={Sorted before Zeta}, "
            "note={Draft}"));
}

// The reader's window over the input must not change a single token,
// wherever a chunk ends: inside a name, a value, a line break or a UTF-8
// character.
TEST(BibReader, ChunkBoundariesChangeNothing)
{
    // sample.bib holds nine entries, so the appended one makes ten.
    QByteArray bytes = fixture("sample.bib");
    bytes += "@misc{bad, note = {a\xC3\n\xA9"
             "b \xE2\x82}}"; // invalid UTF-8 around a line break
    const QList<TBibEntry> whole = readBytes(bytes);
    ASSERT_EQ(whole.size(), 10);
    // Replaced as if the whole file had been decoded first.
    EXPECT_EQ(describe(whole.last()),
        QStringLiteral("MISC [bad] cite key=\"bad\", note={")
            + QString::fromUtf8("a\xC3\n\xA9"
                                "b \xE2\x82}")
                  .replace(u'\n', u' '));
    // Chunk sizes from 1 byte upward put a boundary at every position of the input at least once.
    for (qsizetype chunk : { 1, 2, 3, 5, 7, 64, 300 }) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        // The third argument is the number of bytes read from the device at a time.
        TBibReader reader(&device, TBibEncoding::Utf8, chunk);
        QList<TBibEntry> chunked;
        TBibEntry entry;
        // Next fills entry and returns false once no entry is left.
        while (reader.Next(entry))
            chunked.append(entry);
        EXPECT_EQ(describeAll(chunked), describeAll(whole)) << "chunk " << chunk;
    }
}

TEST(BibReader, EntryRangeReadsTheSameEntryAgain)
{
    const QByteArray bytes = fixture("sample.bib");
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    // A 16-byte chunk is smaller than most entries, so the byte ranges below span several reads.
    TBibReader reader(&device, TBibEncoding::Utf8, 16);
    TBibEntry entry;
    int count = 0;
    while (reader.Next(entry)) {
        ++count;
        // entryBegin and entryEnd are byte offsets into the input for the entry just returned.
        const QByteArray range = bytes.mid(reader.entryBegin(), reader.entryEnd() - reader.entryBegin());
        EXPECT_TRUE(range.startsWith('@')) << range.constData();
        const QList<TBibEntry> again = readBytes(range);
        ASSERT_EQ(again.size(), 1) << range.constData();
        // Reading only that byte range must give an entry equal to the one read in context.
        EXPECT_EQ(again.first(), entry);
    }
    EXPECT_EQ(count, 9);
    // After the last entry the end offset reaches the end of the data.
    EXPECT_EQ(reader.entryEnd(), bytes.size());
}

TEST(BibReader, ProgressRisesToTheEnd)
{
    QByteArray bytes;
    for (int i = 0; i < 100; ++i)
        bytes += "@misc{key" + QByteArray::number(i) + ", note = {some text to make the entry longer}}\n";
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TBibReader reader(&device, TBibEncoding::Utf8, 1000);
    QList<int> shown;
    // The total size given here is what the percentages are measured against.
    reader.setProgress(bytes.size(), [&](int percent) { shown.append(percent); });
    TBibEntry entry;
    while (reader.Next(entry)) { }
    // Once per 300 bytes, not per token.
    EXPECT_GE(shown.size(), bytes.size() / 300 - 2);
    EXPECT_LE(shown.size(), bytes.size() / 300 + 2);
    // Percentages never go down.
    EXPECT_TRUE(std::is_sorted(shown.cbegin(), shown.cend()));
    EXPECT_GE(shown.last(), 95);
    EXPECT_LE(shown.last(), 100);
}

TEST(BibReader, ReadBibFileDetectsTheEncoding)
{
    QList<TBibEntry> entries;
    QString error;
    TBibEncoding encoding = TBibEncoding::Utf8;
    // The latin1 fixture must be recognised as Latin-1 and decoded without errors.
    ASSERT_TRUE(ReadBibFile(fixturePath("latin1.bib"), entries, &error, &encoding)) << qPrintable(error);
    EXPECT_EQ(encoding, TBibEncoding::Latin1);
    ASSERT_EQ(entries.size(), 1);
    // Index 3 is the value of the second pair, here the author with its accented letters decoded.
    EXPECT_EQ(entries[0].Record.Fields[3].Text, QStringLiteral("Müller, Jörg"));

    // Existing entries stay: reading also serves importing.
    ASSERT_TRUE(ReadBibFile(fixturePath("sample.bib"), entries, &error, &encoding)) << qPrintable(error);
    EXPECT_EQ(encoding, TBibEncoding::Utf8);
    // The one Latin-1 entry is kept and the sample's nine follow, giving ten.
    ASSERT_EQ(entries.size(), 10);
    // The earlier entry stays first: new entries go after the existing ones.
    EXPECT_EQ(entries[0].Caption, QStringLiteral("m1"));
    // Index 6 is the sample's sixth entry (muller2001), and Fields[5] is the value of its third
    // pair, the title.
    EXPECT_EQ(entries[6].Record.Fields[5].Text, QStringLiteral("Über Straßen"));
}

TEST(BibReader, UnreadableFileIsAnError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.bib"));
    // The list starts with one entry so the test can show that a failed read leaves it untouched.
    QList<TBibEntry> entries = readBytes("@misc{kept}");
    QString error;
    EXPECT_FALSE(ReadBibFile(path, entries, &error));
    // The message quotes the full path that could not be opened.
    EXPECT_EQ(error, QStringLiteral("Error opening file \"") + path + QStringLiteral("\"!"));
    EXPECT_EQ(entries.size(), 1);
}

} // namespace
