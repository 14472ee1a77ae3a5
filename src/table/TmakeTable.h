#pragma once

#include "table/TableEdit.h"
#include "table/TableModel.h"

#include <QDialog>

#include <functional>

class QAbstractButton;
class QDoubleSpinBox;
class QPushButton;
class TableCellDelegate;
class TableGridModel;
class TableGridView;
class TableLineToggles;

// The grid dialog of the table wizard. It edits a table model (texts, lines,
// alignments); the grid's column widths and row heights are the sizes, in
// pixels, and become sizes in ex, measured by the grid font's "x", when the
// table is taken.
class TmakeTable : public QDialog {
    Q_OBJECT
public:
    // The dialog's own boxes; tests answer them.
    struct Boxes {
        std::function<bool(const QString &text)> question; // Yes or No
        std::function<void(const QString &text)> message;
    };

    explicit TmakeTable(QWidget *parent = nullptr);

    Boxes &boxes() { return boxes_; }
    TableGridView *AGrid() const { return grid_; }

    // Shows the table: columns and rows with a size in ex get it, the others
    // the grid's default size.
    void setTable(const TTableModel &table);
    // The table as it is written: the grid's sizes in ex, to two decimals.
    TTableModel table() const;

    // The width and height of "x" in the grid's font.
    double xWidth() const;
    double xHeight() const;

    // The commands of the buttons, on the current cell or the selection.
    void toggleLine(TTableEdge edge);
    void setHAlign(THAlign align);
    void setVAlign(TVAlign align);
    void setColumnWidthEx(double ex);
    void setRowHeightEx(double ex);
    void insertColumn();
    void deleteColumn();
    void insertRow();
    void deleteRow();
    void setMultiselect(bool on);

    // Refuses a table whose cell text would not compile or read back: the
    // message names the cell, which becomes the current one.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<QPoint> selectedCells() const;
    QPoint currentCell() const;
    void changeCells(const std::function<void(TTableModel &, const QList<QPoint> &)> &change);
    void showCurrent();
    void widenColumn(const QModelIndex &index, const QString &text);
    void editCurrent();
    bool ask(const QString &text);
    void tell(const QString &text);

    Boxes boxes_;
    TableGridModel *model_;
    TableGridView *grid_;
    TableCellDelegate *delegate_;
    TableLineToggles *lines_;
    QAbstractButton *hAlign_[3];
    QAbstractButton *vAlign_[3];
    QDoubleSpinBox *width_;
    QDoubleSpinBox *height_;
    QPushButton *multiselect_;
};
