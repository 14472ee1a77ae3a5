#pragma once

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

// The SyncTeX data a LaTeX run wrote beside its PDF (".synctex.gz"), read
// once and asked both ways: from a source line to the boxes in the PDF,
// and from a point on a page to the source line. Positions on pages are in
// PDF points from the page's top left corner; pages count from 0 and
// lines from 1.
class SyncTeXIndex {
public:
    SyncTeXIndex();
    ~SyncTeXIndex();
    SyncTeXIndex(const SyncTeXIndex &) = delete;
    SyncTeXIndex &operator=(const SyncTeXIndex &) = delete;

    // Reads the data of the PDF; false when there is none (the run had no
    // -synctex=1) or it cannot be read.
    bool open(const QString &pdfPath);
    bool isOpen() const;
    void close();
    // Whether the data beside the PDF are still those read (a run that
    // ended after the PDF was read writes them anew).
    bool isCurrent() const;
    // The time of the SyncTeX file beside the PDF; invalid when there is none.
    static QDateTime dataStamp(const QString &pdfPath);

    struct Place {
        int page = -1;
        QList<QRectF> boxes; // on that page
    };
    // The boxes the source line produced, on the first page that has any;
    // page -1 when the line left nothing in the PDF (or the file is not
    // one of the run's sources).
    Place forward(const QString &sourceFile, int line, int column = 0) const;

    struct Source {
        QString file; // absolute and clean
        int line = -1; // -1: nothing there
    };
    Source inverse(int page, QPointF point) const;

    // The sources the run read, absolute and clean.
    QStringList sources() const;

private:
    // The name SyncTeX recorded for a source file, or empty.
    QByteArray recordedName(const QString &sourceFile) const;
    QString absoluteSource(const char *recorded) const;

    struct Scanner;
    std::unique_ptr<Scanner> scanner_;
    QString folder_; // the PDF's: relative names are read against it
    QString pdf_;
    QDateTime stamp_; // of the data read
};
