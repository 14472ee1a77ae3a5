#pragma once

#include "table/TableModel.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

// The grid of the table wizard: a view model over the table model (texts,
// line flags and alignments; the sizes live in the view's headers) and the
// delegate that draws each cell as the written table will look.
class TableGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The cell's four lines as a mask of Line bits.
    static constexpr int LinesRole = Qt::UserRole + 1;
    enum Line { LeftLine = 1,
        TopLine = 2,
        RightLine = 4,
        BottomLine = 8 };

    using QAbstractTableModel::QAbstractTableModel;

    const TTableModel &table() const { return table_; }
    // A whole new table (a reset).
    void setTable(const TTableModel &table);
    // The same size, other flags, alignments or texts.
    void changeTable(const TTableModel &table);
    // One more or one less column or row at index: the view's headers move
    // their sizes along.
    void insertColumnFrom(const TTableModel &table, int at);
    void removeColumnFrom(const TTableModel &table, int at);
    void insertRowFrom(const TTableModel &table, int at);
    void removeRowFrom(const TTableModel &table, int at);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TTableModel table_;
};

class TableCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

Q_SIGNALS:
    // Each key typed into a cell's editor.
    void textEdited(const QModelIndex &index, const QString &text) const;
};

// The grid's view: the cell editor's text can be taken into the model
// before the model is read or changed, and the editor closed.
class TableGridView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    void commitCurrentEditor();
    void closeCurrentEditor();
};
