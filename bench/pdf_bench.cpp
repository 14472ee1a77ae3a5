// The PDF pane on a generated 300-page document compiled by pdflatex with
// SyncTeX (a book of three \include'd parts). Measures, median of the runs:
// - after a run: the PDF read again until the first visible page is shown
//   (the reload, the layout and the worker's rendering of that page);
// - forward search from a source line to its boxes and inverse search from
//   a point of a page to its line; the reading of the .synctex.gz, which
//   the pane does in the background after a reload, and the first search
//   in the pane asked at once and half a second after the reload;
// - the longest block of the window while it scrolls through the whole
//   document, at three zooms.
// Goals: first page under 300 ms; searches under 50 ms; no scroll step
// over 50 ms.
//
//   QT_QPA_PLATFORM=offscreen build/tests-bin/pdf_bench [runs]
#include "pdf/PdfPane.h"
#include "pdf/PdfView.h"
#include "pdf/SyncTeXIndex.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPdfDocument>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const words[] = { "analysis", "theory", "method", "data", "model", "results", "study", "approach",
    "system", "network", "learning", "quantum", "field", "structure", "dynamic", "linear", "stochastic" };

// A part of the book: sections of plain paragraphs, one line of source each.
QByteArray part(int number, int paragraphs)
{
    QByteArray text;
    for (int p = 0; p < paragraphs; ++p) {
        if (p % 12 == 0)
            text += "\\section{Section " + QByteArray::number(number) + "." + QByteArray::number(p / 12) + "}\n";
        for (int w = 0; w < 90; ++w)
            text += QByteArray(words[(p * 7 + w * 3) % 17]) + ' ';
        text += "\n\n";
    }
    return text;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

bool rewrite(const QString &pdf, const QByteArray &bytes, int run)
{
    QFile out(pdf);
    const QByteArray tail = "% run " + QByteArray::number(run) + '\n';
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.write(tail) == tail.size();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTemporaryDir dir;
    constexpr int paragraphsPerPart = 450; // about 300 pages in all
    QFile main(dir.filePath(QStringLiteral("book.tex")));
    if (!main.open(QIODevice::WriteOnly))
        return 1;
    main.write("\\documentclass{article}\n\\begin{document}\n\\include{part1}\n\\include{part2}\n"
               "\\include{part3}\n\\end{document}\n");
    main.close();
    for (int n = 1; n <= 3; ++n) {
        QFile file(dir.filePath(QStringLiteral("part%1.tex").arg(n)));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(part(n, paragraphsPerPart));
    }
    QProcess tex;
    tex.setWorkingDirectory(dir.path());
    tex.start(QStringLiteral("pdflatex"),
        { QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-synctex=1"), QStringLiteral("book.tex") });
    if (!tex.waitForFinished(300000) || tex.exitCode() != 0) {
        std::fprintf(stderr, "pdflatex failed: is it installed?\n");
        return 1;
    }
    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    QFile pdfFile(pdf);
    if (!pdfFile.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = pdfFile.readAll();
    pdfFile.close();

    PdfPane pane;
    pane.resize(700, 900);
    pane.show();
    pane.showFile(pdf);
    PdfView *view = pane.view();
    std::printf("%d pages, %.1f MB PDF\n", pane.document()->pageCount(), bytes.size() / 1e6);

    // After a run: the file is new, the pane reads it and shows the page
    // the user was on.
    std::vector<double> firstPage;
    for (int run = 0; run < runs; ++run) {
        view->goToPage(150);
        QEventLoop settle; // the pictures of the last run arrive
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        // The run writes the file anew; a comment after the end makes it
        // differ from the last, as a new run's file does.
        if (!rewrite(pdf, bytes, run))
            return 1;

        QEventLoop wait;
        bool shown = false;
        const auto connection = QObject::connect(view, &PdfView::pageShown, &wait, [&](int page) {
            if (page == view->currentPage()) {
                shown = true;
                wait.quit();
            }
        });
        QTimer::singleShot(10000, &wait, &QEventLoop::quit);
        QElapsedTimer timer;
        timer.start();
        pane.reload();
        if (!shown)
            wait.exec();
        firstPage.push_back(ms(timer));
        QObject::disconnect(connection);
        if (!shown)
            std::printf("run %d: no page shown within 10 s\n", run);
    }
    std::printf("after a run, first page shown: median %.1f ms (goal < 300 ms)\n", median(firstPage));

    // Searches. The pane reads the SyncTeX data in the background after a
    // reload. A search asked at once returns at once and is answered when
    // that reading ends; one asked half a second later (a user's click)
    // finds it read.
    std::vector<double> atOnceBlock, atOnceAnswer, afterClick, openTimes, forwardTimes, inverseTimes;
    const QString source = dir.filePath(QStringLiteral("part2.tex"));
    for (int run = 0; run < runs; ++run) {
        for (const bool wait : { false, true }) {
            if (!rewrite(pdf, bytes, 100 + 2 * run + int(wait)))
                return 1;
            pane.reload();
            if (wait) {
                QEventLoop click;
                QTimer::singleShot(500, &click, &QEventLoop::quit);
                click.exec();
            }
            QElapsedTimer timer;
            timer.start();
            pane.showSource(source, 400 + run);
            (wait ? afterClick : atOnceBlock).push_back(ms(timer));
            if (!wait) {
                while (pane.isReadingSyncTeX() || !view->isMarking())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                atOnceAnswer.push_back(ms(timer));
            }
        }

        QElapsedTimer timer;
        timer.start();
        SyncTeXIndex index;
        index.open(pdf);
        openTimes.push_back(ms(timer));
        for (int line = 2 + run; line < 1500; line += 97) {
            timer.restart();
            const SyncTeXIndex::Place place = index.forward(source, line);
            forwardTimes.push_back(ms(timer));
            if (place.page < 0 || place.boxes.isEmpty())
                continue;
            timer.restart();
            index.inverse(place.page, place.boxes.first().center());
            inverseTimes.push_back(ms(timer));
        }
    }
    std::printf("reading .synctex.gz (in the background after a run): median %.1f ms\n", median(openTimes));
    std::printf("first search in the pane right after a reload: blocks the window %.2f ms (max %.2f), "
                "answered after %.1f ms (the reading)\n",
        median(atOnceBlock), atOnceBlock.empty() ? 0 : *std::max_element(atOnceBlock.begin(), atOnceBlock.end()),
        median(atOnceAnswer));
    std::printf("first search in the pane 500 ms after a reload: median %.2f ms (goal < 50 ms)\n", median(afterClick));
    std::printf("forward search: median %.2f ms, max %.2f ms (goal < 50 ms)\n", median(forwardTimes),
        forwardTimes.empty() ? 0 : *std::max_element(forwardTimes.begin(), forwardTimes.end()));
    std::printf("inverse search: median %.2f ms, max %.2f ms (goal < 50 ms)\n", median(inverseTimes),
        inverseTimes.empty() ? 0 : *std::max_element(inverseTimes.begin(), inverseTimes.end()));

    // Scrolling as a user does it, fast, for each zoom: half a window every
    // 16 ms from the first page to the last while the pages render. A timer of
    // no interval fires on every turn of the event loop, so the longest
    // gap between its shots is the longest the window was blocked.
    const struct {
        const char *name;
        double scale; // 0: fit width, -1: fit page
    } zooms[] = { { "fit width", 0 }, { "fit page", -1 }, { "200 %", 2.0 } };
    double longestOfAll = 0;
    for (const auto &zoom : zooms) {
        if (zoom.scale == 0)
            view->setZoomMode(PdfView::Zoom::FitWidth);
        else if (zoom.scale < 0)
            view->setZoomMode(PdfView::Zoom::FitPage);
        else
            view->setScale(zoom.scale);
        view->goToPage(0);
        QScrollBar *bar = view->verticalScrollBar();
        QEventLoop scrolling;
        QTimer step;
        step.setInterval(16);
        int steps = 0;
        QObject::connect(&step, &QTimer::timeout, &scrolling, [&] {
            bar->setValue(bar->value() + bar->pageStep() / 2);
            ++steps;
            if (bar->value() >= bar->maximum())
                scrolling.quit();
        });
        QTimer beat;
        beat.setInterval(0);
        QElapsedTimer sinceBeat;
        double longest = 0;
        std::vector<double> gaps;
        QObject::connect(&beat, &QTimer::timeout, &scrolling, [&] {
            if (sinceBeat.isValid()) {
                gaps.push_back(ms(sinceBeat));
                longest = std::max(longest, gaps.back());
            }
            sinceBeat.start();
        });
        QElapsedTimer whole;
        whole.start();
        step.start();
        beat.start();
        scrolling.exec();
        longestOfAll = std::max(longestOfAll, longest);
        const auto overAFrame = std::count_if(gaps.begin(), gaps.end(), [](double gap) { return gap > 16; });
        std::printf("scrolling at %s: %d steps in %.1f s, longest block %.2f ms, %td blocks over 16 ms\n", zoom.name,
            steps, ms(whole) / 1000, longest, overAFrame);
    }
    std::printf("scrolling: longest block %.2f ms (goal < 50 ms)\n", longestOfAll);
    return 0;
}
