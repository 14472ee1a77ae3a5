// The PDF pane in the main window with the real pdflatex: a run shows the
// PDF beside the source, Ctrl+click in the chapter's text finds its place,
// Ctrl+click there opens the chapter at the line, and the internal viewer
// entry starts no program.
#include "MainWindowFixture.h"
#include "app/PdfController.h"
#include "app/TMainForm.h"
#include "app/ToolRunController.h"
#include "base/ActionIds.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "pdf/PdfPane.h"
#include "pdf/PdfView.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QtTest>

class PdfSyncTest : public QObject, private MainWindowFixture {
    Q_OBJECT

    QString folder_;

    PdfController *pdf() const { return form_->pdf(); }
    PdfPane *pane() const { return pdf()->pane(); }
    bool paneShown() const { return pdf()->dock()->isVisible(); }

private Q_SLOTS:
    void init()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
            QSKIP("pdflatex is not installed");
        newUser();
        SettingsStore store;
        store.write(Settings::TeXProgsName, { QStringLiteral("PDFLaTeX"), QStringLiteral("View PDF (internal)") });
        store.write(Settings::TeXProgsCommand.at(1),
            QStringLiteral("pdflatex -interaction=nonstopmode -synctex=1 \"%f.tex\""));
        store.write(Settings::TeXProgsCommand.at(2), QStringLiteral("tavrel:pdfview \"%f.pdf\""));
        folder_ = home() + QStringLiteral("/doc folder");
        QDir().mkpath(folder_);
        for (const char *name : { "main.tex", "chapter.tex" })
            QVERIFY(QFile::copy(QStringLiteral(TAVREL_SOURCE_DIR "/tests/data/pdf/") + QLatin1String(name),
                folder_ + QLatin1Char('/') + QLatin1String(name)));
        startForm();
    }

    void cleanup() { tearDown(); }

    void aRunShowsThePdfAndTheSearchesGoBothWays()
    {
        QVERIFY(!paneShown());
        QVERIFY(form_->CreateMDIChild(folder_ + QStringLiteral("/main.tex")));
        form_->tools()->RunProgram(1);
        QTRY_VERIFY_WITH_TIMEOUT(!form_->tools()->isRunning(), 60000);
        QVERIFY(paneShown());
        QVERIFY(form_->action(ActionIds::ViewPdf)->isChecked());
        QCOMPARE(pane()->file(), QDir::cleanPath(folder_ + QStringLiteral("/main.pdf")));
        QVERIFY2(pane()->message().isEmpty(), qPrintable(pane()->message()));

        // Ctrl+click in the chapter (no project: the PDF shown is its PDF).
        QVERIFY(form_->CreateMDIChild(folder_ + QStringLiteral("/chapter.tex")));
        EditorAdapter *editor = active()->MainEdit;
        editor->setCaretRow(1);
        PdfView *view = pane()->view();
        view->goToPage(2);
        QTest::mouseClick(
            qobject_cast<QAbstractScrollArea *>(editor->textArea())->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(40, 5));
        QTRY_VERIFY(view->isMarking());
        QCOMPARE(view->currentPage(), 1);

        // The menu command from row 6 marks another place on that page.
        editor->setCaretRow(6);
        form_->action(ActionIds::ViewPdfSource)->trigger();
        QVERIFY(view->isMarking());
        const QRectF mark = view->markedBoxes().first();

        // Back: from main.tex, Ctrl+click the mark; the chapter comes at row 6.
        QVERIFY(form_->CreateMDIChild(folder_ + QStringLiteral("/main.tex")));
        editor->setCaretRow(1);
        const QPoint at = view->pageLayout().toContent(1, mark).center()
            - QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QTRY_COMPARE(QFileInfo(active()->MyFilename()).fileName(), QStringLiteral("chapter.tex"));
        QCOMPARE(active()->MainEdit->caretRow(), 6);
    }

    void aPaneTheUserClosedStaysClosedAfterRuns()
    {
        QVERIFY(form_->CreateMDIChild(folder_ + QStringLiteral("/main.tex")));
        form_->action(ActionIds::ViewPdf)->trigger();
        QVERIFY(paneShown());
        form_->action(ActionIds::ViewPdf)->trigger();
        QVERIFY(!paneShown());
        form_->tools()->RunProgram(1);
        QTRY_VERIFY_WITH_TIMEOUT(!form_->tools()->isRunning(), 60000);
        QVERIFY(!paneShown());
        QVERIFY(pane()->message().isEmpty()); // read, ready when opened
        form_->tools()->RunProgram(2); // F8 opens it
        QVERIFY(paneShown());
    }

    void theTabChoiceIsRememberedAndTheTabIsNoDocument()
    {
        QVERIFY(form_->CreateMDIChild(folder_ + QStringLiteral("/main.tex")));
        QVERIFY(form_->CreateMDIChild(folder_ + QStringLiteral("/chapter.tex")));
        auto *tabs = form_->findChild<QTabBar *>(QStringLiteral("TabControl1"));
        auto *area = form_->findChild<QMdiArea *>(QStringLiteral("MDIArea"));
        form_->action(ActionIds::ViewPdf)->trigger(); // shown in the pane first
        QVERIFY(paneShown());
        form_->action(ActionIds::ViewPdfInTab)->trigger();
        QVERIFY(pdf()->inTab());
        QVERIFY(!pdf()->dock()->isVisible());
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("PDF")); // none compiled yet
        QCOMPARE(area->activeSubWindow(), pdf()->tab());
        QCOMPARE(docs()->documents().size(), 2);
        QVERIFY(!docs()->activeDocument()); // the document commands rest

        // The documents' tabs still lead to them, and back to the PDF.
        tabs->setCurrentIndex(0);
        QCOMPARE(QFileInfo(active()->MyFilename()).fileName(), QStringLiteral("main.tex"));
        tabs->setCurrentIndex(2);
        QCOMPARE(area->activeSubWindow(), pdf()->tab());

        // A run shows its PDF there; Ctrl+click in it brings the chapter.
        tabs->setCurrentIndex(0);
        form_->tools()->RunProgram(1);
        QTRY_VERIFY_WITH_TIMEOUT(!form_->tools()->isRunning(), 60000);
        QCOMPARE(area->activeSubWindow(), pdf()->tab());
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("main.pdf"));
        QVERIFY2(pane()->message().isEmpty(), qPrintable(pane()->message()));
        QVERIFY(pane()->showSource(folder_ + QStringLiteral("/chapter.tex"), 6));
        PdfView *view = pane()->view();
        QTRY_VERIFY(view->isMarking());
        const QPoint at = view->pageLayout().toContent(1, view->markedBoxes().first()).center()
            - QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QTRY_VERIFY(active());
        QCOMPARE(QFileInfo(active()->MyFilename()).fileName(), QStringLiteral("chapter.tex"));
        QCOMPARE(active()->MainEdit->caretRow(), 6);
        // That click's release lands in the text now in front: no search
        // back to the PDF.
        QWidget *text = qobject_cast<QAbstractScrollArea *>(active()->MainEdit->textArea())->viewport();
        QTest::mouseRelease(text, Qt::LeftButton, Qt::ControlModifier, QPoint(40, 5));
        QCoreApplication::processEvents();
        QVERIFY(active());

        // Closing a document renumbers the tabs; the PDF's still leads to it.
        QVERIFY(docs()->closeDocument(active()) == CloseOutcome::Closed);
        QCOMPARE(tabs->count(), 2);
        tabs->setCurrentIndex(1);
        QCOMPARE(area->activeSubWindow(), pdf()->tab());
        // Its close button takes the tab away, keeping the PDF for F8.
        pdf()->tab()->close();
        QTRY_COMPARE(tabs->count(), 1);
        QVERIFY(!form_->action(ActionIds::ViewPdf)->isChecked());
        form_->tools()->RunProgram(2);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(area->activeSubWindow(), pdf()->tab());
        QVERIFY(pane()->message().isEmpty());

        // The choice outlives the session.
        QVERIFY(form_->close());
        form_.reset();
        startForm();
        QVERIFY(pdf()->inTab());
        QVERIFY(form_->action(ActionIds::ViewPdfInTab)->isChecked());
        form_->action(ActionIds::ViewPdfInTab)->trigger(); // back to the pane
        QVERIFY(!pdf()->inTab());
        form_->action(ActionIds::ViewPdf)->trigger();
        QVERIFY(paneShown());
        QCOMPARE(pdf()->dock()->widget(), pane());
    }

    void theInternalViewerStartsNoProgram()
    {
        QVERIFY(form_->CreateMDIChild(folder_ + QStringLiteral("/main.tex")));
        form_->tools()->RunProgram(2);
        QVERIFY(!form_->tools()->isRunning());
        QVERIFY(paneShown());
        QVERIFY(pane()->message().contains(QStringLiteral("no PDF file"))); // not compiled yet
        form_->tools()->RunProgram(1);
        QTRY_VERIFY_WITH_TIMEOUT(!form_->tools()->isRunning(), 60000);
        QVERIFY(pane()->message().isEmpty());
    }
};

QTEST_MAIN(PdfSyncTest)
#include "tst_pdfsync.moc"
