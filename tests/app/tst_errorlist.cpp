// The error list's commands through the main window, without TeX: View >
// Log File and Errors on the main file's log from an included chapter,
// their enabling before and after a run, the log's decoding, a log that
// cannot be opened, and the sort indicator of the list.
#include "MainWindowFixture.h"
#include "app/ErrorListController.h"
#include "app/OutputPane.h"
#include "app/TMainForm.h"
#include "app/ToolRunController.h"
#include "app/WorkplacePane.h"
#include "base/ActionIds.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "workplace/WorkplaceNode.h"
#include "workplace/WorkplaceTreeView.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

class ErrorListTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    QString path(const QString &name) const { return home() + QStringLiteral("/book/") + name; }
    // "enabled", "disabled", or "mixed" when the two commands differ.
    QString logCommands() const
    {
        const bool log = form_->action(ActionIds::ViewLog)->isEnabled();
        const bool errors = form_->action(ActionIds::ViewErrors)->isEnabled();
        return log != errors ? QStringLiteral("mixed") : log ? QStringLiteral("enabled")
                                                             : QStringLiteral("disabled");
    }

    // main.tex includes chapters/one.tex; the chapter is opened from the
    // main document's outline, so its main file is main.tex.
    TMDIChild *openChapterFromTheOutline()
    {
        TMDIChild *mainWindow = qobject_cast<TMDIChild *>(form_->CreateMDIChild(path(QStringLiteral("main.tex"))));
        if (!mainWindow)
            return nullptr;
        WorkplaceNode *include = nullptr;
        const auto findInclude = [&] {
            mainWindow->node()->walk([&](WorkplaceNode *n) {
                if (n->caption == QLatin1String("one.tex"))
                    include = n;
                return include != nullptr;
            });
            return include != nullptr;
        };
        if (!QTest::qWaitFor(findInclude))
            return nullptr;
        Q_EMIT form_->workplacePane()->TreeView1()->nodeDoubleClicked(include);
        return active() != mainWindow ? active() : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        newUser();
        SettingsStore store;
        // A "compiler" that only writes the target's log.
        store.write(Settings::TeXProgsName, { QStringLiteral("Write log") });
        store.write(Settings::TeXProgsCommand.at(1), QStringLiteral("sh -c \"echo Run. > %f.log\""));
        writeFile(path(QStringLiteral("chapters/one.tex")), "\\chapter{One}\n");
        writeFile(path(QStringLiteral("main.tex")),
            "\\documentclass{book}\n\\begin{document}\n\\include{chapters/one}\n\\end{document}\n");
        startForm();
        form_->errorList()->hooks().error = [this](const QString &text) { errors_ << text; };
    }

    void cleanup() { tearDown(); }

    void aChapterShowsItsMainFilesLogOnceARunHasWrittenIt()
    {
        // The chapter's own log (an old lone compile) is not the book's.
        writeFile(path(QStringLiteral("chapters/one.log")), "This is a fragment's log.\n");
        TMDIChild *chapter = openChapterFromTheOutline();
        QVERIFY(chapter);
        QCOMPARE(logCommands(), QStringLiteral("disabled"));
        form_->errorList()->mnuViewLogExecute();
        QCOMPARE(errors_, QStringList { QStringLiteral("No logfile found for ") + path(QStringLiteral("main.tex")) + QLatin1Char('.') });

        form_->tools()->RunProgram(1);
        QTRY_VERIFY_WITH_TIMEOUT(!form_->tools()->isRunning(), 30000);
        QVERIFY(QFile::exists(path(QStringLiteral("main.log"))));
        QCOMPARE(active(), chapter);
        // Enabled by the run's end, not by a change of window.
        QCOMPARE(logCommands(), QStringLiteral("enabled"));

        form_->action(ActionIds::ViewLog)->trigger();
        QVERIFY(active() && active() != chapter);
        QCOMPARE(active()->MyFilename(), path(QStringLiteral("main.log")));
        QVERIFY(active()->MainEdit->text().startsWith(QStringLiteral("Run.")));
    }

    void errorsScansTheMainFilesLogReadLikeADocument()
    {
        TMDIChild *chapter = openChapterFromTheOutline();
        QVERIFY(chapter);
        // Latin-1 bytes, as TeX copies them from a Latin-1 source.
        writeFile(path(QStringLiteral("main.log")),
            "This is pdfTeX (fake header)\n(./main.tex (./chapters/one.tex\n"
            "LaTeX Warning: Reference `caf\xe9' on page 1 undefined on input line 9.\n"
            "LaTeX Warning: Label `z' multiply defined on input line 2.\n))\n");
        QCOMPARE(logCommands(), QStringLiteral("disabled")); // not looked at again yet
        // Another window and back: the enabling follows the activation.
        docs()->activateDocument(docs()->FindDocument(path(QStringLiteral("main.tex"))));
        docs()->activateDocument(chapter);
        QCOMPARE(logCommands(), QStringLiteral("enabled"));

        form_->action(ActionIds::ViewErrors)->trigger();
        OutputPane *pane = form_->outputPane();
        QVERIFY(errors_.isEmpty());
        QCOMPARE(pane->MemoLog()->toolTip(), path(QStringLiteral("main.log")));
        QVERIFY(pane->MemoLog()->toPlainText().contains(QStringLiteral("Reference `caf\u00e9'")));
        QCOMPARE(form_->errorList()->entries().size(), 2);
    }

    void aLogThatCannotBeOpenedIsAnEmptyListWithoutABox()
    {
        writeFile(path(QStringLiteral("main.log")), "(./main.tex\nLaTeX Warning: Old on input line 1.\n)\n");
        form_->errorList()->loadAndScan(path(QStringLiteral("main.log")));
        QCOMPARE(form_->errorList()->entries().size(), 1);
        QVERIFY(QFile::remove(path(QStringLiteral("main.log"))));
        form_->errorList()->loadAndScan(path(QStringLiteral("main.log")));
        QVERIFY(form_->errorList()->entries().isEmpty());
        QVERIFY(form_->outputPane()->MemoLog()->toPlainText().isEmpty());
        QCOMPARE(errors_, QStringList());
    }

    void theSortedColumnShowsItsDirection()
    {
        form_->showOutputPane();
        form_->outputPane()->TabSet1()->setCurrentIndex(2);
        QHeaderView *header = form_->outputPane()->errors()->header();
        QVERIFY(!header->isSortIndicatorShown());
        const auto clickColumn = [header](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        const struct
        {
            int column;
            Qt::SortOrder order;
        } clicks[] = { { 2, Qt::AscendingOrder }, { 2, Qt::DescendingOrder }, { 0, Qt::AscendingOrder },
            { 3, Qt::DescendingOrder } };
        for (const auto &click : clicks) {
            clickColumn(click.column);
            QVERIFY(header->isSortIndicatorShown());
            QCOMPARE(header->sortIndicatorSection(), click.column);
            QCOMPARE(header->sortIndicatorOrder(), click.order);
        }
    }
};

QTEST_MAIN(ErrorListTest)
#include "tst_errorlist.moc"
