#pragma once

#include <QList>
#include <QRectF>
#include <QWidget>

class QLineEdit;
class QPdfDocument;
class QPdfSearchModel;
class QTimer;

// Find in the PDF: a field whose Enter goes to the next match (Shift+Enter
// to the one before), from the page shown on. The document is searched
// page by page in the background, so a long one answers with its first
// matches before the last page is read.
class PdfFind : public QWidget {
    Q_OBJECT
public:
    explicit PdfFind(QPdfDocument *document, QWidget *parent = nullptr);

    QLineEdit *field() const { return field_; }
    // The matches found so far.
    int count() const;
    // From the current page on (or back); the page shown decides where a
    // new search starts.
    void findNext(int fromPage);
    void findPrevious(int fromPage);
    // The document was read again: the matches are searched anew.
    void documentReloaded();

Q_SIGNALS:
    void resultChosen(int page, const QList<QRectF> &boxes);
    void statusText(const QString &text);
    // Asks for the page shown now, where a search starts.
    void pageWanted(int *page);

private:
    // final: the background search is taken as done.
    void go(int step, int fromPage, bool final = false);
    // The nearest match from the page in the step's direction, or -1 while
    // the pages searched so far cannot tell it yet.
    int nearest(int step, int fromPage) const;
    void searchFor(const QString &text);

    QLineEdit *field_;
    QPdfSearchModel *model_;
    int current_ = -1; // the match shown last
    int pendingStep_ = 0; // a jump that waits for the first matches
    int pendingPage_ = 0;
    QTimer *searchQuiet_; // no new match for a while: the search has ended
};
