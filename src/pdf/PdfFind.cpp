/*
 * A find field over a QPdfSearchModel that searches the document in the background and adds
 * matches as it finds them. Enter steps from the current match. With no current match it looks for
 * the match nearest the page the view reports, and if the search has not reached one yet it keeps
 * the step as pending. Each batch of new results retries the pending step and restarts a
 * one-second timer. When the timer runs out, the step runs as final, so it can wrap around or
 * report that nothing was found.
 */
#include "pdf/PdfFind.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPdfLink>
#include <QPdfSearchModel>
#include <QTimer>

PdfFind::PdfFind(QPdfDocument *document, QWidget *parent)
    : QWidget(parent), field_(new QLineEdit(this)), model_(new QPdfSearchModel(this)), searchQuiet_(new QTimer(this))
{
    searchQuiet_->setSingleShot(true);
    // A second without new results counts as the end of the search.
    searchQuiet_->setInterval(1000);
    connect(searchQuiet_, &QTimer::timeout, this, [this] {
        if (pendingStep_ != 0) {
            const int step = pendingStep_;
            pendingStep_ = 0;
            go(step, pendingPage_, true);
        }
    });
    setObjectName(QStringLiteral("PdfFind"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    field_->setObjectName(QStringLiteral("pdfFindText"));
    field_->setPlaceholderText(tr("Find in PDF"));
    field_->setClearButtonEnabled(true);
    field_->setToolTip(tr("Enter: next match; Shift+Enter: the match before"));
    layout->addWidget(field_);
    model_->setDocument(document);
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        int page = 0;
        // page stays 0 unless a receiver fills it in.
        Q_EMIT pageWanted(&page);
        if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
            findPrevious(page);
        else
            findNext(page);
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (pendingStep_ == 0)
            return;
        searchQuiet_->start();
        if (nearest(pendingStep_, pendingPage_) >= 0) {
            const int step = pendingStep_;
            pendingStep_ = 0;
            go(step, pendingPage_);
        }
    });
}

int PdfFind::count() const
{
    return model_->rowCount({});
}

void PdfFind::searchFor(const QString &text)
{
    // The same text keeps the current match, so pressing Enter again moves on through the matches.
    if (text == model_->searchString())
        return;
    current_ = -1;
    model_->setSearchString(text);
}

void PdfFind::findNext(int fromPage)
{
    searchFor(field_->text());
    go(1, fromPage);
}

void PdfFind::findPrevious(int fromPage)
{
    searchFor(field_->text());
    go(-1, fromPage);
}

void PdfFind::documentReloaded()
{
    // The model searches the document it is given again from the start.
    const QString text = model_->searchString();
    // Clearing the text first makes the model search again even though the text has not changed.
    // Old result indices no longer apply, so current_ is reset.
    model_->setSearchString(QString());
    model_->setSearchString(text);
    current_ = -1;
}

int PdfFind::nearest(int step, int fromPage) const
{
    // The pages are searched from the first on, so the first match at or
    // after the page is the nearest one, and going back the last one before
    // it is known once a match beyond it came.
    const int total = count();
    int found = -1;
    // With matches on pages 1, 3, 3 and 6 and fromPage 4, a forward step returns index 3 (page 6).
    // A backward step returns index 2 (the last match on page 3) once the page-6 match has been
    // seen.
    for (int index = 0; index < total; ++index) {
        const int page = model_->resultAtIndex(index).page();
        if (step > 0 && page >= fromPage)
            return index;
        if (step < 0 && page <= fromPage)
            found = index;
        if (step < 0 && page > fromPage)
            return found;
    }
    return -1;
}

void PdfFind::go(int step, int fromPage, bool final)
{
    if (field_->text().isEmpty())
        return;
    const int total = count();
    int next = -1;
    if (current_ >= 0 && current_ < total) {
        // Wraps around both ends: with 4 matches, a forward step from index 3 goes to 0, and a
        // backward step from 0 goes to 3.
        next = (current_ + step + total) % total;
    } else {
        next = nearest(step, fromPage);
        if (next < 0 && !final) {
            // The background search has not reached it yet.
            pendingStep_ = step;
            pendingPage_ = fromPage;
            searchQuiet_->start();
            Q_EMIT statusText(tr("Searching the PDF for \"%1\"...").arg(field_->text()));
            return;
        }
        if (next < 0 && total > 0)
            next = step > 0 ? 0 : total - 1; // round the end
    }
    if (next < 0) {
        Q_EMIT statusText(tr("\"%1\" not found in the PDF.").arg(field_->text()));
        return;
    }
    current_ = next;
    const QPdfLink link = model_->resultAtIndex(next);
    // The match number shown counts from 1.
    Q_EMIT statusText(tr("Match %1 of %2.").arg(next + 1).arg(total));
    Q_EMIT resultChosen(link.page(), link.rectangles());
}
