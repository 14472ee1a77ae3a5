#include "table/TableEdit.h"

#include <QObject>

#include <utility>

namespace {

void setColumnLine(TTableModel &model, int col, TTableEdge edge, bool on)
{
    for (int r = 0; r < model.rows(); ++r) {
        if (edge == TTableEdge::Left) {
            model.cell(col, r).left = on;
            if (col > 0)
                model.cell(col - 1, r).right = on;
        } else {
            model.cell(col, r).right = on;
            if (col + 1 < model.cols())
                model.cell(col + 1, r).left = on;
        }
    }
}

void setRowLine(TTableModel &model, int col, int row, TTableEdge edge, bool on)
{
    if (edge == TTableEdge::Top) {
        model.cell(col, row).top = on;
        if (row > 0)
            model.cell(col, row - 1).bottom = on;
    } else {
        model.cell(col, row).bottom = on;
        if (row + 1 < model.rows())
            model.cell(col, row + 1).top = on;
    }
}

// The cells of a model with one column or row more or less: from maps a
// cell of the new model to the old one, or to nothing (-1) for a new cell.
template <typename FromCol, typename FromRow>
TTableModel remapped(const TTableModel &model, int cols, int rows, FromCol fromCol, FromRow fromRow)
{
    TTableModel result(cols, rows);
    for (int c = 0; c < cols; ++c)
        result.setWidthEx(c, model.widthEx(fromCol(c).first));
    for (int r = 0; r < rows; ++r)
        result.setHeightEx(r, model.heightEx(fromRow(r).first));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const auto [oldCol, copiedCol] = fromCol(c);
            const auto [oldRow, copiedRow] = fromRow(r);
            TTableCell cell = model.cell(oldCol, oldRow);
            if (copiedCol || copiedRow) {
                cell.text.clear();
                cell.hAlign = THAlign::Centre;
                cell.vAlign = TVAlign::Bottom;
            }
            result.cell(c, r) = cell;
        }
    return result;
}

// (old index, whether the new item is a copy of it).
std::pair<int, bool> same(int index)
{
    return { index, false };
}

} // namespace

void SetTableLine(TTableModel &model, const QList<QPoint> &cells, TTableEdge edge, bool on)
{
    for (const QPoint &at : cells) {
        if (at.x() < 0 || at.x() >= model.cols() || at.y() < 0 || at.y() >= model.rows())
            continue;
        if (edge == TTableEdge::Left || edge == TTableEdge::Right)
            setColumnLine(model, at.x(), edge, on);
        else
            setRowLine(model, at.x(), at.y(), edge, on);
    }
}

TTableModel TableWithColumnInserted(const TTableModel &model, int at)
{
    // Appended after the last column: a copy of the last one.
    const int source = qMin(at, model.cols() - 1);
    TTableModel result = remapped(
        model, model.cols() + 1, model.rows(),
        [&](int c) { return c == at ? std::pair { source, true } : same(c < at ? c : c - 1); }, same);
    const bool line = at < model.cols() ? model.cell(at, 0).left : model.cell(source, 0).right;
    for (int r = 0; r < result.rows(); ++r)
        result.cell(at, r).left = result.cell(at, r).right = line;
    return result;
}

TTableModel TableWithColumnDeleted(const TTableModel &model, int at)
{
    TTableModel result = remapped(
        model, model.cols() - 1, model.rows(), [at](int c) { return same(c < at ? c : c + 1); }, same);
    if (at < result.cols())
        for (int r = 0; r < result.rows(); ++r)
            result.cell(at, r).left = at > 0 ? result.cell(at - 1, r).right : model.cell(0, r).left;
    return result;
}

TTableModel TableWithRowInserted(const TTableModel &model, int at)
{
    const int source = qMin(at, model.rows() - 1);
    TTableModel result = remapped(model, model.cols(), model.rows() + 1, same,
        [&](int r) { return r == at ? std::pair { source, true } : same(r < at ? r : r - 1); });
    for (int c = 0; c < result.cols(); ++c) {
        const bool line = at < model.rows() ? model.cell(c, at).top : model.cell(c, source).bottom;
        result.cell(c, at).top = result.cell(c, at).bottom = line;
    }
    return result;
}

TTableModel TableWithRowDeleted(const TTableModel &model, int at)
{
    TTableModel result = remapped(
        model, model.cols(), model.rows() - 1, same, [at](int r) { return same(r < at ? r : r + 1); });
    if (at < result.rows())
        for (int c = 0; c < result.cols(); ++c)
            result.cell(c, at).top = at > 0 ? result.cell(c, at - 1).bottom : model.cell(c, 0).top;
    return result;
}

QString TableCellTextError(const QString &text)
{
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\\')) {
            if (i + 1 == text.size())
                return QObject::tr("a backslash at its end");
            const QChar next = text.at(++i);
            if (next == QLatin1Char('\\'))
                return QObject::tr("a line break \"\\\\\"");
            if (next == QLatin1Char('\n') || next == QLatin1Char('\r'))
                return QObject::tr("a line end");
        } else if (ch == QLatin1Char('&')) {
            return QObject::tr("an \"&\" (write \"\\&\" for an ampersand)");
        } else if (ch == QLatin1Char('%')) {
            return QObject::tr("a \"%\" (write \"\\%\" for a percent sign)");
        } else if (ch == QLatin1Char('#')) {
            return QObject::tr("a \"#\" (write \"\\#\" for a hash sign)");
        } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            return QObject::tr("a line end");
        } else if (ch == QLatin1Char('{')) {
            ++depth;
        } else if (ch == QLatin1Char('}') && --depth < 0) {
            return QObject::tr("a \"}\" without its \"{\"");
        }
    }
    if (depth > 0)
        return QObject::tr("a \"{\" without its \"}\"");
    return {};
}
