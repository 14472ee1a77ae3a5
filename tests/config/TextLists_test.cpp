/*
 * Checks the shortcut text format and the file helpers around it. ShortcutFile::parse reads [SCUT]
 * blocks of name, description and code lines up to [EOF]. format writes them back with CRLF line
 * ends and escapes, and insertionRow picks the row where a new name goes. TextListFile reads and
 * writes whole files and reports failure through a flag or an error text; lines splits a text into
 * its non-blank lines.
 */
#include "config/TextLists.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Shortcuts = QList<TextShortcut>;

struct ParseCase {
    const char *name;
    const char *text;
    // Shortcuts in file order, each as name, description and its code lines.
    Shortcuts expected;
};

void PrintTo(const ParseCase &c, std::ostream *out)
{
    *out << c.name;
}

class ShortcutFileParse : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ShortcutFileParse, readsTheBlocks)
{
    EXPECT_EQ(ShortcutFile::parse(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// CRLF and LF split lines alike. The line right after the description is a code line even when
// empty, and a block may end with no code at all. A backslash in front of a marker, or in front of
// an already escaped one, is dropped once.
INSTANTIATE_TEST_SUITE_P(Table, ShortcutFileParse,
    ::testing::Values(
        ParseCase { "CrLf", "[SCUT]\r\nfig\r\nA figure\r\n\\begin{figure}\r\n\\end{figure}\r\n[EOF]\r\n",
            { { "fig", "A figure", { "\\begin{figure}", "\\end{figure}" } } } },
        ParseCase { "Lf", "[SCUT]\nfig\nA figure\n\\begin{figure}\n[EOF]\n",
            { { "fig", "A figure", { "\\begin{figure}" } } } },
        ParseCase { "TwoBlocksEmptyCodeLineKept", "[SCUT]\r\na\r\n\r\n\r\nx\r\n[SCUT]\r\nb\r\nB\r\n[EOF]\r\n",
            { { "a", "", { "", "x" } }, { "b", "B", {} } } },
        // The code line on the last line of such a file is kept.
        ParseCase { "LastBlockWithoutEof", "[SCUT]\r\na\r\nA\r\nfirst\r\nlast",
            { { "a", "A", { "first", "last" } } } },
        ParseCase { "LastBlockWithoutEofEndingInLineEnd", "[SCUT]\na\nA\nlast\n", { { "a", "A", { "last" } } } },
        ParseCase { "LinesAfterEofIgnored", "[SCUT]\na\nA\n[EOF]\n[SCUT]\nb\nB\n", { { "a", "A", {} } } },
        ParseCase { "TextBeforeFirstBlockIgnored", "junk\n[SCUT]\na\nA\n[EOF]\n", { { "a", "A", {} } } },
        ParseCase { "EscapedMarkersReadAsCode", "[SCUT]\na\nA\n\\[SCUT]\n\\[EOF]\n\\\\[EOF]\n[EOF]\n",
            { { "a", "A", { "[SCUT]", "[EOF]", "\\[EOF]" } } } },
        ParseCase { "Empty", "", {} }),
    [](const auto &nameInfo) { return std::string(nameInfo.param.name); });

// What is written reads back the same, including what an older form could
// not store: a shortcut without description and code lines that read as
// the markers.
TEST(ShortcutFile, writesWithCrLfAndReadsBackTheSame)
{
    const Shortcuts shortcuts = {
        { "alpha", "", { "\\alpha" } },
        { "beta", "with code markers", { "[SCUT]", "[EOF]", "\\[SCUT]", "", "end" } },
        { "gamma", "no code", {} },
    };
    const QString text = ShortcutFile::format(shortcuts);
    // An empty description still takes its own line, so the code starts on the fourth line.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[SCUT]\r\nalpha\r\n\r\n\\alpha\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("[SCUT]\r\ngamma\r\nno code\r\n[EOF]\r\n")));
    // Every LF has a CR right before it.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));
    EXPECT_EQ(ShortcutFile::parse(text), shortcuts);
}

TEST(ShortcutFile, unnamedRowsAreNotWritten)
{
    // With no named rows, only the end marker is left.
    EXPECT_EQ(ShortcutFile::format({ { "", "desc", { "x" } } }), QStringLiteral("[EOF]\r\n"));
}

TEST(ShortcutFile, newNamesGoInByteOrder)
{
    Shortcuts list;
    // insertionRow gives the row where the name belongs among the names already listed, so
    // inserting there keeps the list sorted.
    for (const char *name : { "beta", "alpha", "gamma", "Beta", "alpha" })
        list.insert(ShortcutFile::insertionRow(list, QLatin1String(name)), { name, "", {} });
    QStringList names;
    for (const TextShortcut &shortcut : list)
        names.append(shortcut.name);
    // Byte order puts the capital B before any lowercase letter, and a repeated name lands next to
    // its twin.
    EXPECT_EQ(names, (QStringList { "Beta", "alpha", "alpha", "beta", "gamma" }));
}

TEST(TextListFile, writesThroughASaveFileAndReadsEitherEncoding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("sub/SCuts.txt"));
    QString error;
    // The sub folder does not exist yet, so a passing write also created it.
    ASSERT_TRUE(TextListFile::write(file, QStringLiteral("ä\r\n"), &error)) << error.toStdString();
    EXPECT_EQ(TextListFile::read(file).text, QStringLiteral("ä\r\n"));

    QFile latin1(dir.filePath(QStringLiteral("latin1.txt")));
    ASSERT_TRUE(latin1.open(QIODevice::WriteOnly));
    // A single byte that is not valid UTF-8; reading it gives the same text as the UTF-8 file
    // above.
    latin1.write("\xe4\r\n");
    latin1.close();
    EXPECT_EQ(TextListFile::read(latin1.fileName()).text, QStringLiteral("ä\r\n"));

    const TextListFile::Read missing = TextListFile::read(dir.filePath(QStringLiteral("none.txt")));
    // A missing file gives ok false together with a non-empty error text.
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
    // A folder where the file should be: the write fails and says why.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("taken"))));
    EXPECT_FALSE(TextListFile::write(dir.filePath(QStringLiteral("taken")), QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextListFile, linesDropBlankOnesWhateverTheLineEnd)
{
    // CRLF, a bare CR and a bare LF all end lines. The empty line and the line of two spaces are
    // both dropped.
    EXPECT_EQ(TextListFile::lines(u"\\part\r\n\r\n\\chapter\r\\section\n  \n"),
        (QStringList { "\\part", "\\chapter", "\\section" }));
}

} // namespace
