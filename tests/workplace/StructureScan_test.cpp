#include "workplace/StructureScan.h"

#include <QFile>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QStringList fourLevels { QStringLiteral("\\part"), QStringLiteral("\\chapter"), QStringLiteral("\\section"),
    QStringLiteral("\\subsection") };
const QString thesis = QStringLiteral("/doc/thesis.tex");

// Every entry but the root as "caption L<level> @<position> ^<parent>";
// included files show their path after "file:".
QStringList render(const QList<StructureEntry> &entries)
{
    QStringList lines;
    for (const StructureEntry &e : entries) {
        if (e.kind == StructureEntry::Kind::Root)
            continue;
        const QString name = e.kind == StructureEntry::Kind::File ? QStringLiteral("file:") + e.includeFile
                                                                  : e.caption;
        lines << QStringLiteral("%1 L%2 @%3 ^%4").arg(name).arg(e.level).arg(e.position).arg(e.parent);
    }
    return lines;
}

QStringList outline(const QString &text, const QStringList &commands = fourLevels,
    const QString &document = thesis)
{
    return render(ScanStructure(text, commands, document, QString()));
}

struct OutlineCase {
    const char *name;
    const char16_t *text;
    QStringList expected;
    QString document = thesis;
};

void PrintTo(const OutlineCase &c, std::ostream *out)
{
    *out << c.name;
}

std::string caseName(const ::testing::TestParamInfo<OutlineCase> &row)
{
    return row.param.name;
}

class Outline : public ::testing::TestWithParam<OutlineCase> { };

TEST_P(Outline, GivesEntriesInTextOrder)
{
    const OutlineCase &c = GetParam();
    EXPECT_EQ(outline(QString::fromUtf16(c.text), fourLevels, c.document), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, Outline,
    ::testing::Values(
        OutlineCase { "Hierarchy",
            u"\\chapter{A} \\section{B} \\subsection{C} \\section{D} \\chapter{E}",
            { "A L1 @0 ^0", "B L2 @12 ^1", "C L3 @24 ^2", "D L2 @39 ^1", "E L1 @51 ^0" } },
        OutlineCase { "ClimbToEqualLevelTakesItsParent", u"\\section{A}\\subsection{B}\\section{C}",
            { "A L2 @0 ^0", "B L3 @11 ^1", "C L2 @25 ^0" } },
        OutlineCase { "ClimbStopsAboveSkippedLevel", u"\\chapter{A}\\subsection{B}\\section{C}",
            { "A L1 @0 ^0", "B L3 @11 ^1", "C L2 @25 ^1" } },
        OutlineCase { "OuterAfterDeeperGoesToRoot", u"\\section{A}\\chapter{B}\\section{C}",
            { "A L2 @0 ^0", "B L1 @11 ^0", "C L2 @22 ^2" } },
        OutlineCase { "Starred", u"\\section*{Intro}", { "Intro L2 @0 ^0" } },
        OutlineCase { "InnerBracesAndMarkupKept", u"\\section{The {\\em best} way}",
            { "The {\\em best} way L2 @0 ^0" } },
        OutlineCase { "BlankDelimitedUpToNextBlank", u"\\section Intro text", { "Intro L2 @0 ^0" } },
        OutlineCase { "UnclosedBraceRunsToEnd", u"\\section{abc", { "abc L2 @0 ^0" } },
        OutlineCase { "NoArgumentNoEntry",
            u"\\includegraphics{fig.eps} \\inputencoding{utf8} \\section{} \\section[a]b "
            u"\\input\n{x} \\section  \n \\section",
            {} },
        // As in the editor: a line break of any kind is one character, a
        // character outside the BMP two.
        OutlineCase { "LineBreaksCountOnce",
            u"\r\n\\section{A}\r\n\U0001F600\\section{B}\r\\section{C}",
            { "A L2 @1 ^0", "B L2 @15 ^0", "C L2 @27 ^0" } }),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    IncludedFiles, Outline,
    ::testing::Values(
        OutlineCase { "BareNameInDocumentFolder", u"\\input chapter1 more",
            { "file:/doc/chapter1.tex L0 @0 ^0" } },
        OutlineCase { "RelativePathUnchanged", u"\\include{parts/one}", { "file:parts/one.tex L0 @0 ^0" } },
        OutlineCase { "ExtensionKept", u"\\input{ch.2}", { "file:/doc/ch.2 L0 @0 ^0" } },
        OutlineCase { "DotInFolderIsNoExtension", u"\\input{../ch}", { "file:../ch.tex L0 @0 ^0" } },
        OutlineCase { "DotInDocumentFolderIsNoExtension", u"\\input{ch}", { "file:/v1.2/ch.tex L0 @0 ^0" },
            QStringLiteral("/v1.2/thesis.tex") },
        OutlineCase { "DocumentWithoutFolder", u"\\input{ch}", { "file:ch.tex L0 @0 ^0" },
            QStringLiteral("thesis.tex") },
        OutlineCase { "DeeperSectionAfterIncludeGoesBelowItsSection", u"\\chapter{A}\\input{x}\\subsection{B}",
            { "A L1 @0 ^0", "file:/doc/x.tex L2 @11 ^1", "B L3 @20 ^1" } },
        OutlineCase { "EqualSectionAfterIncludeKeepsItsParent",
            u"\\section{A}\\input{x}\\input{y}\\subsection{B}",
            { "A L2 @0 ^0", "file:/doc/x.tex L3 @11 ^1", "file:/doc/y.tex L3 @20 ^1",
                "B L3 @29 ^1" } },
        OutlineCase { "IncludesAtTopLevel", u"\\input{x}\\part{P}\\input{y}\\section{S}",
            { "file:/doc/x.tex L0 @0 ^0", "P L0 @9 ^0", "file:/doc/y.tex L1 @17 ^2",
                "S L2 @26 ^2" } }),
    caseName);

// Feeds text to a scanner in pieces of pieceSize characters.
QList<StructureEntry> scanInPieces(QStringView text, qsizetype pieceSize)
{
    StructureScanner scanner(fourLevels, thesis, QString());
    for (qsizetype at = 0; at < text.size(); at += pieceSize)
        scanner.addText(text.sliced(at, std::min(pieceSize, text.size() - at)));
    scanner.finish();
    return scanner.takeEntries();
}

// How TeX reads what follows a command: an optional argument, blanks, a
// bare argument, and a "%" that comments out the rest of its line.
class ArgumentsAndComments : public ::testing::TestWithParam<OutlineCase> { };

TEST_P(ArgumentsAndComments, ReadAsTexReadsThemWholeAndInPieces)
{
    const OutlineCase &c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(outline(text), c.expected);
    // Line breaks after the text let the scanner go through all of it before
    // the end, so small pieces end inside comment lines and backslash runs.
    const QString padded = text + QString(2 * StructureScanner::WindowLength + 8, u'\n');
    for (const qsizetype pieceSize : { 1, 2, 3, 5 })
        EXPECT_EQ(render(scanInPieces(padded, pieceSize)), c.expected) << "pieces of " << pieceSize;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ArgumentsAndComments,
    ::testing::Values(
        OutlineCase { "OptionalArgumentSteppedOver", u"\\section[Short]{Long} \\section*[a]{b}",
            { "Long L2 @0 ^0", "b L2 @22 ^0" } },
        OutlineCase { "BlanksAroundOptionalArgumentSteppedOver", u"\\chapter [Short] {Long}", { "Long L1 @0 ^0" } },
        OutlineCase { "BracketInBracesStaysInOptionalArgument", u"\\section[{a]b}]{Long}",
            { "Long L2 @0 ^0" } },
        // It runs on over the line break; the command inside still counts.
        OutlineCase { "UnclosedOptionalArgumentNoEntry", u"\\section[Short\n\\section{B}", { "B L2 @15 ^0" } },
        OutlineCase { "BlanksBeforeBraceSteppedOver",
            u"\\subsection {Dokumendiklassid}\\label{sec:klassid} \\input  {ch1} \\section[a] {b}",
            { "Dokumendiklassid L3 @0 ^0", "file:/doc/ch1.tex L4 @50 ^1", "b L2 @64 ^0" } },
        OutlineCase { "BareArgumentEndsAtLineBreak", u"\\input ch2\n\\input ch3\r\nx \\section A\rB",
            { "file:/doc/ch2.tex L0 @0 ^0", "file:/doc/ch3.tex L0 @11 ^0", "A L2 @24 ^0" } },
        OutlineCase { "SeveralBlanksBeforeBareArgument", u"\\input   ch2 more \\section[a]  b c",
            { "file:/doc/ch2.tex L0 @0 ^0", "b L2 @18 ^0" } },
        OutlineCase { "CommentedOutCommandsNothing",
            u"% \\section{Old}\n%\\input{review}\r\ntext % more \\chapter{x}\r\\section{New}",
            { "New L2 @56 ^0" } },
        OutlineCase { "EscapedPercentNoComment", u"50\\% \\section{Real} \\\\\\% \\section{Too}",
            { "Real L2 @5 ^0", "Too L2 @25 ^0" } },
        OutlineCase { "EscapedBackslashBeforePercentComments", u"x\\\\% \\section{A}\n\\\\\\\\%\\section{B}", {} },
        // The comment state follows the text the scanner reads as an argument.
        OutlineCase { "PercentInArgumentCommentsRestOfLine", u"\\section{50%} \\section{x}\n\\section{y}",
            { "50% L2 @0 ^0", "y L2 @26 ^0" } }),
    caseName);

TEST(StructureScan, WindowOf255CharactersCutsLongArguments)
{
    // "\section{" takes 9 of the 255 characters.
    EXPECT_EQ(outline(QStringLiteral("\\section{") + QString(300, u'x') + u'}'),
        QStringList { QString(246, u'x') + QStringLiteral(" L2 @0 ^0") });
    // CR LF is one character in the window too.
    QString crlf;
    for (int i = 0; i < 200; ++i)
        crlf += QStringLiteral("a\r\n");
    const QStringList cutCrlf = outline(QStringLiteral("\\section{") + crlf + u'}');
    ASSERT_EQ(cutCrlf.size(), 1);
    EXPECT_TRUE(cutCrlf[0].startsWith(crlf.left(123 * 3) + QStringLiteral(" L2"))) << cutCrlf[0].toStdString();
    // A surrogate pair is two, and is never cut in half: after "x" only 244
    // of the 245 units left hold whole pairs.
    QString wide;
    for (int i = 0; i < 300; ++i)
        wide += QStringView(u"\U0001F600");
    EXPECT_EQ(outline(QStringLiteral("\\section{x") + wide + u'}'),
        QStringList { u'x' + wide.left(244) + QStringLiteral(" L2 @0 ^0") });
    // An optional argument takes from the same window: one that ends in it
    // leaves the rest for the argument, one that does not gives nothing.
    EXPECT_EQ(outline(QStringLiteral("\\section[") + QString(241, u'x') + QStringLiteral("]{Long}")),
        QStringList { QStringLiteral("Lon L2 @0 ^0") });
    EXPECT_EQ(outline(QStringLiteral("\\section[") + QString(246, u'x') + QStringLiteral("]{Long}")),
        QStringList {});
}

TEST(StructureScan, LevelIsTheCommandsLineInTheList)
{
    // An empty line keeps its place in the numbering and is never matched.
    EXPECT_EQ(outline(QStringLiteral("\\section{A}\\chapter{B}"),
                  { QStringLiteral("\\chapter"), QString(), QStringLiteral("\\section") }),
        (QStringList { "A L2 @0 ^0", "B L0 @11 ^0" }));
    // The first of two equal lines gives the level.
    EXPECT_EQ(outline(QStringLiteral("\\section{A}"), { QStringLiteral("\\section"), QStringLiteral("\\section") }),
        QStringList { "A L0 @0 ^0" });
    // A listed \input is a section like the others.
    EXPECT_EQ(outline(QStringLiteral("\\input{x}"), { QStringLiteral("\\chapter"), QStringLiteral("\\input") }),
        QStringList { "x L1 @0 ^0" });
}

TEST(StructureScan, RootAndIncludedFilesCarryTheMainFile)
{
    const QList<StructureEntry> withMain = ScanStructure(u"\\input{a}", fourLevels, thesis,
        QStringLiteral("/doc/main.tex"));
    ASSERT_EQ(withMain.size(), 2);
    const StructureEntry &root = withMain[0];
    EXPECT_EQ(root.kind, StructureEntry::Kind::Root);
    EXPECT_EQ(root.caption, QStringLiteral("thesis.tex"));
    EXPECT_EQ(root.level, -1);
    EXPECT_EQ(root.position, 1);
    EXPECT_EQ(root.parent, -1);
    EXPECT_EQ(root.mainFile, QStringLiteral("/doc/main.tex"));
    EXPECT_EQ(withMain[1].caption, QStringLiteral("a.tex"));
    EXPECT_EQ(withMain[1].mainFile, QStringLiteral("/doc/main.tex"));

    // Without a main file the document stands for it.
    const QList<StructureEntry> alone = ScanStructure(u"\\input{a}", fourLevels, thesis, QString());
    EXPECT_EQ(alone[0].mainFile, thesis);
    EXPECT_EQ(alone[1].mainFile, thesis);
}

TEST(StructureScan, EmptyCommandListScansNothing)
{
    int calls = 0;
    StructureScanOptions options;
    options.onEntry = [&](const StructureEntry &) { ++calls; };
    EXPECT_TRUE(ScanStructure(u"\\input{a}\\section{B}", {}, thesis, QString(), options).isEmpty());
    EXPECT_EQ(calls, 0);
}

TEST(StructureScan, AbortStopsAtTheNextMatch)
{
    std::atomic_bool abort = false;
    QList<StructureEntry> seen;
    StructureScanOptions options;
    options.abort = &abort;
    options.onEntry = [&](const StructureEntry &e) {
        seen.append(e);
        if (seen.size() == 2)
            abort = true;
    };
    StructureScanner scanner(fourLevels, thesis, QString(), options);
    scanner.addText(u"\\chapter{A}\\section{B}");
    scanner.finish(u"\\section{C}");
    EXPECT_TRUE(scanner.aborted());
    EXPECT_EQ(render(scanner.entries()), QStringList { "A L1 @0 ^0" });
    EXPECT_EQ(seen, scanner.entries()); // reported as made, in order
}

QString fixture(const char *name)
{
    QFile file(QStringLiteral(TAVREL_SOURCE_DIR "/tests/data/workplace/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

TEST(StructureScan, PiecesOfAnySizeGiveTheWholeTextsOutline)
{
    // A document with CR LF line ends, characters outside the BMP and long
    // arguments, so pieces split pairs, commands and windows.
    QString text = fixture("thesis.tex");
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("\r\n\U0001F600 \\section{%1 %2}\\input{ch%1}").arg(i).arg(QString(i * 13, u'w'));
    const QList<StructureEntry> whole = ScanStructure(text, fourLevels, thesis, QString());
    ASSERT_GT(whole.size(), 80);
    for (const qsizetype pieceSize : { 1, 2, 3, 7, 255, 511, 512, 513, 4096 })
        EXPECT_EQ(render(scanInPieces(text, pieceSize)), render(whole)) << "pieces of " << pieceSize;
}

TEST(StructureScan, SplitCommandListLines)
{
    EXPECT_EQ(SplitStructureCommands(u"\\part\r\n\\chapter\r\n"), (QStringList { "\\part", "\\chapter" }));
    EXPECT_EQ(SplitStructureCommands(u"a\nb"), (QStringList { "a", "b" }));
    EXPECT_EQ(SplitStructureCommands(u"a\r\rb\r"), (QStringList { "a", "", "b" }));
    EXPECT_EQ(SplitStructureCommands(u"\r\n"), QStringList { QString() });
    EXPECT_TRUE(SplitStructureCommands(u"").isEmpty());
}

} // namespace
