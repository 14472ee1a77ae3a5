/*
 * Computes the scales at which pages fit the view, and lays the pages out as rectangles in content
 * pixels for a given scale. It then answers hit tests and conversions between content pixels and
 * page points from that layout. layout must run before the queries, which read the rectangles and
 * scale it stores. The binary search in pageAtHeight relies on those rectangles going down the
 * column in order.
 */
#include "pdf/PageLayout.h"

#include <algorithm>

namespace {
double bounded(double scale)
{
    // Keeps a computed scale within MinScale..MaxScale.
    return std::clamp(scale, PageLayout::MinScale, PageLayout::MaxScale);
}
} // namespace

double PageLayout::fitWidthScale(const QList<QSizeF> &pages, int viewportWidth)
{
    double widest = 0;
    for (const QSizeF &page : pages)
        widest = std::max(widest, page.width());
    // With no pages, or no page that has a width, the scale stays 1.0.
    if (widest <= 0)
        return 1.0;
    // A 616-pixel viewport and a 600-point page give (616 - 16) / 600 = 1.0.
    return bounded((viewportWidth - 2 * Margin) / widest);
}

double PageLayout::fitPageScale(const QList<QSizeF> &pages, QSize viewport)
{
    double scale = MaxScale;
    for (const QSizeF &page : pages) {
        // Pages with no area are skipped, so they cannot divide by zero.
        if (page.width() <= 0 || page.height() <= 0)
            continue;
        scale = std::min({ scale, (viewport.width() - 2 * Margin) / page.width(),
            (viewport.height() - 2 * Margin) / page.height() });
    }
    return pages.isEmpty() ? 1.0 : bounded(scale);
}

void PageLayout::layout(const QList<QSizeF> &pages, double scale, int viewportWidth)
{
    scale_ = scale;
    rects_.clear();
    rects_.reserve(pages.size());
    int widest = 0;
    for (const QSizeF &page : pages)
        widest = std::max(widest, int(page.width() * scale + 0.5));
    // The content is at least as wide as the viewport, and each page is centred within that width.
    const int width = std::max(widest + 2 * Margin, viewportWidth);
    int y = Margin;
    for (const QSizeF &page : pages) {
        // Sizes round to the nearest pixel, with at least 1 pixel on each side.
        const QSize size(std::max(1, int(page.width() * scale + 0.5)), std::max(1, int(page.height() * scale + 0.5)));
        rects_.append(QRect(QPoint((width - size.width()) / 2, y), size));
        y += size.height() + Gap;
    }
    // Two 100-pixel pages give 8 + 100 + 8 + 100 + 8 = 224. The loop leaves a trailing gap, which
    // the last margin replaces.
    content_ = QSize(width, pages.isEmpty() ? 0 : y - Gap + Margin);
}

QRect PageLayout::pageRect(int page) const
{
    return page >= 0 && page < rects_.size() ? rects_.at(page) : QRect();
}

int PageLayout::pageAtHeight(int y) const
{
    if (rects_.isEmpty())
        return -1;
    // The first page whose bottom (with its gap) lies below the height.
    auto it = std::lower_bound(rects_.cbegin(), rects_.cend(), y,
        [](const QRect &rect, int height) { return rect.bottom() + Gap < height; });
    // A height in the gap after a page counts as that page, and a height below every page gives
    // the last page.
    return it == rects_.cend() ? int(rects_.size()) - 1 : int(it - rects_.cbegin());
}

int PageLayout::pageAt(QPoint content) const
{
    const int page = pageAtHeight(content.y());
    // Points in a margin or a gap, and points beside a centred page, give -1.
    return page >= 0 && rects_.at(page).contains(content) ? page : -1;
}

QList<int> PageLayout::pagesIn(const QRect &content) const
{
    QList<int> result;
    // Starts at the page covering the top edge and stops at the first page that begins below the
    // rectangle.
    for (int page = std::max(0, pageAtHeight(content.top())); page < rects_.size(); ++page) {
        if (rects_.at(page).top() > content.bottom())
            break;
        if (rects_.at(page).intersects(content))
            result.append(page);
    }
    return result;
}

QPointF PageLayout::toPage(int page, QPoint content) const
{
    const QRect rect = pageRect(page);
    return QPointF((content.x() - rect.left()) / scale_, (content.y() - rect.top()) / scale_);
}

QRect PageLayout::toContent(int page, const QRectF &points) const
{
    const QRect rect = pageRect(page);
    return QRectF(rect.left() + points.left() * scale_, rect.top() + points.top() * scale_, points.width() * scale_,
        points.height() * scale_)
        .toAlignedRect();
}
