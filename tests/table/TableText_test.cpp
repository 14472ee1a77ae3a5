/*
 * Tests the LaTeX text written for a table model and the reader that turns such text back into a
 * model. GenerateTable returns the text with CRLF line ends and a complete flag. The helpers split
 * that text, so a test can check one line by its index. ReadTableBack parses text into an optional
 * model, and it gives nullopt for text that does not fit the written layout. The write options
 * carry the decimal separator plus cancel and progress callbacks, and the cancel callback is
 * polled before each cell.
 */
#include "table/TableText.h"

#include "QtPrinters.h"
#include "TableTestSupport.h"
#include "platform/EscState.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString crlf = QStringLiteral("\r\n");

QString generated(const TTableModel &model)
{
    const TTableText result = GenerateTable(model);
    // With default options nothing can cancel, so the text must be complete.
    EXPECT_TRUE(result.complete);
    return result.text;
}

QStringList generatedLines(const TTableModel &model)
{
    // Splitting on CRLF gives the indices the tests use: 2 is the tabular specification, 4 the
    // rule above row 1 and 5 the first cell.
    return generated(model).split(crlf);
}

// The golden pairs: a model and the exact text written for it.
TEST(TableText, goldenModelsAreWrittenExactlyAndReadBackWhole)
{
    for (const QString &name : { QStringLiteral("new2x2"), QStringLiteral("mixed") }) {
        SCOPED_TRACE(name.toStdString());
        const TTableModel model = tableModelFixture(name + QStringLiteral(".json"));
        const QString golden = QString::fromUtf8(readTableFixture(name + QStringLiteral(".tex")));
        // The text must match byte for byte, and the same text must parse back to an equal model.
        EXPECT_EQ(generated(model), golden);
        EXPECT_EQ(ReadTableBack(golden), model);
    }
}

TEST(TableText, newTableHasEveryLineAndCentredBottomCells)
{
    TTableModel model = SetUpNewTable(2, 2);
    model.cell(0, 0).text = QStringLiteral("x");
    const QStringList lines = generatedLines(model);
    EXPECT_EQ(lines.at(2), QStringLiteral("\\begin{tabular}{|l|l|}"));
    // With every line on, each rule line runs over all columns, 1-2: above row 1, above row 2 and
    // below the last row.
    EXPECT_EQ(lines.at(4), QStringLiteral("\\cline{1-2}"));
    EXPECT_EQ(lines.at(9), QStringLiteral("\\cline{1-2}"));
    EXPECT_EQ(lines.at(13), QStringLiteral("\\cline{1-2}"));
    // A new cell has width and height 0 and is centred at the bottom. The \vfil before the inner
    // box pushes it down, \hfil on both sides centres x, and a cell that is not the last in its
    // row ends with " & ".
    EXPECT_EQ(lines.at(5),
        QStringLiteral("\\vbox to0.00ex{\\vspace{1pt}\\vfil\\hbox to0.00ex{\\hfil x\\hfil}} & "));
}

// Which lines of the model the column specification and the rule lines show.
TEST(TableText, linesBecomeColumnBarsAndClineRuns)
{
    const struct {
        const char *name;
        std::function<void(TTableModel &)> change; // on a new 3 x 2 table
        int line; // 2: spec, 4: rule above row 1, 10: row 2, 15: bottom
        QString expected;
    } cases[] = {
        { "top of column 2 off in row 1", [](TTableModel &m) { m.cell(1, 0).top = false; }, 4,
            QStringLiteral("\\cline{1-1}\\cline{3-3}") },
        { "left of column 2 off",
            [](TTableModel &m) {
                // Both sides of the edge between columns 1 and 2 are cleared in every row, which
                // takes the bar out of the specification.
                for (int r = 0; r < 2; ++r)
                    m.cell(1, r).left = m.cell(0, r).right = false;
            },
            2, QStringLiteral("\\begin{tabular}{|ll|l|}") },
        { "only row 1 decides the bars",
            [](TTableModel &m) { m.cell(0, 1).left = m.cell(2, 1).right = false; }, 2,
            QStringLiteral("\\begin{tabular}{|l|l|l|}") },
        { "outer bars off",
            [](TTableModel &m) {
                m.cell(0, 0).left = false;
                m.cell(2, 0).right = false;
            },
            2, QStringLiteral("\\begin{tabular}{l|l|l}") },
        { "no top lines in row 2 give an empty rule line",
            [](TTableModel &m) {
                // The rule line above row 2 stays as an empty line, so the later line numbers do
                // not move.
                for (int c = 0; c < 3; ++c)
                    m.cell(c, 1).top = false;
            },
            10, QString() },
        { "a run at the end of row 2", [](TTableModel &m) { m.cell(0, 1).top = false; }, 10,
            QStringLiteral("\\cline{2-3}") },
        { "bottom of the last row", [](TTableModel &m) { m.cell(0, 1).bottom = false; }, 15,
            QStringLiteral("\\cline{2-3}") },
        { "bottoms of other rows are not written", [](TTableModel &m) { m.cell(1, 0).bottom = false; }, 10,
            QStringLiteral("\\cline{1-3}") },
    };
    // Each case starts from a new table, so only its own change differs. QStringList::value
    // returns an empty string past the end, so a missing line fails as a mismatch instead of
    // crashing.
    for (const auto &c : cases) {
        TTableModel model = SetUpNewTable(3, 2);
        c.change(model);
        EXPECT_EQ(generatedLines(model).value(c.line), c.expected) << c.name;
    }
}

// Every alignment pair as a cell line, and read back to the same pair.
TEST(TableText, alignmentsBecomeFillsAroundTheInnerBox)
{
    // In each line, \vbox to<height>ex holds a 1pt strut and the vertical fill: Top puts \vfil
    // after the inner box, Middle on both sides and Bottom before it. Inside \hbox to<width>ex,
    // Left puts \hfil after the text, Right before it and Centre on both sides. The single cell is
    // last in its row, so it ends with \\.
    const struct {
        THAlign h;
        TVAlign v;
        QString line;
    } cases[] = {
        { THAlign::Left, TVAlign::Top,
            QStringLiteral("\\vbox to2.00ex{\\vspace{1pt}\\hbox to3.00ex{T\\hfil}\\vfil} \\\\") },
        { THAlign::Centre, TVAlign::Top,
            QStringLiteral("\\vbox to2.00ex{\\vspace{1pt}\\hbox to3.00ex{\\hfil T\\hfil}\\vfil} \\\\") },
        { THAlign::Right, TVAlign::Top,
            QStringLiteral("\\vbox to2.00ex{\\vspace{1pt}\\hbox to3.00ex{\\hfil T}\\vfil} \\\\") },
        { THAlign::Left, TVAlign::Middle,
            QStringLiteral("\\vbox to2.00ex{\\vspace{1pt}\\vfil\\hbox to3.00ex{T\\hfil}\\vfil} \\\\") },
        { THAlign::Centre, TVAlign::Middle,
            QStringLiteral(
                "\\vbox to2.00ex{\\vspace{1pt}\\vfil\\hbox to3.00ex{\\hfil T\\hfil}\\vfil} \\\\") },
        { THAlign::Right, TVAlign::Middle,
            QStringLiteral("\\vbox to2.00ex{\\vspace{1pt}\\vfil\\hbox to3.00ex{\\hfil T}\\vfil} \\\\") },
        { THAlign::Left, TVAlign::Bottom,
            QStringLiteral("\\vbox to2.00ex{\\vspace{1pt}\\vfil\\hbox to3.00ex{T\\hfil}} \\\\") },
        { THAlign::Centre, TVAlign::Bottom,
            QStringLiteral("\\vbox to2.00ex{\\vspace{1pt}\\vfil\\hbox to3.00ex{\\hfil T\\hfil}} \\\\") },
        { THAlign::Right, TVAlign::Bottom,
            QStringLiteral("\\vbox to2.00ex{\\vspace{1pt}\\vfil\\hbox to3.00ex{\\hfil T}} \\\\") },
    };
    for (const auto &c : cases) {
        TTableModel model = SetUpNewTable(1, 1);
        // Width 3 and height 2 are written as to3.00ex and to2.00ex.
        model.setWidthEx(0, 3);
        model.setHeightEx(0, 2);
        // All four lines stay on, so only the alignments vary between cases.
        model.cell(0, 0) = { QStringLiteral("T"), true, true, true, true, c.h, c.v };
        const QString text = generated(model);
        EXPECT_EQ(text.split(crlf).value(5), c.line);
        EXPECT_EQ(ReadTableBack(text), model) << c.line.toStdString();
    }
}

TEST(TableText, sizesHaveTwoDecimalsWithTheChosenSeparator)
{
    TTableModel model = SetUpNewTable(1, 1);
    model.setHeightEx(0, 2.004);
    model.setWidthEx(0, 12.346);
    const struct {
        QChar separator;
        QString start;
    } cases[] = {
        { QLatin1Char('.'), QStringLiteral("\\vbox to2.00ex{\\vspace{1pt}\\vfil\\hbox to12.35ex{") },
        { QLatin1Char(','), QStringLiteral("\\vbox to2,00ex{\\vspace{1pt}\\vfil\\hbox to12,35ex{") },
        { QChar(0x066B),
            QStringLiteral(
                "\\vbox to2.00ex{\\vspace{1pt}\\vfil\\hbox to12.35ex{") }, // TeX knows only . and ,
    };
    // Two decimals turn 2.004 into 2.00 and 12.346 into 12.35, so the text reads back as these
    // rounded sizes rather than the sizes that were set.
    TTableModel rounded = model;
    rounded.setHeightEx(0, 2.0);
    rounded.setWidthEx(0, 12.35);
    for (const auto &c : cases) {
        TTableWriteOptions options;
        options.decimalSeparator = c.separator;
        const QString text = GenerateTable(model, options).text;
        EXPECT_TRUE(text.split(crlf).value(5).startsWith(c.start)) << text.toStdString();
        // Read-back accepts both '.' and ',', so all three texts give the same rounded model.
        EXPECT_EQ(ReadTableBack(text), rounded);
    }
}

// The grid's pixel sizes go through the two-decimal text and come back as
// the same pixels, for fonts of several sizes.
TEST(TableText, gridSizesSurviveTheText)
{
    // Two decimals must be precise enough that, for each of these font measures, every pixel count
    // from 1 to 600 converts to ex and back to the same whole pixel.
    const struct {
        double xWidth, xHeight;
    } fonts[] = { { 6, 13 }, { 7, 16 }, { 9.5, 21 } };
    for (const auto &font : fonts) {
        for (int pixels = 1; pixels <= 600; ++pixels) {
            TTableModel model = SetUpNewTable(1, 1);
            model.setWidthEx(0, TableWidthEx(pixels, font.xWidth));
            model.setHeightEx(0, TableHeightEx(pixels, font.xHeight));
            const std::optional<TTableModel> back = ReadTableBack(generated(model));
            // ASSERT ends the test at the first unreadable text, instead of reporting the same
            // failure for every later count.
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(TableWidthPixels(back->widthEx(0), font.xWidth), pixels) << font.xWidth;
            EXPECT_EQ(TableHeightPixels(back->heightEx(0), font.xHeight), pixels) << font.xHeight;
        }
    }
}

// The lines a text cannot carry come back as the text shows them: bars hold
// for every row, and a rule is the top of one row and the bottom of the
// row above.
TEST(TableText, readBackKeepsNeighbouringLinesEqual)
{
    TTableModel model = SetUpNewTable(2, 3);
    model.cell(0, 1).left = false; // row 2 only: the bar of row 1 wins
    model.cell(1, 2).right = false;
    model.cell(1, 1).top = false; // without the bottom of the cell above
    model.cell(0, 0).bottom = false; // without the top of the cell below

    // Only the top of (1,1) and the bottom of (1,0) stay off. The side lines in rows 2 and 3 are
    // not shown by the text. The rule above row 2 comes from row 2's tops, so it drops column 2
    // for both cells that share that edge. The lone bottom of (0,0) is not written, so it comes
    // back on.
    TTableModel expected = SetUpNewTable(2, 3);
    expected.cell(1, 1).top = expected.cell(1, 0).bottom = false;
    EXPECT_EQ(ReadTableBack(generated(model)), expected);
}

QString replaced(QString text, const char *before, const char *after)
{
    // The replacement goes through fromUtf8, so it may hold characters that are not ASCII.
    return text.replace(QLatin1String(before), QString::fromUtf8(after));
}

QString withLines(const QString &text, const std::function<void(QStringList &)> &change)
{
    // The text is edited as a list of lines and joined again with CRLF, so an inserted or removed
    // line shifts every line after it.
    QStringList lines = text.split(crlf);
    change(lines);
    return lines.join(crlf);
}

TEST(TableText, readBackAcceptsWhatEditorsDoToTheText)
{
    const QString golden = QString::fromUtf8(readTableFixture(QStringLiteral("mixed.tex")));
    const TTableModel model = tableModelFixture(QStringLiteral("mixed.json"));
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        { "LF line ends", replaced(golden, "\r\n", "\n") },
        { "CR line ends", replaced(golden, "\r\n", "\r") },
        { "a line break after \\end{table}", golden + crlf },
        { "decimal commas", replaced(replaced(golden, "2.50ex", "2,50ex"), "12.25ex", "12,25ex") },
        { "trailing blanks removed", replaced(golden, " & \r\n", " &\r\n") },
        { "other letters in the column specification", replaced(golden, "{|ll|l|}", "{|cr|p|}") },
        { "a changed table line", replaced(golden, "\\begin{table}\\centering", "\\begin{table}[h]") },
        { "text after \\end{tabular}", replaced(golden, "\\end{tabular}", "\\end{tabular} % done") },
    };
    // Each case makes one edit to the golden text, and all must read back to the fixture's own
    // model, e.g. 12,25ex still gives a width of 12.25.
    for (const auto &c : cases)
        EXPECT_EQ(ReadTableBack(c.text), model) << c.name;
}

TEST(TableText, readBackRefusesTextThatDoesNotFit)
{
    const QString golden = QString::fromUtf8(readTableFixture(QStringLiteral("mixed.tex")));
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        { "empty", QString() },
        { "no comment line", withLines(golden, [](QStringList &l) { l.removeFirst(); }) },
        { "an empty line before the table", crlf + golden },
        { "no column count", replaced(golden, "XP: 3 Columns", "XP: Columns") },
        { "no row count", replaced(golden, "x 3 Rows", "x Rows") },
        { "no columns", replaced(golden, "XP: 3 Columns", "XP: 0 Columns") },
        { "more rows than the grid holds", replaced(golden, "x 3 Rows", "x 101 Rows") },
        { "a huge count", replaced(golden, "XP: 3 Columns", "XP: 99999999999999999999 Columns") },
        { "more rows than written", replaced(golden, "x 3 Rows", "x 4 Rows") },
        { "fewer columns than written", replaced(golden, "XP: 3 Columns", "XP: 2 Columns") },
        { "no tabular line", replaced(golden, "\\begin{tabular}{", "\\begin{tab}{") },
        { "fewer letters than columns", replaced(golden, "{|ll|l|}", "{|ll|}") },
        { "more letters than columns", replaced(golden, "{|ll|l|}", "{|ll|l|l}") },
        { "a column with a width", replaced(golden, "{|ll|l|}", "{|ll|p{3cm}|}") },
        { "an open column specification", replaced(golden, "{|ll|l|}", "{|ll|l|") },
        { "a wrong row number", replaced(golden, "%Row: 2", "%Row: 3") },
        { "a missing row label", replaced(golden, "%Row: 2\r\n", "\r\n") },
        { "an \\hline", replaced(golden, "\\cline{1-3}", "\\hline") },
        { "a rule from column 0", replaced(golden, "\\cline{1-3}", "\\cline{0-3}") },
        { "a rule past the last column", replaced(golden, "\\cline{1-3}", "\\cline{1-4}") },
        { "a backward rule", replaced(golden, "\\cline{2-3}", "\\cline{3-2}") },
        { "a cell line without \\vbox",
            replaced(golden, "\\vbox to1.88ex{\\vspace{1pt}\\vfil\\hbox to8.50ex", "\\hbox to8.50ex") },
        { "a size without digits", replaced(golden, "\\vbox to2.50ex", "\\vbox toex") },
        { "a size with two separators", replaced(golden, "\\vbox to2.50ex", "\\vbox to2.5.0ex") },
        { "a size in pt", replaced(golden, "\\hbox to8.50ex", "\\hbox to8.50pt") },
        { "a missing strut",
            replaced(golden, "{\\vspace{1pt}\\hbox to8.50ex{Name", "{\\hbox to8.50ex{Name") },
        { "an unbalanced brace in a cell", replaced(golden, "{Name\\hfil}", "{Na{me\\hfil}") },
        { "a cell without its closing brace", replaced(golden, "{left\\hfil}}", "{left\\hfil}") },
        { "text after a cell", replaced(golden, "{\\hfil end}} \\\\", "{\\hfil end}}x \\\\") },
        { "a missing &", replaced(golden, "{left\\hfil}} & ", "{left\\hfil}}") },
        { "a last cell with &", replaced(golden, "{\\hfil end}} \\\\", "{\\hfil end}} & ") },
        { "a cell too many", withLines(golden, [](QStringList &l) { l.insert(7, l.at(6)); }) },
        { "a row without its empty line", withLines(golden, [](QStringList &l) { l.removeAt(8); }) },
        { "no bottom rule line", withLines(golden, [](QStringList &l) { l.removeAt(21); }) },
        { "no \\end{tabular}", withLines(golden, [](QStringList &l) { l.removeAt(22); }) },
        { "cut in the last row", golden.left(golden.indexOf(QLatin1String("left\\hfil"))) },
    };
    // Any of these edits must yield nullopt rather than a model built from part of the text.
    for (const auto &c : cases)
        EXPECT_EQ(ReadTableBack(c.text), std::nullopt) << c.name;
}

// Cancelling before cell n leaves the text of cells 1 ... n-1, cut at a
// cell boundary; progress counts the cells written.
TEST(TableText, cancelStopsAtACellBoundary)
{
    TTableModel model = SetUpNewTable(3, 2);
    const QString whole = generated(model);
    for (int allowed = 0; allowed <= 6; ++allowed) {
        int polls = 0;
        QList<int> progress;
        TTableWriteOptions options;
        // A 3 x 2 table has six cells, so total is 6, and the callback returns false for its first
        // allowed polls. With allowed 2, the third poll, before cell 3, cancels: polls is 3, two
        // cells are written, progress is [1, 2] and the text ends in CRLF just before the next
        // \vbox. With allowed 6, all six polls pass and the text runs to \end{table}.
        options.cancelled = [&] { return ++polls > allowed; };
        options.progress = [&](int done, int total) {
            EXPECT_EQ(total, 6);
            progress.append(done);
        };
        const TTableText result = GenerateTable(model, options);
        EXPECT_EQ(result.complete, allowed == 6);
        EXPECT_EQ(polls, allowed == 6 ? 6 : allowed + 1);
        EXPECT_TRUE(whole.startsWith(result.text));
        EXPECT_TRUE(result.text.endsWith(allowed == 6 ? QStringLiteral("\\end{table}") : crlf));
        EXPECT_EQ(result.text.count(QLatin1String("\\vbox to")), allowed);
        // Progress comes once per written cell, so its count and last value both equal the cells
        // written.
        EXPECT_EQ(progress.size(), allowed);
        if (!progress.isEmpty()) {
            EXPECT_EQ(progress.last(), allowed);
        }
        if (allowed < 6) { // the next thing would have been a cell
            EXPECT_TRUE(whole.mid(result.text.size()).startsWith(QLatin1String("\\vbox to")));
        }
    }
}

TEST(TableText, escBeforeTheCommandDoesNotCancel)
{
    const TTableModel model = SetUpNewTable(2, 2);
    TTableWriteOptions options;
    SetEscPressed();
    // The check is made after Esc was pressed, and that earlier press must not cancel, so the
    // first run completes.
    options.cancelled = EscCancelCheck();
    EXPECT_TRUE(GenerateTable(model, options).complete);

    int cells = 0;
    // Esc is pressed from the progress callback after cell 1, and the poll before cell 2 sees it,
    // so exactly one cell is written.
    options.progress = [&](int, int) {
        if (++cells == 1)
            SetEscPressed();
    };
    const TTableText stopped = GenerateTable(model, options);
    EXPECT_FALSE(stopped.complete);
    EXPECT_EQ(stopped.text.count(QLatin1String("\\vbox to")), 1);
}

} // namespace
