#pragma once

#include "table/TableModel.h"

#include <QChar>
#include <QString>

#include <functional>
#include <optional>

// The LaTeX text of the table wizard: a table environment whose tabular has
// one fixed-size box per cell, and the reading of exactly that text back
// into a model. Text that GenerateTable did not write is refused.

struct TTableWriteOptions {
    // Separator of the two decimals of every size. TeX reads '.' and ',';
    // any other character is written as '.'.
    QChar decimalSeparator = QLatin1Char('.');
    // Polled before each cell; true stops the output at that cell boundary.
    std::function<bool()> cancelled;
    // Called after each cell with the cells done and the cell count.
    std::function<void(int done, int total)> progress;
};

struct TTableText {
    QString text; // CR LF line ends, no line break after \end{table}
    bool complete = true; // false when cancelled: text holds the cells written so far
};

TTableText GenerateTable(const TTableModel &model, const TTableWriteOptions &options = {});

// The model that text (a table GenerateTable wrote, starting with its
// comment line; any line ends) describes, or nullopt when the text does not
// fit that layout. Lines the text does not carry are set from what it does:
// the vertical lines of the tabular's column specification hold for every
// row, and a rule above a row is both that row's top and the bottom of the
// row above it.
std::optional<TTableModel> ReadTableBack(const QString &text);

// What the user is told when ReadTableBack refuses a text.
QString TableScanError();

// A cancel check on the program's Esc key state. A press before this call
// does not count.
std::function<bool()> EscCancelCheck();
