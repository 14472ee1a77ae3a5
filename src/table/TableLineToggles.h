#pragma once

#include "table/TableEdit.h"

#include <QFrame>

// A small box with four short lines, one per edge of a cell: it shows the
// current cell's lines, and a click on a line or its side of the frame asks
// for that line to be switched.
class TableLineToggles : public QFrame {
    Q_OBJECT
public:
    explicit TableLineToggles(QWidget *parent = nullptr);

    void setLines(bool left, bool top, bool right, bool bottom);
    bool line(TTableEdge edge) const { return lines_[int(edge)]; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void lineClicked(TTableEdge edge);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool lines_[4] = {};
};
