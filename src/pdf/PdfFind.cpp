#include "pdf/PdfFind.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPdfLink>
#include <QPdfSearchModel>

PdfFind::PdfFind(QPdfDocument *document, QWidget *parent)
    : QWidget(parent), field_(new QLineEdit(this)), model_(new QPdfSearchModel(this))
{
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
        Q_EMIT pageWanted(&page);
        if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
            findPrevious(page);
        else
            findNext(page);
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (pendingStep_ != 0) {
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
    model_->setSearchString(QString());
    model_->setSearchString(text);
    current_ = -1;
}

void PdfFind::go(int step, int fromPage)
{
    if (field_->text().isEmpty())
        return;
    const int total = count();
    if (total == 0) {
        // The background search may not have reached a match yet.
        pendingStep_ = step;
        pendingPage_ = fromPage;
        Q_EMIT statusText(tr("\"%1\" not found in the PDF.").arg(field_->text()));
        return;
    }
    int next = -1;
    if (current_ >= 0 && current_ < total) {
        next = (current_ + step + total) % total;
    } else {
        // The first match on or after the page shown (before it, going back).
        for (int i = 0; i < total && next < 0; ++i) {
            const int index = step > 0 ? i : total - 1 - i;
            const int page = model_->resultAtIndex(index).page();
            if (step > 0 ? page >= fromPage : page <= fromPage)
                next = index;
        }
        if (next < 0)
            next = step > 0 ? 0 : total - 1;
    }
    current_ = next;
    const QPdfLink link = model_->resultAtIndex(next);
    Q_EMIT statusText(tr("Match %1 of %2.").arg(next + 1).arg(total));
    Q_EMIT resultChosen(link.page(), link.rectangles());
}
