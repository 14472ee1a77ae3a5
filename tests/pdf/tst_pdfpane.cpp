// The PDF pane as the user meets it: a clear message for a missing,
// damaged or half-written file, a reload that keeps the page and the zoom,
// and Ctrl+click in the pages leading back to the source line.
#include "TestEnvironment.h"
#include "pdf/PdfFind.h"
#include "pdf/PdfOutline.h"
#include "pdf/PdfPane.h"
#include "pdf/PdfView.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A PDF of numbered pages, made here so the test needs no TeX.
QByteArray pagesPdf(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page)
            writer.newPage();
        painter.drawText(QPointF(100, 100), QStringLiteral("Page %1").arg(page + 1));
    }
    painter.end();
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestPdfPane : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        QVERIFY2(env_->isValid(), qPrintable(env_->error()));
        QVERIFY(dir_.isValid());
        pane_ = std::make_unique<PdfPane>();
        pane_->resize(500, 700);
        pane_->show();
    }
    void cleanup() { pane_.reset(); }

    void messages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QByteArray good = pagesPdf(2);
        QTest::newRow("garbage") << QByteArray("%PDF-1.4\nthis is no pdf\n%%EOF\n") << QStringLiteral("damaged");
        QTest::newRow("not a pdf") << QByteArray("\\documentclass{article}") << QStringLiteral("damaged");
        QTest::newRow("half written") << good.left(good.size() / 2) << QStringLiteral("still being written");
        QTest::newRow("created, empty") << QByteArray() << QStringLiteral("still being written");
    }
    void messages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const QString path = dir_.filePath(QStringLiteral("doc.pdf"));
        QVERIFY(writeFile(path, bytes));
        pane_->showFile(path);
        QVERIFY2(pane_->message().contains(expected), qPrintable(pane_->message()));
        QVERIFY(pane_->message().contains(QStringLiteral("doc.pdf")));
        // The search has nothing to go on, and says so rather than failing.
        QVERIFY(!pane_->showSource(dir_.filePath(QStringLiteral("doc.tex")), 1));
    }

    void missingFileIsShownOnceWritten()
    {
        const QString path = dir_.filePath(QStringLiteral("later.pdf"));
        pane_->showFile(path);
        QVERIFY2(pane_->message().contains(QStringLiteral("no PDF file")), qPrintable(pane_->message()));
        // Written in two steps, as a run does: the half is waited out.
        const QByteArray bytes = pagesPdf(3);
        QVERIFY(writeFile(path, bytes.left(bytes.size() / 2)));
        QTRY_VERIFY(pane_->message().contains(QStringLiteral("still being written")));
        QVERIFY(writeFile(path, bytes));
        QTRY_VERIFY_WITH_TIMEOUT(pane_->message().isEmpty(), 5000);
        QCOMPARE(pane_->document()->pageCount(), 3);
    }

    void reloadKeepsPageAndZoom()
    {
        const QString path = dir_.filePath(QStringLiteral("doc.pdf"));
        QVERIFY(writeFile(path, pagesPdf(6)));
        pane_->showFile(path);
        QVERIFY(pane_->message().isEmpty());
        PdfView *view = pane_->view();
        view->setScale(1.5);
        view->goToPage(3);
        QCOMPARE(view->currentPage(), 3);
        const PdfView::Place before = view->place();

        QVERIFY(writeFile(path, pagesPdf(7))); // the next run
        pane_->reload();
        QCOMPARE(pane_->document()->pageCount(), 7);
        QCOMPARE(view->zoomMode(), PdfView::Zoom::Custom);
        QCOMPARE(view->scale(), 1.5);
        QCOMPARE(view->currentPage(), 3);
        QCOMPARE(view->place().page, before.page);
        QVERIFY(qAbs(view->place().y - before.y) < 1);

        // A damaged file after a good one: the message, and the next good
        // run shows pages again.
        QVERIFY(writeFile(path, "%PDF-1.4\nbroken\n%%EOF\n"));
        pane_->reload();
        QVERIFY(pane_->message().contains(QStringLiteral("damaged")));
        QVERIFY(writeFile(path, pagesPdf(2)));
        pane_->reload();
        QVERIFY(pane_->message().isEmpty());
        QCOMPARE(pane_->document()->pageCount(), 2);
    }

    void keysZoomAndTurnPages()
    {
        const QString path = dir_.filePath(QStringLiteral("doc.pdf"));
        QVERIFY(writeFile(path, pagesPdf(5)));
        pane_->showFile(path);
        PdfView *view = pane_->view();
        pane_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pane_.get()));
        view->setFocus();
        const double fitWidth = view->scale();
        QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(view->zoomMode(), PdfView::Zoom::Custom);
        QVERIFY(view->scale() > fitWidth);
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(view->scale() < fitWidth);
        QTest::keyClick(view, Qt::Key_9, Qt::ControlModifier);
        QCOMPARE(view->zoomMode(), PdfView::Zoom::FitPage);
        QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view->zoomMode(), PdfView::Zoom::FitWidth);
        QCOMPARE(view->scale(), fitWidth);

        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(view->currentPage(), 4);
        QTest::keyClick(view, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(view->currentPage(), 3);
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(view->currentPage(), 0);
        QTest::keyClick(view, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(view->currentPage(), 1);
    }

    void aWholePageAnswerGoesThereButMarksNothing()
    {
        const QString path = dir_.filePath(QStringLiteral("doc.pdf"));
        QVERIFY(writeFile(path, pagesPdf(4)));
        pane_->showFile(path);
        PdfView *view = pane_->view();
        const QSizeF page = pane_->document()->pagePointSize(2);
        view->showPlace(2, { QRectF(QPointF(0, 0), page) });
        QCOMPARE(view->currentPage(), 2);
        QVERIFY(!view->isMarking());
        view->showPlace(3, { QRectF(QPointF(0, 0), page), QRectF(50, 60, 200, 12) });
        QCOMPARE(view->currentPage(), 3);
        QCOMPARE(view->markedBoxes(), QList<QRectF>({ QRectF(50, 60, 200, 12) }));
    }

    void ctrlClickLeadsBackToTheSource()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
            QSKIP("pdflatex is not installed; the SyncTeX fixture cannot be compiled");
        QVERIFY(compileFixture());
        pane_->showFile(dir_.filePath(QStringLiteral("main.pdf")));
        const QString chapter = dir_.filePath(QStringLiteral("chapter.tex"));
        // Asked while the SyncTeX data are read: answered when they are.
        QVERIFY(pane_->showSource(chapter, 4));
        PdfView *view = pane_->view();
        QTRY_VERIFY(view->isMarking());
        QCOMPARE(view->currentPage(), 1);

        // Click where the mark is: the chapter's line comes back.
        const QRect mark = view->pageLayout().toContent(1, view->markedBoxes().first());
        const QPoint at = mark.center()
            - QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
        QSignalSpy requested(pane_.get(), &PdfPane::sourceRequested);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().at(0).toString(), QDir::cleanPath(chapter));
        QCOMPARE(requested.first().at(1).toInt(), 4);
        // A plain click is no search.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(requested.size(), 1);

        // Right after the next run's PDF is read, the click is answered once
        // the SyncTeX data are read again.
        QFile pdf(dir_.filePath(QStringLiteral("main.pdf")));
        QVERIFY(pdf.open(QIODevice::Append));
        pdf.write("% the next run\n");
        pdf.close();
        pane_->reload();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QTRY_COMPARE(requested.size(), 2);
        QCOMPARE(requested.last().at(1).toInt(), 4);
    }

    void bookmarksLeadToTheirPages()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
            QSKIP("pdflatex is not installed; the fixture cannot be compiled");
        QVERIFY(compileFixture());
        QVERIFY(compileFixture()); // hyperref writes the bookmarks on the second run
        pane_->showFile(dir_.filePath(QStringLiteral("main.pdf")));
        PdfOutline *outline = pane_->outline();
        QVERIFY(outline->isVisible());
        QCOMPARE(outline->topLevelItemCount(), 2);
        QTreeWidgetItem *chapter = outline->topLevelItem(1);
        QVERIFY(chapter->text(0).contains(QStringLiteral("Chapter")));
        outline->itemClicked(chapter, 0);
        QCOMPARE(pane_->view()->currentPage(), 1);

        // A heading in the upper part of its page: the bookmark takes the
        // view to just above where SyncTeX puts the heading (PDF heights
        // count from the bottom; a mix-up would land in the lower half).
        QCOMPARE(chapter->childCount(), 1);
        QTreeWidgetItem *later = chapter->child(0);
        QVERIFY(later->text(0).contains(QStringLiteral("Later")));
        QVERIFY(pane_->showSource(dir_.filePath(QStringLiteral("chapter.tex")), 11));
        QTRY_VERIFY(pane_->view()->isMarking());
        const double heading = pane_->view()->markedBoxes().first().top();
        QVERIFY2(heading > 150 && heading < 400, qPrintable(QString::number(heading)));
        outline->itemClicked(later, 0);
        const PdfView::Place place = pane_->view()->place();
        QCOMPARE(place.page, 1);
        QVERIFY2(place.y < heading && place.y > heading - 60,
            qPrintable(QStringLiteral("view top %1, heading %2").arg(place.y).arg(heading)));

        // A PDF without bookmarks hides the outline.
        QVERIFY(writeFile(dir_.filePath(QStringLiteral("plain.pdf")), pagesPdf(2)));
        pane_->showFile(dir_.filePath(QStringLiteral("plain.pdf")));
        QVERIFY(!outline->isVisible());
    }

    void findGoesFromThePageShown()
    {
        const QString path = dir_.filePath(QStringLiteral("doc.pdf"));
        QVERIFY(writeFile(path, pagesPdf(6)));
        pane_->showFile(path);
        PdfFind *find = pane_->find();
        QSignalSpy chosen(find, &PdfFind::resultChosen);
        find->field()->setText(QStringLiteral("Page"));
        find->findNext(3); // the background search answers when it has matches
        QTRY_COMPARE(chosen.size(), 1);
        QCOMPARE(chosen.last().at(0).toInt(), 3);
        QVERIFY(pane_->view()->isMarking());
        QCOMPARE(pane_->view()->currentPage(), 3);
        QTRY_COMPARE(find->count(), 6);
        find->findNext(3);
        QCOMPARE(chosen.last().at(0).toInt(), 4);
        find->findPrevious(4);
        find->findPrevious(3);
        QCOMPARE(chosen.last().at(0).toInt(), 2);

        find->field()->setText(QStringLiteral("nowhere"));
        QSignalSpy status(find, &PdfFind::statusText);
        find->findNext(0);
        QTRY_VERIFY_WITH_TIMEOUT(status.last().at(0).toString().contains(QStringLiteral("not found")), 5000);
        QCOMPARE(chosen.size(), 4);
    }

private:
    bool compileFixture()
    {
        const QString fixture = QStringLiteral(TAVREL_SOURCE_DIR "/tests/data/pdf/");
        for (const char *name : { "main.tex", "chapter.tex" }) {
            QFile::remove(dir_.filePath(QLatin1String(name)));
            if (!QFile::copy(fixture + QLatin1String(name), dir_.filePath(QLatin1String(name))))
                return false;
        }
        QProcess tex;
        tex.setWorkingDirectory(dir_.path());
        tex.start(QStringLiteral("pdflatex"),
            { QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-synctex=1"), QStringLiteral("main.tex") });
        return tex.waitForFinished(60000) && tex.exitCode() == 0;
    }

    std::unique_ptr<TestEnvironment> env_;
    QTemporaryDir dir_;
    std::unique_ptr<PdfPane> pane_;
};

QTEST_MAIN(TestPdfPane)
#include "tst_pdfpane.moc"
