// Format > Table from the main window: a new table goes into the document
// as one undo step, Esc while it is made leaves the document alone, a
// selection that is no written table is refused, and a written table opens
// in the grid again.
#include "MainWindowFixture.h"
#include "app/TMainForm.h"
#include "app/TableWizardController.h"
#include "base/ActionIds.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "table/TableGrid.h"
#include "table/TmakeTable.h"
#include "table/TqueryTable.h"

#include <QAction>
#include <QLabel>
#include <QSpinBox>
#include <QtTest>

class TableWizardTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    const QString text_ = QStringLiteral("before\nafter\n");
    QStringList wizardErrors_;
    int queries_ = 0;
    int grids_ = 0;
    TTableModel shown_; // what the grid showed

    TableWizardController *wizard() const { return form_->tableWizard(); }
    EditorAdapter *editor() const { return active()->MainEdit; }
    void run() { form_->action(ActionIds::FormatTable)->trigger(); }

private Q_SLOTS:
    void init()
    {
        newUser();
        writeFile(home() + QStringLiteral("/doc.tex"), text_.toUtf8());
        startForm();
        QVERIFY(!enabled(ActionIds::FormatTable));
        QVERIFY(docs()->CreateMDIChild(home() + QStringLiteral("/doc.tex")));
        QTRY_VERIFY(enabled(ActionIds::FormatTable));
        wizardErrors_.clear();
        queries_ = grids_ = 0;
        TableWizardController::Dialogs &d = wizard()->dialogs();
        d.error = [this](const QString &text) { wizardErrors_ << text; };
        d.query = [this](TqueryTable &query) {
            ++queries_;
            query.EditCols()->setValue(3);
            query.EditRows()->setValue(2);
            return true;
        };
        d.grid = [this](TmakeTable &grid) {
            ++grids_;
            shown_ = grid.table();
            grid.AGrid()->closeCurrentEditor();
            grid.AGrid()->model()->setData(grid.AGrid()->model()->index(0, 0), QStringLiteral("first"));
            grid.accept();
            return grid.result() == QDialog::Accepted;
        };
    }
    void cleanup()
    {
        const QStringList errors = errors_;
        tearDown();
        QCOMPARE(errors, QStringList());
    }

    void aNewTableGoesInAsOneUndoStepAndReadsBack()
    {
        editor()->setCaretPosition(7); // the start of "after"
        run();
        QCOMPARE(queries_, 1);
        const QString text = editor()->text();
        QVERIFY(text.startsWith(QStringLiteral("before\n% Table created by Tavrel XP: 3 Columns x 2 Rows.\n")));
        QVERIFY(text.contains(QStringLiteral("\\hfil first\\hfil")));
        QVERIFY(text.endsWith(QStringLiteral("\\end{table}after\n")));
        QCOMPARE(form_->statusPanel(2)->text(), QString());
        editor()->undo();
        QCOMPARE(editor()->text(), text_);
        editor()->redo();

        // Selected again, it opens in the grid as it was written.
        const int start = text.indexOf(QLatin1Char('%'));
        editor()->setSelection(start, text.indexOf(QStringLiteral("after")) - start);
        run();
        QCOMPARE(queries_, 1);
        QCOMPARE(grids_, 2);
        QCOMPARE(shown_.cols(), 3);
        QCOMPARE(shown_.cell(0, 0).text, QStringLiteral("first"));
        QCOMPARE(editor()->text(), text);
        QVERIFY(wizardErrors_.isEmpty());
    }

    void aNewTableStartsWithEmptyCells()
    {
        run();
        editor()->setText(text_);
        run();
        QCOMPARE(shown_.cell(0, 0).text, QString());
    }

    void escWhileTheTableIsMadeInsertsNothing()
    {
        wizard()->dialogs().cancelCheck = [] {
            return std::function<bool()>([cells = 0]() mutable { return ++cells > 4; });
        };
        run();
        QCOMPARE(grids_, 1);
        QCOMPARE(editor()->text(), text_);
        QVERIFY(!editor()->isModified());
        QVERIFY(form_->statusPanel(2)->text().contains(QStringLiteral("[ESC]")));
    }

    void aSelectionThatIsNoTableIsRefused()
    {
        editor()->setSelection(0, 6);
        run();
        QCOMPARE(wizardErrors_, QStringList(QStringLiteral("Error scanning table. Select exactly the generated table and don't change it manually!")));
        QCOMPARE(grids_, 0);
        QCOMPARE(editor()->text(), text_);
        QVERIFY(!editor()->isModified());
    }
};

QTEST_MAIN(TableWizardTest)
#include "tst_tablewizard.moc"
