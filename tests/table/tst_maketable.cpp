// The table wizard's dialogs: the grid's line toggles, alignment, sizes,
// insert and delete, the cell check on OK, reading a written table back
// into the grid, and the size query.
#include "TestEnvironment.h"
#include "table/TableGrid.h"
#include "table/TableLineToggles.h"
#include "table/TableText.h"
#include "table/TmakeTable.h"
#include "table/TqueryTable.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

#include <memory>

// Drives the table wizard dialog through its slots and the grid's model. The dialog's question and
// message boxes are replaced by callbacks that record their text, and every question returns
// answer_, so a test can decline an edit.
class MakeTableTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TmakeTable> dialog_;
    QStringList questions_;
    QStringList messages_;
    bool answer_ = true;

    TableGridView *grid() const { return dialog_->AGrid(); }
    // The arguments are column first, like the table model, while Qt's index takes the row first.
    void setCurrent(int col, int row) { grid()->setCurrentIndex(grid()->model()->index(row, col)); }
    void setText(int col, int row, const QString &text)
    {
        grid()->closeCurrentEditor();
        grid()->model()->setData(grid()->model()->index(row, col), text);
    }
    // Each cell names itself ("c,r").
    void fill()
    {
        const TTableModel table = dialog_->table();
        for (int r = 0; r < table.rows(); ++r)
            for (int c = 0; c < table.cols(); ++c)
                setText(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    }

private Q_SLOTS:
    void init()
    {
        // Each test gets a new environment and a new dialog, so no grid or recorded text passes
        // from one test to the next.
        env_ = std::make_unique<TestEnvironment>();
        QVERIFY2(env_->isValid(), qPrintable(env_->error()));
        dialog_ = std::make_unique<TmakeTable>();
        questions_.clear();
        messages_.clear();
        answer_ = true;
        dialog_->boxes().question = [this](const QString &text) {
            questions_ << text;
            return answer_;
        };
        dialog_->boxes().message = [this](const QString &text) { messages_ << text; };
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    void cleanup()
    {
        // The dialog is destroyed before the environment it was made in.
        dialog_.reset();
        env_.reset();
    }

    void lineTogglesKeepSharedEdgesEqual()
    {
        dialog_->setTable(SetUpNewTable(3, 2));
        setCurrent(1, 1);
        // The top of (1,1) is the same edge as the bottom of (1,0), so one toggle clears both and
        // leaves the neighbouring (0,1) as it was.
        dialog_->toggleLine(TTableEdge::Top);
        TTableModel table = dialog_->table();
        QVERIFY(!table.cell(1, 1).top);
        QVERIFY(!table.cell(1, 0).bottom);
        QVERIFY(table.cell(0, 1).top);

        // A click near the box's left side switches the column's left line,
        // in every row, with the right line of the column before.
        auto *toggles = dialog_->findChild<TableLineToggles *>(QStringLiteral("LineToggles"));
        QVERIFY(toggles->line(TTableEdge::Left));
        QTest::mouseClick(toggles, Qt::LeftButton, {}, QPoint(3, toggles->height() / 2));
        QVERIFY(!toggles->line(TTableEdge::Left));
        table = dialog_->table();
        for (int r = 0; r < 2; ++r) {
            QVERIFY(!table.cell(1, r).left);
            QVERIFY(!table.cell(0, r).right);
            QVERIFY(table.cell(2, r).left);
        }
        // With the bar after column 1 gone, the specification shows ll.
        QVERIFY(GenerateTable(table).text.contains(QStringLiteral("{|ll|l|}")));
    }

    void insertAndDeleteShiftCellsAndAsk()
    {
        dialog_->setTable(SetUpNewTable(2, 2));
        fill();
        grid()->horizontalHeader()->resizeSection(1, 90);
        setCurrent(1, 0);
        dialog_->setHAlign(THAlign::Right);

        // Declining leaves the table as it was, but the question is still asked, so both inserts
        // add to questions_.
        answer_ = false;
        dialog_->insertColumn();
        QCOMPARE(dialog_->table().cols(), 2);
        answer_ = true;
        dialog_->insertColumn();
        QCOMPARE(questions_, QStringList({ QStringLiteral("Insert Column before current?"), QStringLiteral("Insert Column before current?") }));
        TTableModel table = dialog_->table();
        QCOMPARE(table.cols(), 3);
        QCOMPARE(table.cell(1, 0).text, QString());
        // The new column goes before the current one and takes a new cell's empty, centred state.
        // The old column 2 moves to index 2 with its right alignment and its 90 pixels, and the
        // new column also gets 90. The headers are one-based, so index 2 shows 3.
        QCOMPARE(table.cell(1, 0).hAlign, THAlign::Centre);
        QCOMPARE(table.cell(2, 0).text, QStringLiteral("1,0"));
        QCOMPARE(table.cell(2, 0).hAlign, THAlign::Right);
        QCOMPARE(grid()->horizontalHeader()->sectionSize(1), 90);
        QCOMPARE(grid()->horizontalHeader()->sectionSize(2), 90);
        QCOMPARE(grid()->model()->headerData(2, Qt::Horizontal).toInt(), 3);

        setCurrent(0, 0);
        // Deleting row 1 moves row 2's text up into row 1.
        dialog_->deleteRow();
        table = dialog_->table();
        QCOMPARE(table.rows(), 1);
        QCOMPARE(table.cell(0, 0).text, QStringLiteral("0,1"));
        QCOMPARE(questions_.last(), QStringLiteral("Delete current Row?"));
        QVERIFY(messages_.isEmpty());
    }

    void theStorageLimitsAndTheLastColumnAreKept()
    {
        const struct {
            int cols, rows;
            void (TmakeTable::*edit)();
        } cases[] = {
            { 100, 1, &TmakeTable::insertColumn },
            { 1, 100, &TmakeTable::insertRow },
            { 1, 3, &TmakeTable::deleteColumn },
            { 3, 1, &TmakeTable::deleteRow },
        };
        // Each case meets a limit: 100 columns or 100 rows cannot grow, and the last column or the
        // last row cannot be deleted. Each case gets one message, no question and an unchanged
        // size.
        for (const auto &row : cases) {
            dialog_->setTable(SetUpNewTable(row.cols, row.rows));
            messages_.clear();
            (dialog_.get()->*row.edit)();
            QCOMPARE(messages_.size(), 1);
            QCOMPARE(dialog_->table().cols(), row.cols);
            QCOMPARE(dialog_->table().rows(), row.rows);
        }
        QVERIFY(questions_.isEmpty());
    }

    void aCellThatWouldBreakTheTableIsRefusedByName()
    {
        dialog_->setTable(SetUpNewTable(3, 2));
        // The & in R\&D is escaped, so only the bare & in "a & b" is refused. The message names
        // that cell one-based, the dialog stays open and the grid moves to its column.
        setText(0, 0, QStringLiteral("R\\&D"));
        setText(2, 1, QStringLiteral("a & b"));
        dialog_->accept();
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.first().startsWith(QStringLiteral("Column 3, row 2 ")), qPrintable(messages_.first()));
        QVERIFY(dialog_->isVisible());
        QCOMPARE(grid()->currentIndex().column(), 2);

        setText(2, 1, QStringLiteral("a \\& b"));
        dialog_->accept();
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    }

    void aWrittenTableReadsBackIntoTheSameModel()
    {
        dialog_->setTable(SetUpNewTable(3, 2));
        fill();
        setCurrent(2, 1);
        dialog_->setHAlign(THAlign::Right);
        dialog_->setVAlign(TVAlign::Top);
        dialog_->toggleLine(TTableEdge::Bottom);
        dialog_->setColumnWidthEx(12.5);
        dialog_->setRowHeightEx(3);
        const TTableModel written = dialog_->table();
        // As near as whole pixels come.
        QVERIFY(qAbs(written.widthEx(2) - 12.5) < 0.2);
        QVERIFY(qAbs(written.heightEx(1) - 3) < 0.2);

        // A different table is loaded first, so the final setTable has to replace the grid's
        // contents with the model read back.
        dialog_->setTable(SetUpNewTable(1, 1));
        const std::optional<TTableModel> read = ReadTableBack(GenerateTable(written).text);
        QVERIFY(read);
        dialog_->setTable(*read);
        QCOMPARE(dialog_->table(), written);
    }

    void typingWidensTheColumnButNeverNarrowsIt()
    {
        dialog_->setTable(SetUpNewTable(2, 2));
        setCurrent(0, 1);
        // Moving to another cell and back leaves an editor open on (0, 0), and the test types into
        // it.
        setCurrent(0, 0);
        const int before = grid()->horizontalHeader()->sectionSize(0);
        const QString text = QStringLiteral("a rather long cell text");
        QWidget *editor = grid()->indexWidget(grid()->currentIndex());
        QVERIFY(editor);
        QTest::keyClicks(editor, text);
        // The column widens to the text's advance plus 6 pixels, and deleting a character does not
        // shrink it again.
        const int wide = QFontMetrics(grid()->font()).horizontalAdvance(text) + 6;
        QVERIFY(wide > before);
        QCOMPARE(grid()->horizontalHeader()->sectionSize(0), wide);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(grid()->horizontalHeader()->sectionSize(0), wide);
    }

    void theSizeQueryStartsAtTwoByTwo()
    {
        TqueryTable query;
        query.show();
        QVERIFY(QTest::qWaitForWindowExposed(&query));
        query.EditCols()->setValue(7);
        query.EditRows()->setValue(250);
        // An entry of 250 rows is reported as 100. Hiding and showing the query again resets both
        // counts to 2 and puts the focus on the column count.
        QCOMPARE(query.rows(), 100);
        query.hide();
        query.show();
        QCOMPARE(query.cols(), 2);
        QCOMPARE(query.rows(), 2);
        QCOMPARE(query.focusWidget(), query.EditCols());
    }
};

QTEST_MAIN(MakeTableTest)
#include "tst_maketable.moc"
