/*
 * A clickable frame that shows the four lines of a cell and asks for one to be switched. setLines
 * stores the flags in lines_, indexed by TTableEdge, and repaints. A mouse press picks an edge and
 * emits lineClicked; the receiver changes the table and calls setLines again.
 */
#include "table/TableLineToggles.h"

#include <QMouseEvent>
#include <QPainter>

TableLineToggles::TableLineToggles(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("LineToggles"));
    setFrameShape(QFrame::StyledPanel);
    setToolTip(tr("Click to add / remove lines."));
    setStatusTip(toolTip());
    setCursor(Qt::PointingHandCursor);
}

void TableLineToggles::setLines(bool left, bool top, bool right, bool bottom)
{
    lines_[int(TTableEdge::Left)] = left;
    lines_[int(TTableEdge::Top)] = top;
    lines_[int(TTableEdge::Right)] = right;
    lines_[int(TTableEdge::Bottom)] = bottom;
    update();
}

QSize TableLineToggles::sizeHint() const
{
    return { 56, 56 };
}

void TableLineToggles::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The drawn lines sit 10 pixels inside the contents. Each is shortened by inset at both ends,
    // so the four never meet at a corner.
    const QRect box = contentsRect().adjusted(10, 10, -11, -11);
    const int inset = 4;
    // The lines are in TTableEdge order, so lines_[i] is the flag of edge i.
    const QLine edges[4] = {
        { box.left(), box.top() + inset, box.left(), box.bottom() - inset },
        { box.left() + inset, box.top(), box.right() - inset, box.top() },
        { box.right(), box.top() + inset, box.right(), box.bottom() - inset },
        { box.left() + inset, box.bottom(), box.right() - inset, box.bottom() },
    };
    for (int i = 0; i < 4; ++i) {
        painter.setPen(lines_[i] ? QPen(Qt::black, 3) : QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
        painter.drawLine(edges[i]);
    }
}

void TableLineToggles::mousePressEvent(QMouseEvent *event)
{
    // The diagonals cut the box into four triangles, one per edge.
    const QPointF p = event->position() - QRectF(rect()).center();
    // Dividing by the width and the height makes the split follow the widget's own diagonals, not
    // 45 degrees, and qMax avoids a division by zero. Example: in a 100 x 50 widget, a press 30
    // right and 10 below the centre gives 0.3 and 0.2, so Right.
    const qreal x = p.x() / qMax(1, width());
    const qreal y = p.y() / qMax(1, height());
    TTableEdge edge;
    if (qAbs(x) > qAbs(y))
        edge = x < 0 ? TTableEdge::Left : TTableEdge::Right;
    else
        edge = y < 0 ? TTableEdge::Top : TTableEdge::Bottom;
    Q_EMIT lineClicked(edge);
}
