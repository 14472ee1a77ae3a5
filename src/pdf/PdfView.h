#pragma once

#include "pdf/PageLayout.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPointer>

class QPdfDocument;
class QPdfPageRenderer;
class QTimer;

// The pages of a PDF in one scrolling column. Pages are rendered in a
// worker thread, the visible ones only, and drawn scaled from their last
// picture until the new one arrives, so zooming and reloading never leave
// the view empty or block the window.
class PdfView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Zoom {
        Custom,
        FitWidth,
        FitPage,
    };
    // Where the view's top edge lies: a page and a height on it in points.
    struct Place {
        int page = 0;
        double y = 0;
    };

    explicit PdfView(QWidget *parent = nullptr);

    void setDocument(QPdfDocument *document);
    // The document was loaded again: lays the pages out anew and renders
    // them, keeping the zoom; the caller puts back the place.
    void documentReloaded();

    Zoom zoomMode() const { return zoom_; }
    void setZoomMode(Zoom zoom);
    double scale() const { return layout_.scale(); }
    // A custom zoom in pixels per point.
    void setScale(double scale);
    void zoomIn();
    void zoomOut();

    Place place() const;
    void setPlace(Place place);
    int pageCount() const { return layout_.pageCount(); }
    // The page most of the view shows (its upper part decides).
    int currentPage() const;
    void goToPage(int page);

    // Scrolls the boxes (points on the page) into view and marks them for
    // a moment.
    void showPlace(int page, const QList<QRectF> &boxes);
    bool isMarking() const { return markPage_ >= 0; }
    QList<QRectF> markedBoxes() const { return markBoxes_; }
    const PageLayout &pageLayout() const { return layout_; }

Q_SIGNALS:
    // Ctrl+click on a page, at a point in points from its top left corner.
    void ctrlClicked(int page, QPointF point);
    void currentPageChanged(int page);
    void zoomChanged();
    // A page's picture for the document as it is now arrived and is shown.
    void pageShown(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Picture {
        QImage image;
        int generation = 0;
    };
    void relayout();
    void updateScrollBars();
    QRect visibleContent() const;
    void requestVisible();
    void pageRendered(int page, QSize size, const QImage &image, quint64 request);
    void reportPage();

    QPointer<QPdfDocument> document_;
    QPdfPageRenderer *renderer_;
    PageLayout layout_;
    Zoom zoom_ = Zoom::FitWidth;
    double customScale_ = 1.0;
    int generation_ = 0; // counts reloads: older pictures are only stand-ins
    QHash<int, Picture> pictures_;
    struct Request {
        int page;
        QSize size;
        int generation;
    };
    QHash<quint64, Request> requests_;
    int reportedPage_ = -1;
    int markPage_ = -1;
    QList<QRectF> markBoxes_;
    QTimer *markTimer_;
};
