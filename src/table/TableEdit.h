#pragma once

#include "table/TableModel.h"

#include <QList>
#include <QPoint>
#include <QString>

// The edits of the grid dialog on a table model, apart from its widgets.
// Every edit keeps the two sides of a shared edge equal: a cell's top line
// is the bottom line of the cell above, its left line the right line of the
// cell to its left.

enum class TTableEdge { Left,
    Top,
    Right,
    Bottom };

// Sets one edge of each cell (x: column, y: row, from 0) and the same edge
// seen from the neighbour. A vertical line is set for the whole column: the
// written table draws vertical lines from its column specification, which
// holds for every row.
void SetTableLine(TTableModel &model, const QList<QPoint> &cells, TTableEdge edge, bool on);

// A column put before column at (from 0; at == cols() appends): empty texts,
// centred and bottom-aligned, the width and the top and bottom lines of the
// column it is put before, and on both sides the line that column had on its
// left. Only for a model with fewer than TTableModel::MaxCount columns.
TTableModel TableWithColumnInserted(const TTableModel &model, int at);
// Without column at; the line left of it stays where it was. Only for a
// model with more than one column.
TTableModel TableWithColumnDeleted(const TTableModel &model, int at);
// As the column edits, for rows: a new row takes the height and the left and
// right lines of the row it is put before, and that row's top line on both
// sides; after a delete the line above the deleted row stays.
TTableModel TableWithRowInserted(const TTableModel &model, int at);
TTableModel TableWithRowDeleted(const TTableModel &model, int at);

// Why text cannot be a cell of a written table, or an empty text when it
// can: the written table must compile and read back, so a cell holds no
// alignment tab "&", no line break "\\", no comment "%" or parameter "#",
// no line end, no lone backslash at its end and only balanced braces. A
// character after a backslash is escaped ("\&", "\{").
QString TableCellTextError(const QString &text);
