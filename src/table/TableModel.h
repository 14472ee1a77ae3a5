#pragma once

#include <QList>
#include <QString>

#include <cstdint>

// The table of the table wizard as a value: the grid dialog edits a copy,
// GenerateTable writes it as LaTeX and ReadTableBack makes one from that text.

enum class THAlign : std::uint8_t { Left = 0,
    Centre = 1,
    Right = 2 };
enum class TVAlign : std::uint8_t { Top = 0,
    Middle = 1,
    Bottom = 2 };

struct TTableCell {
    QString text;
    // Ruling lines on the four edges. A line between two cells is held by
    // both of them; whoever edits the model keeps the pair equal.
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    THAlign hAlign = THAlign::Centre;
    TVAlign vAlign = TVAlign::Bottom;

    friend bool operator==(const TTableCell &, const TTableCell &) = default;
};

class TTableModel {
public:
    // The grid's storage ends at 100 columns and 100 rows.
    static constexpr int MaxCount = 100;

    // cols x rows cells (each clamped to 1 ... MaxCount) with empty texts, no
    // lines, centred and bottom-aligned, and all sizes 0.
    TTableModel(int colCount = 1, int rowCount = 1);

    int cols() const { return cols_; }
    int rows() const { return rows_; }

    // Columns and rows count from 0 here (the grid's headers are not part of
    // the model).
    TTableCell &cell(int col, int row) { return cells_[row * cols_ + col]; }
    const TTableCell &cell(int col, int row) const { return cells_.at(row * cols_ + col); }

    // Column widths and row heights in ex, as the written table measures them.
    double widthEx(int col) const { return widths_.at(col); }
    void setWidthEx(int col, double ex) { widths_[col] = ex; }
    double heightEx(int row) const { return heights_.at(row); }
    void setHeightEx(int row, double ex) { heights_[row] = ex; }

    friend bool operator==(const TTableModel &, const TTableModel &) = default;

private:
    int cols_;
    int rows_;
    QList<TTableCell> cells_; // row by row
    QList<double> widths_;
    QList<double> heights_;
};

// A new table as the size query makes it: every line on, every cell centred
// and bottom-aligned, widths and heights 0. Its cells start empty.
TTableModel SetUpNewTable(int colCount, int rowCount);

// The sizes the grid shows in pixels and the table writes in ex. xWidth and
// xHeight are the width and height of the text "x" in the grid's font. A
// column measures in widths of "x", a row in heights of "x" plus half an ex.
double TableWidthEx(int pixels, double xWidth);
double TableHeightEx(int pixels, double xHeight);
int TableWidthPixels(double ex, double xWidth);
int TableHeightPixels(double ex, double xHeight);
