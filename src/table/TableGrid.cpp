/*
 * Presents a TTableModel to a Qt table view, and draws and edits its cells. TableGridModel holds
 * its own copy of the table. The dialog computes each edit on a TTableModel and hands the result
 * in through the set, change, insert or remove method that sends the notice the view needs.
 * TableCellDelegate reads texts, alignments and the LinesRole mask back through data() to paint
 * each cell, and its line editor reports each keystroke. TableGridView pushes an open editor's
 * text into the model through setData before the table is read or replaced.
 */
#include "table/TableGrid.h"

#include <QLineEdit>
#include <QPainter>

void TableGridModel::setTable(const TTableModel &table)
{
    // A reset, so the view drops its indexes and rereads the row and column counts.
    beginResetModel();
    table_ = table;
    endResetModel();
}

void TableGridModel::changeTable(const TTableModel &table)
{
    // Only for a table of the same size. One dataChanged over the whole rectangle, from (0, 0) to
    // the last cell, repaints every cell without touching the headers.
    table_ = table;
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TableGridModel::insertColumnFrom(const TTableModel &table, int at)
{
    // The insert notice lets the view's header add a section at at and shift the sizes after it.
    // The copy is swapped in between begin and end, so the counts grow exactly then.
    beginInsertColumns({}, at, at);
    table_ = table;
    endInsertColumns();
    // An insert also changes the lines of the cells beside it, so all cells are reported changed.
    // The header numbers after at shift by one, hence the header notice.
    changeTable(table);
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TableGridModel::removeColumnFrom(const TTableModel &table, int at)
{
    // As insertColumnFrom, but the header drops the section at at and the sizes after it move
    // back.
    beginRemoveColumns({}, at, at);
    table_ = table;
    endRemoveColumns();
    changeTable(table);
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TableGridModel::insertRowFrom(const TTableModel &table, int at)
{
    // As for columns, in the vertical direction.
    beginInsertRows({}, at, at);
    table_ = table;
    endInsertRows();
    changeTable(table);
    Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void TableGridModel::removeRowFrom(const TTableModel &table, int at)
{
    beginRemoveRows({}, at, at);
    table_ = table;
    endRemoveRows();
    changeTable(table);
    Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

int TableGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : table_.rows();
}

int TableGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table_.cols();
}

QVariant TableGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The view gives row and column; the model takes column first, then row.
    const TTableCell &cell = table_.cell(index.column(), index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.text;
    case Qt::TextAlignmentRole: {
        // Centre maps to AlignHCenter and Middle to AlignVCenter, and the two are joined into one
        // int for this role.
        const Qt::Alignment h = cell.hAlign == THAlign::Left ? Qt::AlignLeft
            : cell.hAlign == THAlign::Right                  ? Qt::AlignRight
                                                             : Qt::AlignHCenter;
        const Qt::Alignment v = cell.vAlign == TVAlign::Top ? Qt::AlignTop
            : cell.vAlign == TVAlign::Bottom                ? Qt::AlignBottom
                                                            : Qt::AlignVCenter;
        return int(h | v);
    }
    case LinesRole:
        // Example: a cell with a left and a bottom line gives 1 | 8 = 9.
        return (cell.left ? LeftLine : 0) | (cell.top ? TopLine : 0) | (cell.right ? RightLine : 0)
            | (cell.bottom ? BottomLine : 0);
    default:
        return {};
    }
}

bool TableGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the text changes here; lines and alignments come in through changeTable.
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    table_.cell(index.column(), index.row()).text = value.toString();
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex &index) const
{
    // Every cell is editable.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant TableGridModel::headerData(int section, Qt::Orientation, int role) const
{
    // Both headers number from 1, while the model counts from 0.
    if (role == Qt::DisplayRole)
        return section + 1;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

namespace {
// Where the text sits inside its cell.
constexpr int margin = 3;
} // namespace

void TableCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    // A selection colours the whole cell.
    painter->fillRect(rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    // A faint grid where no line is, so the cells stay apart.
    const int lines = index.data(TableGridModel::LinesRole).toInt();
    // Only the right and bottom edges get the faint line. The left and top edges are the
    // neighbours' right and bottom edges, so each shared edge is drawn once.
    painter->setPen(option.palette.color(QPalette::Midlight));
    if (!(lines & TableGridModel::RightLine))
        painter->drawLine(rect.topRight(), rect.bottomRight());
    if (!(lines & TableGridModel::BottomLine))
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    // The text is inset by margin on every side and kept on one line, with the cell's alignment.
    painter->drawText(rect.adjusted(margin, margin, -margin, -margin), int(alignment | Qt::TextSingleLine),
        index.data(Qt::DisplayRole).toString());

    // Ruling lines are drawn last and in black, over the faint grid and the text.
    painter->setPen(Qt::black);
    if (lines & TableGridModel::LeftLine)
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
    if (lines & TableGridModel::TopLine)
        painter->drawLine(rect.topLeft(), rect.topRight());
    if (lines & TableGridModel::RightLine)
        painter->drawLine(rect.topRight(), rect.bottomRight());
    if (lines & TableGridModel::BottomLine)
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

QWidget *TableCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    // A one-line editor takes only the horizontal part of the alignment.
    editor->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask);
    // A persistent index follows the cell if rows or columns are inserted or removed while the
    // editor is open.
    const QPersistentModelIndex at(index);
    // The signal fires on each keystroke; the model's text changes only when the editor's data is
    // committed.
    connect(editor, &QLineEdit::textEdited, this, [this, at](const QString &text) { Q_EMIT textEdited(at, text); });
    return editor;
}

void TableGridView::commitCurrentEditor()
{
    // indexWidget gives the editor open on the current cell, if any. commitData sends its text
    // through the delegate to setData.
    if (QWidget *editor = indexWidget(currentIndex()))
        commitData(editor);
}

void TableGridView::closeCurrentEditor()
{
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        // NoHint closes the editor without moving to another cell.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
