/*
 * A table-editing dialog: a grid view over a TableGridModel, with a side panel of line toggles,
 * alignment buttons, size boxes and insert/delete buttons. Every edit of lines or alignment goes
 * through changeCells, which copies the model's table, changes the selected cells and hands the
 * whole table back. Column widths and row heights live only in the header sections, in pixels;
 * setTable turns ex into pixels and table() turns pixels back into ex. Any model change first
 * closes the open cell editor, then reopens it with editCurrent and refreshes the side panel with
 * showCurrent.
 */
#include "table/TmakeTable.h"

#include "table/TableGrid.h"
#include "table/TableLineToggles.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Pixel sizes for columns and rows that have no size in ex; smallestSection is the floor for every
// section, whether dragged or set from ex.
constexpr int defaultColumnWidth = 64;
constexpr int defaultRowHeight = 18;
constexpr int smallestSection = 4;
// Room beside the widest text of a column.
constexpr int textRoom = 6;

// Rounds to hundredths, e.g. 3.14159 gives round(314.159) = 314, so 3.14; the size boxes and
// table() both use it, so the shown and the written value agree.
double twoDecimals(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// A size in ex: digits with '.' or ',' as the decimal separator. It reports
// a value when it loses the focus, on Enter and on each click of its arrows.
class SizeBox : public QDoubleSpinBox {
public:
    // Keyboard tracking is off, so typing alone does not report a value; it reaches the dialog
    // through editingFinished or stepBy.
    SizeBox(const char *name, const QString &hint, QWidget *parent) : QDoubleSpinBox(parent)
    {
        setObjectName(QLatin1String(name));
        setToolTip(hint);
        setStatusTip(hint);
        setRange(1, 999);
        setDecimals(2);
        setKeyboardTracking(false);
    }
    // Called only from stepBy; Enter and focus loss are wired to the same setters through
    // editingFinished in the dialog's constructor.
    std::function<void(double)> onEntered;

    // Accepts digits with at most one '.' or ',', e.g. "12,5" but not "1.2.3"; empty is
    // Intermediate so the box can be cleared and retyped. The 1 to 999 range is not checked here.
    QValidator::State validate(QString &input, int &) const override
    {
        static const QRegularExpression number(QStringLiteral("^[0-9]*([.,][0-9]*)?$"));
        if (!number.match(input).hasMatch())
            return QValidator::Invalid;
        return input.isEmpty() ? QValidator::Intermediate : QValidator::Acceptable;
    }
    // Reads a comma as the decimal point, so "12,5" gives 12.5.
    double valueFromText(const QString &text) const override
    {
        QString digits = text;
        digits.replace(QLatin1Char(','), QLatin1Char('.'));
        return digits.toDouble();
    }
    // Shows no trailing zeros and always '.', e.g. 12.50 shows as "12.5".
    QString textFromValue(double value) const override { return QString::number(twoDecimals(value)); }
    // An arrow click does not finish editing, so the new value is reported here at once.
    void stepBy(int steps) override
    {
        QDoubleSpinBox::stepBy(steps);
        if (onEntered)
            onEntered(value());
    }
};

// Auto-exclusive buttons are exclusive among their parent's children; the group layout reparents
// each set of three into its own group box, so column and row alignments stay independent.
QToolButton *alignButton(const char *name, const QString &caption, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    return button;
}

QPushButton *plainButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Enter belongs to the cell and size editors, not to OK.
    button->setAutoDefault(false);
    return button;
}

// Label, the box taking the spare width, then the unit.
QHBoxLayout *sizeRow(const QString &label, SizeBox *box)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(label));
    row->addWidget(box, 1);
    row->addWidget(new QLabel(QStringLiteral("ex")));
    return row;
}

} // namespace

// Sets up message boxes, grid, side panel and buttons, then shows a 2 by 2 table; tests can swap
// the message boxes through boxes().
TmakeTable::TmakeTable(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("makeTable"));
    setWindowTitle(tr("Make table"));
    boxes_.question = [this](const QString &text) {
        return QMessageBox::question(this, tr("Confirm"), text, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    };
    boxes_.message = [this](const QString &text) { QMessageBox::warning(this, tr("Make table"), text); };

    model_ = new TableGridModel(this);
    grid_ = new TableGridView(this);
    grid_->setObjectName(QStringLiteral("AGrid"));
    grid_->setModel(model_);
    // The delegate reports edited text, which widens the column while typing.
    delegate_ = new TableCellDelegate(grid_);
    grid_->setItemDelegate(delegate_);
    grid_->setShowGrid(false);
    for (QHeaderView *header : { grid_->horizontalHeader(), grid_->verticalHeader() }) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setMinimumSectionSize(smallestSection);
        header->setHighlightSections(false);
    }
    grid_->horizontalHeader()->setDefaultSectionSize(defaultColumnWidth);
    grid_->verticalHeader()->setDefaultSectionSize(defaultRowHeight);
    grid_->verticalHeader()->setMinimumWidth(20);
    // A new current cell or a resized section refreshes the side panel from the current cell.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TmakeTable::showCurrent);
    connect(delegate_, &TableCellDelegate::textEdited, this, &TmakeTable::widenColumn);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, &TmakeTable::showCurrent);
    connect(grid_->verticalHeader(), &QHeaderView::sectionResized, this, &TmakeTable::showCurrent);

    lines_ = new TableLineToggles(this);
    connect(lines_, &TableLineToggles::lineClicked, this, &TmakeTable::toggleLine);

    const QString hHint = tr("Change horizontal alignment of current selection");
    const QString vHint = tr("Change vertical alignment of current selection");
    hAlign_[0] = alignButton("btnLeft", tr("Left"), hHint, this);
    hAlign_[1] = alignButton("btnCentre", tr("Centre"), hHint, this);
    hAlign_[2] = alignButton("btnRight", tr("Right"), hHint, this);
    vAlign_[0] = alignButton("btnTop", tr("Top"), vHint, this);
    vAlign_[1] = alignButton("btnMiddle", tr("Middle"), vHint, this);
    vAlign_[2] = alignButton("btnBottom", tr("Bottom"), vHint, this);
    // Defaults until setTable's showCurrent checks the current cell's alignments.
    hAlign_[1]->setChecked(true);
    vAlign_[2]->setChecked(true);
    // Button i stands for enum value i, so the array order Left, Centre, Right and Top, Middle,
    // Bottom must match THAlign and TVAlign; showCurrent indexes the arrays the same way.
    for (int i = 0; i < 3; ++i) {
        connect(hAlign_[i], &QAbstractButton::clicked, this, [this, i] { setHAlign(THAlign(i)); });
        connect(vAlign_[i], &QAbstractButton::clicked, this, [this, i] { setVAlign(TVAlign(i)); });
    }

    auto *width = new SizeBox("EditWidth", tr("Set colwidth for current selection"), this);
    auto *height = new SizeBox("EditHeight", tr("Set rowheight for current selection"), this);
    width->onEntered = [this](double ex) { setColumnWidthEx(ex); };
    height->onEntered = [this](double ex) { setRowHeightEx(ex); };
    // Enter or focus loss applies the typed size to every column of the selection.
    connect(width, &QAbstractSpinBox::editingFinished, this, [this, width] { setColumnWidthEx(width->value()); });
    connect(height, &QAbstractSpinBox::editingFinished, this, [this, height] { setRowHeightEx(height->value()); });
    width_ = width;
    height_ = height;

    QPushButton *insertCol = plainButton("btnInsertCol", tr("Insert"), this);
    QPushButton *deleteCol = plainButton("btnDeleteCol", tr("Delete"), this);
    QPushButton *insertRow = plainButton("btnInsertRow", tr("Insert"), this);
    QPushButton *deleteRow = plainButton("btnDeleteRow", tr("Delete"), this);
    connect(insertCol, &QPushButton::clicked, this, &TmakeTable::insertColumn);
    connect(deleteCol, &QPushButton::clicked, this, &TmakeTable::deleteColumn);
    connect(insertRow, &QPushButton::clicked, this, &TmakeTable::insertRow);
    connect(deleteRow, &QPushButton::clicked, this, &TmakeTable::deleteRow);

    // Builds one group box: three alignment buttons, a size row, then Insert and Delete.
    const auto group = [this](const QString &title, QAbstractButton *const *align, SizeBox *box,
                           const QString &sizeLabel, QPushButton *insert, QPushButton *remove) {
        auto *box_ = new QGroupBox(title, this);
        auto *layout = new QVBoxLayout(box_);
        auto *buttons = new QHBoxLayout;
        for (int i = 0; i < 3; ++i)
            buttons->addWidget(align[i]);
        layout->addLayout(buttons);
        layout->addLayout(sizeRow(sizeLabel, box));
        auto *edits = new QHBoxLayout;
        edits->addWidget(insert);
        edits->addWidget(remove);
        layout->addLayout(edits);
        return box_;
    };

    // Checkable: down means selection without editing, up means editing a single cell.
    multiselect_ = plainButton("btnMultiselect", tr("Multiselect"), this);
    multiselect_->setCheckable(true);
    multiselect_->setToolTip(
        tr("You can only enter text, if this button is up. When it's down you can select multiple cells."));
    multiselect_->setStatusTip(multiselect_->toolTip());
    connect(multiselect_, &QPushButton::toggled, this, &TmakeTable::setMultiselect);

    auto *note = new QLabel(tr("<- Try changing the column- and rowsizes. They will be translated and TeX'ed correctly!"), this);
    note->setWordWrap(true);

    auto *side = new QVBoxLayout;
    side->addWidget(lines_, 0, Qt::AlignHCenter);
    side->addWidget(group(tr("Column"), hAlign_, width, tr("width"), insertCol, deleteCol));
    side->addWidget(group(tr("Row"), vAlign_, height, tr("height"), insertRow, deleteRow));
    side->addWidget(multiselect_);
    side->addWidget(note);
    side->addStretch(1);

    auto *top = new QHBoxLayout;
    top->addWidget(grid_, 1);
    top->addLayout(side);

    QPushButton *ok = plainButton("OKBtn", tr("OK"), this);
    QPushButton *cancel = plainButton("CancelBtn", tr("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, &TmakeTable::accept);
    connect(cancel, &QPushButton::clicked, this, &TmakeTable::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addSpacing(20);
    buttons->addWidget(cancel);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(720, 420);

    // Must come after every widget exists; setMultiselect(false) sets selection mode and edit
    // triggers, while the editor itself waits for showEvent.
    setTable(SetUpNewTable(2, 2));
    setMultiselect(false);
}

// The floor of one pixel keeps a zero measure out of the ex conversions.
double TmakeTable::xWidth() const
{
    return qMax(1, QFontMetrics(grid_->font()).horizontalAdvance(QLatin1Char('x')));
}

// Uses the font's line height (ascent plus descent), not the glyph's own height.
double TmakeTable::xHeight() const
{
    return qMax(1, QFontMetrics(grid_->font()).height());
}

void TmakeTable::setTable(const TTableModel &table)
{
    // Closed first so the editor cannot write its text into the new model.
    grid_->closeCurrentEditor();
    model_->setTable(table);
    QHeaderView *columns = grid_->horizontalHeader();
    QHeaderView *rows = grid_->verticalHeader();
    // A column with widthEx 0 or less gets the 64-pixel default; one with a size gets its pixel
    // value, at least 4.
    for (int c = 0; c < table.cols(); ++c)
        columns->resizeSection(c,
            table.widthEx(c) > 0 ? qMax(smallestSection, TableWidthPixels(table.widthEx(c), xWidth())) : defaultColumnWidth);
    for (int r = 0; r < table.rows(); ++r)
        rows->resizeSection(r,
            table.heightEx(r) > 0 ? qMax(smallestSection, TableHeightPixels(table.heightEx(r), xHeight())) : defaultRowHeight);
    // The editor opens with the current cell, once the dialog shows.
    grid_->setCurrentIndex(model_->index(0, 0));
    showCurrent();
}

// Every column and row of the result carries a size from the grid, even one that had none in
// setTable.
TTableModel TmakeTable::table() const
{
    TTableModel table = model_->table();
    for (int c = 0; c < table.cols(); ++c)
        table.setWidthEx(c, twoDecimals(TableWidthEx(grid_->horizontalHeader()->sectionSize(c), xWidth())));
    for (int r = 0; r < table.rows(); ++r)
        table.setHeightEx(r, twoDecimals(TableHeightEx(grid_->verticalHeader()->sectionSize(r), xHeight())));
    return table;
}

// x is the column and y the row; without a current index the cell (0, 0) stands in.
QPoint TmakeTable::currentCell() const
{
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? QPoint(current.column(), current.row()) : QPoint(0, 0);
}

// With nothing selected the current cell alone is the selection.
QList<QPoint> TmakeTable::selectedCells() const
{
    QList<QPoint> cells;
    const QModelIndexList selected = grid_->selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected)
        cells.append(QPoint(index.column(), index.row()));
    if (cells.isEmpty())
        cells.append(currentCell());
    return cells;
}

// The whole table is replaced, not single cells; the editor is reopened afterwards so it shows the
// changed alignment.
void TmakeTable::changeCells(const std::function<void(TTableModel &, const QList<QPoint> &)> &change)
{
    // The open editor shows the cell's alignment too: it is opened anew.
    grid_->closeCurrentEditor();
    TTableModel table = model_->table();
    change(table, selectedCells());
    model_->changeTable(table);
    editCurrent();
    showCurrent();
}

// The new state is the opposite of the current cell's edge and goes to every selected cell: if the
// current cell has a left line, all selected cells lose theirs, even those that had none.
void TmakeTable::toggleLine(TTableEdge edge)
{
    const TTableCell &cell = model_->table().cell(currentCell().x(), currentCell().y());
    const bool was = edge == TTableEdge::Left ? cell.left
        : edge == TTableEdge::Top             ? cell.top
        : edge == TTableEdge::Right           ? cell.right
                                              : cell.bottom;
    changeCells([&](TTableModel &table, const QList<QPoint> &cells) { SetTableLine(table, cells, edge, !was); });
}

// Sets the horizontal alignment of each selected cell.
void TmakeTable::setHAlign(THAlign align)
{
    changeCells([&](TTableModel &table, const QList<QPoint> &cells) {
        for (const QPoint &at : cells)
            table.cell(at.x(), at.y()).hAlign = align;
    });
}

// Sets the vertical alignment of each selected cell.
void TmakeTable::setVAlign(TVAlign align)
{
    changeCells([&](TTableModel &table, const QList<QPoint> &cells) {
        for (const QPoint &at : cells)
            table.cell(at.x(), at.y()).vAlign = align;
    });
}

// The boxes measure as the written table does, so the number typed is the
// size in ex that TeX gets.
void TmakeTable::setColumnWidthEx(double ex)
{
    // Each selected cell resizes its column; several cells in one column resize it to the same
    // width again.
    const int pixels = qMax(smallestSection, TableWidthPixels(ex, xWidth()));
    for (const QPoint &at : selectedCells())
        grid_->horizontalHeader()->resizeSection(at.x(), pixels);
}

void TmakeTable::setRowHeightEx(double ex)
{
    const int pixels = qMax(smallestSection, TableHeightPixels(ex, xHeight()));
    for (const QPoint &at : selectedCells())
        grid_->verticalHeader()->resizeSection(at.y(), pixels);
}

void TmakeTable::insertColumn()
{
    // The limit is checked before asking, so the user is not asked for an insert that cannot
    // happen.
    if (model_->table().cols() >= TTableModel::MaxCount) {
        tell(tr("A table has at most %1 columns.").arg(TTableModel::MaxCount));
        return;
    }
    if (!ask(tr("Insert Column before current?")))
        return;
    grid_->closeCurrentEditor();
    const int at = currentCell().x();
    // The new column at the current index gets the width the current column had.
    const int width = grid_->horizontalHeader()->sectionSize(at);
    model_->insertColumnFrom(TableWithColumnInserted(model_->table(), at), at);
    grid_->horizontalHeader()->resizeSection(at, width);
    editCurrent();
    showCurrent();
}

void TmakeTable::deleteColumn()
{
    // At least one column always remains.
    if (model_->table().cols() <= 1) {
        tell(tr("A table needs at least one column."));
        return;
    }
    if (!ask(tr("Delete current Column?")))
        return;
    grid_->closeCurrentEditor();
    const int at = currentCell().x();
    model_->removeColumnFrom(TableWithColumnDeleted(model_->table(), at), at);
    editCurrent();
    showCurrent();
}

void TmakeTable::insertRow()
{
    if (model_->table().rows() >= TTableModel::MaxCount) {
        tell(tr("A table has at most %1 rows.").arg(TTableModel::MaxCount));
        return;
    }
    if (!ask(tr("Insert Row before current?")))
        return;
    grid_->closeCurrentEditor();
    // The new row at the current index gets the height the current row had.
    const int at = currentCell().y();
    const int height = grid_->verticalHeader()->sectionSize(at);
    model_->insertRowFrom(TableWithRowInserted(model_->table(), at), at);
    grid_->verticalHeader()->resizeSection(at, height);
    editCurrent();
    showCurrent();
}

void TmakeTable::deleteRow()
{
    // At least one row always remains.
    if (model_->table().rows() <= 1) {
        tell(tr("A table needs at least one row."));
        return;
    }
    if (!ask(tr("Delete current Row?")))
        return;
    grid_->closeCurrentEditor();
    const int at = currentCell().y();
    model_->removeRowFrom(TableWithRowDeleted(model_->table(), at), at);
    editCurrent();
    showCurrent();
}

// Setting the button emits toggled, which calls back here; the check keeps that call from setting
// it again.
void TmakeTable::setMultiselect(bool on)
{
    if (multiselect_->isChecked() != on)
        multiselect_->setChecked(on);
    if (on) {
        grid_->closeCurrentEditor();
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return;
    }
    // Single selection with editing on a current change, a key, a double click or a click on the
    // selected cell; the selection shrinks to the current cell.
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed
        | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    const QModelIndex current = model_->index(currentCell().y(), currentCell().x());
    grid_->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    editCurrent();
    showCurrent();
}

// editCurrent needs a visible grid, so the first editor can open only here.
void TmakeTable::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    grid_->setFocus();
    editCurrent();
}

void TmakeTable::accept()
{
    // The open editor's text is committed first, so the check sees what is typed.
    grid_->commitCurrentEditor();
    const TTableModel &table = model_->table();
    // Cells are checked row by row; the first bad one becomes current, the message names it
    // one-based, and the dialog stays open.
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.cols(); ++c) {
            const QString why = TableCellTextError(table.cell(c, r).text);
            if (why.isEmpty())
                continue;
            grid_->setCurrentIndex(model_->index(r, c));
            tell(tr("Column %1, row %2 cannot be written: it holds %3.").arg(c + 1).arg(r + 1).arg(why));
            return;
        }
    QDialog::accept();
}

void TmakeTable::showCurrent()
{
    const QPoint at = currentCell();
    const TTableModel &table = model_->table();
    // Skips a current index that lies outside the table's columns or rows.
    if (at.x() >= table.cols() || at.y() >= table.rows())
        return;
    const TTableCell &cell = table.cell(at.x(), at.y());
    lines_->setLines(cell.left, cell.top, cell.right, cell.bottom);
    hAlign_[int(cell.hAlign)]->setChecked(true);
    vAlign_[int(cell.vAlign)]->setChecked(true);
    // A focused size box is not overwritten, so resizing from the typed value does not replace
    // what the user is typing.
    if (!width_->hasFocus())
        width_->setValue(TableWidthEx(grid_->horizontalHeader()->sectionSize(at.x()), xWidth()));
    if (!height_->hasFocus())
        height_->setValue(TableHeightEx(grid_->verticalHeader()->sectionSize(at.y()), xHeight()));
}

// Only widens: with a widest text of 50 pixels the column needs 56, so a 64-pixel column stays,
// while a widest text of 70 makes it 76.
void TmakeTable::widenColumn(const QModelIndex &index, const QString &text)
{
    if (!index.isValid())
        return;
    const QFontMetrics metrics(grid_->font());
    // The edited row is measured from the editor's text, the other rows from the model.
    int widest = metrics.horizontalAdvance(text);
    const TTableModel &table = model_->table();
    for (int r = 0; r < table.rows(); ++r)
        if (r != index.row())
            widest = qMax(widest, metrics.horizontalAdvance(table.cell(index.column(), r).text));
    QHeaderView *header = grid_->horizontalHeader();
    if (widest + textRoom > header->sectionSize(index.column()))
        header->resizeSection(index.column(), widest + textRoom);
}

void TmakeTable::editCurrent()
{
    // No editor while multiselect is down.
    if (multiselect_ && multiselect_->isChecked())
        return;
    const QModelIndex current = grid_->currentIndex();
    // Opens an editor only when the grid is visible and the cell has none yet.
    if (current.isValid() && grid_->isVisible() && !grid_->indexWidget(current))
        grid_->edit(current);
}

bool TmakeTable::ask(const QString &text)
{
    // Without a question handler the answer is No.
    return boxes_.question && boxes_.question(text);
}

void TmakeTable::tell(const QString &text)
{
    // Without a message handler nothing is shown.
    if (boxes_.message)
        boxes_.message(text);
}
