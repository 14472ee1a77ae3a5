/*
 * Builds table models and converts the grid's pixel sizes to ex and back.
 */
#include "table/TableModel.h"

#include <QtGlobal>

#include <cmath>

TTableModel::TTableModel(int colCount, int rowCount)
    : cols_(qBound(1, colCount, MaxCount)), rows_(qBound(1, rowCount, MaxCount)), cells_(qsizetype(cols_) * rows_), widths_(cols_, 0.0), heights_(rows_, 0.0)
{
}

TTableModel SetUpNewTable(int colCount, int rowCount)
{
    TTableModel model(colCount, rowCount);
    for (int r = 0; r < model.rows(); ++r)
        for (int c = 0; c < model.cols(); ++c) {
            TTableCell &cell = model.cell(c, r);
            // Every edge is on, so both sides of each shared edge agree.
            cell.left = cell.top = cell.right = cell.bottom = true;
        }
    return model;
}

double TableWidthEx(int pixels, double xWidth)
{
    return pixels / xWidth;
}

double TableHeightEx(int pixels, double xHeight)
{
    // The half ex is added here and taken off in TableHeightPixels. With xHeight 8, 20 pixels give
    // 3.0 ex, and 3.0 ex gives 8 * 2.5 = 20 pixels.
    return pixels / xHeight + 0.5;
}

namespace {
// Sizes read from a text can be anything; a grid size is a sane int.
int roundedPixels(double value)
{
    // NaN and infinities become 0, and the clamp keeps the rounded value within int.
    if (!std::isfinite(value))
        return 0;
    return int(std::lround(qBound(-1.0e9, value, 1.0e9)));
}
} // namespace

int TableWidthPixels(double ex, double xWidth)
{
    return roundedPixels(xWidth * ex);
}

int TableHeightPixels(double ex, double xHeight)
{
    return roundedPixels(xHeight * (ex - 0.5));
}
