#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

// Where the pages of a document sit in the view: one column, centred,
// with a margin around and a gap between pages. Page sizes are in PDF
// points, the layout in pixels at a scale (pixels per point).
class PageLayout {
public:
    static constexpr int Margin = 8;
    static constexpr int Gap = 8;
    static constexpr double MinScale = 0.1;
    static constexpr double MaxScale = 8.0;

    // The scale at which the widest page fills the width, or the largest
    // page fits the viewport whole; never outside MinScale..MaxScale.
    static double fitWidthScale(const QList<QSizeF> &pages, int viewportWidth);
    static double fitPageScale(const QList<QSizeF> &pages, QSize viewport);

    void layout(const QList<QSizeF> &pages, double scale, int viewportWidth);

    int pageCount() const { return int(rects_.size()); }
    double scale() const { return scale_; }
    QSize contentSize() const { return content_; }
    QRect pageRect(int page) const;
    // The page under a point of the content, or -1 (margins and gaps).
    int pageAt(QPoint content) const;
    // The page that covers the height, or the nearest one below it.
    int pageAtHeight(int y) const;
    // The pages that meet the rectangle, in order.
    QList<int> pagesIn(const QRect &content) const;
    // Between content pixels and points on a page.
    QPointF toPage(int page, QPoint content) const;
    QRect toContent(int page, const QRectF &points) const;

private:
    QList<QRect> rects_;
    double scale_ = 1.0;
    QSize content_;
};
