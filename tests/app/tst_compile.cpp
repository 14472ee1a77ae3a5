// The compile loop through the main window with the real pdflatex: run,
// output while it runs, the error list, the jump to the line, and typed
// input reaching a program that waits for it.
#include "MainWindowFixture.h"
#include "app/ErrorListController.h"
#include "app/OutputPane.h"
#include "app/TMainForm.h"
#include "app/ToolRunController.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "runner/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

class CompileTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    QString folder_;

private Q_SLOTS:
    void init()
    {
        // The test is skipped when pdflatex cannot be found on the search path.
        if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
            QSKIP("pdflatex is not installed");
        newUser();
        SettingsStore store;
        store.write(Settings::TeXProgsName, { QStringLiteral("PDFLaTeX"), QStringLiteral("Interactive") });
        // Index 1 runs pdflatex in non-stop mode; index 2 runs the "Interactive" entry.
        store.write(Settings::TeXProgsCommand.at(1), QStringLiteral("pdflatex -interaction=nonstopmode \"%f.tex\""));
        // Without non-stop mode pdflatex stops at the error and waits.
        store.write(Settings::TeXProgsCommand.at(2), QStringLiteral("pdflatex \"%f.tex\""));
        folder_ = home() + QStringLiteral("/doc folder");
        QDir().mkpath(folder_);
        // The documents are copied from the source tree into the new user's folder, so each test
        // compiles fresh copies.
        for (const char *name : { "main.tex", "chapter.tex", "refs.bib" })
            QVERIFY(QFile::copy(QStringLiteral(TAVREL_SOURCE_DIR "/tests/data/runner/compile/") + QLatin1String(name),
                folder_ + QLatin1Char('/') + QLatin1String(name)));
        startForm();
    }

    void cleanup() { tearDown(); }

    void aRunListsTheErrorsAndADoubleClickLandsOnTheLine()
    {
        QVERIFY(form_->CreateMDIChild(folder_ + QStringLiteral("/main.tex")));
        form_->tools()->RunProgram(1);
        QVERIFY(form_->tools()->isRunning());
        // During a real run the whole menu bar is disabled.
        QVERIFY(!form_->menuBar()->isEnabled()); // nothing else starts meanwhile
        QTRY_VERIFY_WITH_TIMEOUT(!form_->tools()->isRunning(), 60000);
        QVERIFY(form_->menuBar()->isEnabled());
        OutputPane *pane = form_->outputPane();
        QVERIFY(pane->MemoSTDOUT()->toPlainText().contains(QStringLiteral("Process finished.")));
        // After the run, the tab at index 2, whose title starts with "Errors (", is expected to be
        // selected; in the error list, column 0 holds the file, column 1 the message and column 2
        // the line.
        QCOMPARE(pane->TabSet1()->currentIndex(), 2);
        QVERIFY(pane->TabSet1()->tabText(2).startsWith(QStringLiteral("Errors (")));
        QTreeWidgetItem *undefined = nullptr;
        for (int i = 0; i < pane->errors()->topLevelItemCount(); ++i)
            if (pane->errors()->topLevelItem(i)->text(1).contains(QStringLiteral("Undefined control sequence")))
                undefined = pane->errors()->topLevelItem(i);
        QVERIFY(undefined);
        QCOMPARE(undefined->text(0), QStringLiteral("chapter.tex"));
        QCOMPARE(undefined->text(2), QStringLiteral("3"));

        pane->errors()->setCurrentItem(undefined);
        // The double-click handler acts on the current item, so the error is made current first;
        // it opens chapter.tex with the caret on row 3.
        form_->errorList()->errorsDblClick();
        QVERIFY(active());
        QCOMPARE(QFileInfo(active()->MyFilename()).fileName(), QStringLiteral("chapter.tex"));
        QCOMPARE(active()->MainEdit->caretRow(), 3);
    }

    void typedInputReachesAWaitingProgram()
    {
        QVERIFY(form_->CreateMDIChild(folder_ + QStringLiteral("/main.tex")));
        form_->tools()->RunProgram(2);
        QPlainTextEdit *memo = form_->outputPane()->MemoSTDOUT();
        // Without non-stop mode, pdflatex stops at the error and prints its "?" prompt.
        QTRY_VERIFY_WITH_TIMEOUT(memo->toPlainText().contains(QStringLiteral("?")), 60000);
        QVERIFY(form_->tools()->isRunning());
        // Keys typed into the output memo go to the waiting program; "x" followed by Return is
        // TeX's answer to quit.
        QTest::keyClicks(memo, QStringLiteral("x"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!form_->tools()->isRunning(), 30000);
        QVERIFY(memo->toPlainText().contains(QStringLiteral("Process finished.")));
    }
};

QTEST_MAIN(CompileTest)
#include "tst_compile.moc"
