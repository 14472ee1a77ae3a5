#pragma once

#include "pdf/PdfFile.h"
#include "pdf/SyncTeXIndex.h"

#include <QFutureWatcher>
#include <QPointF>
#include <QWidget>

#include <memory>
#include <optional>

class PdfFind;
class PdfOutline;
class PdfView;
class QAction;
class QBuffer;
class QFileSystemWatcher;
class QLabel;
class QPdfDocument;
class QSpinBox;
class QStackedWidget;
class QTimer;

// The PDF pane: a toolbar (pages, zoom, find) over the pages of one PDF
// and its bookmarks when it has them, or a message where there are none to
// show (no file yet, one being written, a damaged one). The file is read again whenever it changes, keeping the
// page and the zoom; SyncTeX leads from a source line to its place in the
// pages and from a Ctrl+click in them back to the source.
class PdfPane : public QWidget {
    Q_OBJECT
public:
    explicit PdfPane(QWidget *parent = nullptr);
    ~PdfPane() override;

    // Shows the PDF; the same file again is a reload that keeps the place.
    void showFile(const QString &pdfPath);
    // Reads the file again now.
    void reload();
    QString file() const { return path_; }
    // The text shown instead of the pages; empty while pages show.
    QString message() const;
    PdfView *view() const { return view_; }
    PdfFind *find() const { return find_; }
    PdfOutline *outline() const { return outline_; }
    QPdfDocument *document() const { return document_; }

    // Forward search: marks the place the source line made. False, with a
    // status text, when there is no PDF, no SyncTeX data or no place. While
    // the SyncTeX data are still being read (just after a run) the answer
    // comes when they are: true, and the place is marked then.
    bool showSource(const QString &sourceFile, int line, int column = 0);
    // The SyncTeX data are being read; searches asked now are answered
    // when they are.
    bool isReadingSyncTeX() const { return reading_.isRunning(); }

Q_SIGNALS:
    // A Ctrl+click in the pages asks for this source line.
    void sourceRequested(const QString &file, int line);
    void statusText(const QString &text);

private:
    void load();
    void showMessage(const QString &text);
    void watch();
    void updatePageControls();
    // The SyncTeX data are read in the background after each reload, and
    // again when asked for after a run wrote them anew.
    void readSyncTeX();
    // Adopts the data of a reading that ended; false when none did.
    bool takeReading();
    void syncTeXRead();
    // The data read, or none (a status text says why); false when they
    // are still being read, so the search waits for them.
    bool syncTeXReady();
    SyncTeXIndex *syncTeX() const;
    void forward(const QString &sourceFile, int line, int column);
    void inverse(int page, QPointF point);

    QString path_;
    QPdfDocument *document_;
    std::unique_ptr<QBuffer> buffer_;
    PdfFile read_; // the bytes the document shows
    bool showing_ = false; // pages of this file are shown
    std::shared_ptr<SyncTeXIndex> syncTeX_;
    QFutureWatcher<std::shared_ptr<SyncTeXIndex>> reading_;
    // The last search asked while the data were read; the newest wins.
    struct Forward {
        QString file;
        int line;
        int column;
    };
    struct Inverse {
        int page;
        QPointF point;
    };
    std::optional<Forward> pendingForward_;
    std::optional<Inverse> pendingInverse_;
    PdfView *view_;
    QLabel *message_;
    QStackedWidget *stack_;
    QSpinBox *pageBox_;
    QLabel *pageCount_;
    PdfFind *find_ = nullptr;
    PdfOutline *outline_ = nullptr;
    QFileSystemWatcher *watcher_;
    QTimer *reloadTimer_; // settles a burst of changes into one reading
    int retries_ = 0;
};
