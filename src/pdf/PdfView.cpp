#include "pdf/PdfView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr double zoomStep = 1.25;
// Pages kept rendered beyond the visible ones, so that scrolling a little
// shows pictures at once; the rest are dropped to bound the memory.
constexpr int keptAround = 3;
constexpr int markMs = 1500;
} // namespace

PdfView::PdfView(QWidget *parent)
    : QAbstractScrollArea(parent), renderer_(new QPdfPageRenderer(this)), markTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("PdfView"));
    renderer_->setRenderMode(QPdfPageRenderer::RenderMode::MultiThreaded);
    connect(renderer_, &QPdfPageRenderer::pageRendered, this,
        [this](int page, QSize size, const QImage &image, QPdfDocumentRenderOptions, quint64 request) {
            pageRendered(page, size, image, request);
        });
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // A scroll bar that comes and goes would change the width to fit.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    markTimer_->setSingleShot(true);
    connect(markTimer_, &QTimer::timeout, this, [this] {
        markPage_ = -1;
        markBoxes_.clear();
        viewport()->update();
    });
}

void PdfView::setDocument(QPdfDocument *document)
{
    document_ = document;
    renderer_->setDocument(document);
    documentReloaded();
}

void PdfView::documentReloaded()
{
    ++generation_;
    requests_.clear();
    markTimer_->stop();
    markPage_ = -1;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (!document_ || it.key() >= document_->pageCount())
            it = pictures_.erase(it);
        else
            ++it;
    }
    relayout();
}

void PdfView::relayout()
{
    QList<QSizeF> sizes;
    if (document_) {
        const int count = document_->pageCount();
        sizes.reserve(count);
        for (int page = 0; page < count; ++page)
            sizes.append(document_->pagePointSize(page));
    }
    double scale = customScale_;
    if (zoom_ == Zoom::FitWidth)
        scale = PageLayout::fitWidthScale(sizes, viewport()->width());
    else if (zoom_ == Zoom::FitPage)
        scale = PageLayout::fitPageScale(sizes, viewport()->size());
    const Place kept = place();
    layout_.layout(sizes, scale, viewport()->width());
    updateScrollBars();
    setPlace(kept);
    viewport()->update();
    requestVisible();
    reportPage();
}

void PdfView::updateScrollBars()
{
    const QSize content = layout_.contentSize();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, qMax(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
}

void PdfView::setZoomMode(Zoom zoom)
{
    if (zoom == Zoom::Custom)
        customScale_ = layout_.scale();
    zoom_ = zoom;
    relayout();
    Q_EMIT zoomChanged();
}

void PdfView::setScale(double scale)
{
    customScale_ = std::clamp(scale, PageLayout::MinScale, PageLayout::MaxScale);
    zoom_ = Zoom::Custom;
    relayout();
    Q_EMIT zoomChanged();
}

void PdfView::zoomIn()
{
    setScale(layout_.scale() * zoomStep);
}

void PdfView::zoomOut()
{
    setScale(layout_.scale() / zoomStep);
}

PdfView::Place PdfView::place() const
{
    const int top = verticalScrollBar()->value();
    const int page = layout_.pageAtHeight(top);
    if (page < 0)
        return {};
    return { page, (top - layout_.pageRect(page).top()) / layout_.scale() };
}

void PdfView::setPlace(Place place)
{
    if (layout_.pageCount() == 0)
        return;
    const int page = std::clamp(place.page, 0, layout_.pageCount() - 1);
    verticalScrollBar()->setValue(layout_.pageRect(page).top() + int(std::lround(place.y * layout_.scale())));
}

int PdfView::currentPage() const
{
    return layout_.pageAtHeight(verticalScrollBar()->value() + viewport()->height() / 3);
}

void PdfView::goToPage(int page)
{
    setPlace({ page, -double(PageLayout::Margin) / layout_.scale() });
}

void PdfView::showPlace(int page, const QList<QRectF> &boxes)
{
    if (page < 0 || page >= layout_.pageCount())
        return;
    // A line that made nothing visible (\end{document}) answers with the
    // whole page: that box says where, but marks nothing.
    const double pageHeight = layout_.pageRect(page).height() / layout_.scale();
    QList<QRectF> marks;
    for (const QRectF &box : boxes)
        if (box.height() < pageHeight / 2)
            marks.append(box);
    QRect area;
    for (const QRectF &box : std::as_const(marks))
        area = area.united(layout_.toContent(page, box));
    if (area.isEmpty())
        area = layout_.pageRect(page).adjusted(0, 0, 0, -layout_.pageRect(page).height() + 1);
    // The place a third of the way down, where the eye looks first.
    if (area.top() < verticalScrollBar()->value() || area.bottom() > verticalScrollBar()->value() + viewport()->height())
        verticalScrollBar()->setValue(area.top() - viewport()->height() / 3);
    if (area.left() < horizontalScrollBar()->value()
        || area.right() > horizontalScrollBar()->value() + viewport()->width())
        horizontalScrollBar()->setValue(area.left() - PageLayout::Margin);
    markPage_ = marks.isEmpty() ? -1 : page;
    markBoxes_ = marks;
    markTimer_->start(markMs);
    viewport()->update();
}

QRect PdfView::visibleContent() const
{
    return QRect(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size());
}

void PdfView::requestVisible()
{
    if (!document_ || layout_.pageCount() == 0)
        return;
    const QList<int> visible = layout_.pagesIn(visibleContent());
    if (visible.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    for (int page : visible) {
        const QSize size = layout_.pageRect(page).size() * ratio;
        const auto picture = pictures_.constFind(page);
        if (picture != pictures_.cend() && picture->generation == generation_ && picture->image.size() == size)
            continue;
        bool asked = false;
        for (const Request &request : std::as_const(requests_))
            asked = asked || (request.page == page && request.size == size && request.generation == generation_);
        if (!asked)
            requests_.insert(renderer_->requestPage(page, size), { page, size, generation_ });
    }
    const int first = visible.first() - keptAround;
    const int last = visible.last() + keptAround;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it.key() < first || it.key() > last)
            it = pictures_.erase(it);
        else
            ++it;
    }
}

void PdfView::pageRendered(int page, QSize size, const QImage &image, quint64 request)
{
    const auto asked = requests_.constFind(request);
    if (asked == requests_.cend())
        return; // asked before a reload
    const Request what = *asked;
    requests_.erase(asked);
    if (what.page != page || image.isNull())
        return;
    Picture &picture = pictures_[page];
    picture.image = image;
    picture.image.setDevicePixelRatio(devicePixelRatioF());
    picture.generation = what.generation;
    Q_UNUSED(size);
    viewport()->update(layout_.pageRect(page).translated(-visibleContent().topLeft()));
    if (what.generation == generation_)
        Q_EMIT pageShown(page);
}

void PdfView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QRect visible = visibleContent();
    painter.translate(-visible.topLeft());
    for (int page : layout_.pagesIn(visible)) {
        const QRect rect = layout_.pageRect(page);
        painter.fillRect(rect, Qt::white);
        const auto picture = pictures_.constFind(page);
        if (picture != pictures_.cend()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform,
                picture->image.size() != rect.size() * devicePixelRatioF());
            painter.drawImage(rect, picture->image);
        }
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawRect(rect.adjusted(-1, -1, 0, 0));
        if (page == markPage_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 200, 0, 90));
            for (const QRectF &box : std::as_const(markBoxes_))
                painter.drawRect(layout_.toContent(page, box).adjusted(-2, -2, 2, 2));
        }
    }
}

void PdfView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void PdfView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier) {
        const QPoint content = event->position().toPoint() + visibleContent().topLeft();
        const int page = layout_.pageAt(content);
        if (page >= 0) {
            Q_EMIT ctrlClicked(page, layout_.toPage(page, content));
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void PdfView::keyPressEvent(QKeyEvent *event)
{
    // Home and End take the first and the last page; the scroll area has
    // the arrows and Page Up and Down.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::ControlModifier) {
        if (event->key() == Qt::Key_Home) {
            goToPage(0);
            return;
        }
        if (event->key() == Qt::Key_End) {
            goToPage(pageCount() - 1);
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PdfView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PdfView::scrollContentsBy(int, int)
{
    viewport()->update();
    requestVisible();
    reportPage();
}

void PdfView::reportPage()
{
    const int page = currentPage();
    if (page != reportedPage_) {
        reportedPage_ = page;
        Q_EMIT currentPageChanged(page);
    }
}
