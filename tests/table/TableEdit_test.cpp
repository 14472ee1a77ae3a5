/*
 * Tests the table editing functions on TTableModel. SetTableLine switches edges off and on, the
 * insert and delete functions move texts, alignments, sizes and lines, and TableCellTextError
 * judges cell texts. Each cell keeps its own four edge flags, so an edge shared by two cells is
 * stored twice. edgesAgree checks that both copies always match after an edit.
 */
#include "table/TableEdit.h"

#include "QtPrinters.h"
#include "TableTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Both sides of every shared edge agree.
::testing::AssertionResult edgesAgree(const TTableModel &model)
{
    // cell() takes the column first, then the row.
    for (int r = 0; r < model.rows(); ++r)
        for (int c = 0; c < model.cols(); ++c) {
            if (c > 0 && model.cell(c, r).left != model.cell(c - 1, r).right)
                return ::testing::AssertionFailure() << "left of column " << c << ", row " << r;
            if (r > 0 && model.cell(c, r).top != model.cell(c, r - 1).bottom)
                return ::testing::AssertionFailure() << "top of column " << c << ", row " << r;
        }
    return ::testing::AssertionSuccess();
}

// A 3 x 3 table whose cells name themselves ("c,r").
TTableModel named3x3()
{
    TTableModel model = SetUpNewTable(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            model.cell(c, r).text = QStringLiteral("%1,%2").arg(c).arg(r);
    // Widths become 10, 11 and 12 and heights 2, 3 and 4, so every column and row can be told
    // apart after a shift.
    for (int i = 0; i < 3; ++i) {
        model.setWidthEx(i, 10 + i);
        model.setHeightEx(i, 2 + i);
    }
    return model;
}

} // namespace

TEST(TableEdit, linesKeepBothSidesOfAnEdgeEqual)
{
    const struct {
        const char *name;
        TTableEdge edge;
        QPoint cell;
        std::function<bool(const TTableModel &)> off; // what the switch-off shows
    } cases[] = {
        { "top of a middle cell", TTableEdge::Top, { 1, 1 },
            [](const TTableModel &m) { return !m.cell(1, 1).top && !m.cell(1, 0).bottom && m.cell(0, 1).top; } },
        { "bottom of the last row", TTableEdge::Bottom, { 2, 2 },
            [](const TTableModel &m) { return !m.cell(2, 2).bottom && m.cell(1, 2).bottom; } },
        // A vertical line is the column's, in every row.
        { "left of a middle column", TTableEdge::Left, { 1, 0 },
            [](const TTableModel &m) { return !m.cell(1, 2).left && !m.cell(0, 2).right && m.cell(2, 2).left; } },
        { "right of the last column", TTableEdge::Right, { 2, 1 },
            [](const TTableModel &m) { return !m.cell(2, 0).right && !m.cell(2, 2).right && m.cell(2, 2).left; } },
    };
    // Each case starts from a new 3 x 3 table, switches one edge off and checks it. Switching the
    // edge back on must give a table equal to a new one again, where every line is on.
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        TTableModel model = SetUpNewTable(3, 3);
        SetTableLine(model, { row.cell }, row.edge, false);
        EXPECT_TRUE(row.off(model));
        EXPECT_TRUE(edgesAgree(model));
        SetTableLine(model, { row.cell }, row.edge, true);
        EXPECT_EQ(model, SetUpNewTable(3, 3));
    }
}

TEST(TableEdit, insertAndDeleteShiftTextsSizesAndLines)
{
    TTableModel model = named3x3();
    model.cell(1, 0).hAlign = THAlign::Right;
    SetTableLine(model, { { 1, 0 } }, TTableEdge::Left, false);

    // Inserting at 1 adds an empty, centred column with the width of the column it pushes right
    // (11). Widths become 10, 11, 11, 12, and deleting that column again gives back the original
    // model exactly.
    const TTableModel wider = TableWithColumnInserted(model, 1);
    ASSERT_EQ(wider.cols(), 4);
    EXPECT_EQ(wider.cell(1, 0).text, QString());
    EXPECT_EQ(wider.cell(1, 0).hAlign, THAlign::Centre);
    EXPECT_EQ(wider.cell(2, 0).text, QStringLiteral("1,0"));
    EXPECT_EQ(wider.cell(2, 0).hAlign, THAlign::Right);
    EXPECT_EQ(wider.widthEx(1), 11);
    EXPECT_EQ(wider.widthEx(2), 11);
    EXPECT_EQ(wider.widthEx(3), 12);
    // The new column has the line the current one had on its left.
    EXPECT_FALSE(wider.cell(1, 1).left);
    EXPECT_FALSE(wider.cell(2, 1).left);
    EXPECT_TRUE(edgesAgree(wider));
    EXPECT_EQ(TableWithColumnDeleted(wider, 1), model);

    // Inserting after the last row copies that row's height (4) and keeps the table's bottom line.
    const TTableModel taller = TableWithRowInserted(model, 3);
    ASSERT_EQ(taller.rows(), 4);
    EXPECT_EQ(taller.cell(0, 3).text, QString());
    EXPECT_EQ(taller.heightEx(3), 4);
    EXPECT_TRUE(taller.cell(0, 3).bottom);
    EXPECT_TRUE(edgesAgree(taller));
    EXPECT_EQ(TableWithRowDeleted(taller, 3), model);

    // Deleting row 0 moves row 1 up, with its texts and height 3.
    const TTableModel shorter = TableWithRowDeleted(model, 0);
    ASSERT_EQ(shorter.rows(), 2);
    EXPECT_EQ(shorter.cell(2, 0).text, QStringLiteral("2,1"));
    EXPECT_EQ(shorter.heightEx(0), 3);
    EXPECT_TRUE(edgesAgree(shorter));
}

// Escaped "&", "%" and "#", balanced braces and math are accepted. A bare "&", "%" or "#", a "\\"
// row break, an unbalanced brace or a trailing backslash each give an error message.
TEST(TableEdit, cellTextsThatWouldBreakTheTableAreNamed)
{
    for (const char *fine : { "", "plain", "\\&", "R\\&D", "{\\bf x}", "\\{", "50\\%", "$a^2$", "\\#1" })
        EXPECT_EQ(TableCellTextError(QString::fromLatin1(fine)), QString()) << fine;
    for (const char *bad : { "a & b", "one\\\\two", "{open", "close}", "}{", "100%", "#", "end\\" })
        EXPECT_NE(TableCellTextError(QString::fromLatin1(bad)), QString()) << bad;
}
