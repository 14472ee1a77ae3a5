/*
 * Writes a table model as a LaTeX table in a fixed line layout and reads that same layout back
 * into a model. GenerateTable writes a header comment with the counts, then the column
 * specification. Each row gets a row label, a rule line, one line per cell and a blank line, and a
 * closing rule line follows the last row. Each cell is a fixed-size \vbox holding an \hbox, with
 * \vfil and \hfil giving its alignment. ReadTableBack walks the lines in that layout with
 * LineCursor and the read helpers, filling a model that starts with every line off, and returns
 * nullopt on any deviation.
 */
#include "table/TableText.h"

#include "platform/EscState.h"

#include <QStringView>

#include <cmath>

namespace {

// Every written line ends in CR LF; splitLines also accepts a lone CR or LF.
const QLatin1StringView lineBreak("\r\n");
const QLatin1StringView countsLabel("Tavrel XP: ");
const QLatin1StringView rowsLabel("Columns x ");
const QLatin1StringView tabularBegin("\\begin{tabular}{");
const QLatin1StringView tabularEnd("\\end{tabular}");
const QLatin1StringView rowLabel("%Row: ");
const QLatin1StringView clineBegin("\\cline{");
const QLatin1StringView vboxBegin("\\vbox to");
const QLatin1StringView hboxBegin("\\hbox to");
const QLatin1StringView sizeEnd("ex{");
const QLatin1StringView strut("\\vspace{1pt}");
const QLatin1StringView vfil("\\vfil");
const QLatin1StringView hfilBefore("\\hfil ");
const QLatin1StringView hfilAfter("\\hfil");

// ---- writing -------------------------------------------------------------

QString size(double ex, QChar separator)
{
    // -0.0 == 0 holds, so this assignment replaces negative zero with positive zero.
    if (ex == 0)
        ex = 0; // no "-0.00", which TeX reads but the read-back does not
    // Two decimals, e.g. 2.5 becomes "2.50", or "2,50" with a comma separator.
    QString text = QString::number(ex, 'f', 2);
    if (separator == QLatin1Char(','))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

// "\cline{a-b}" for every run of neighbouring columns whose flag is set.
void appendRules(QString &out, const QList<bool> &flags)
{
    const int count = int(flags.size());
    // Example: flags true, true, false, true give \cline{1-2}\cline{4-4}; columns count from 1 in
    // the output.
    for (int c = 0; c < count; ++c) {
        if (!flags.at(c))
            continue;
        int last = c;
        while (last + 1 < count && flags.at(last + 1))
            ++last;
        out += clineBegin + QString::number(c + 1) + QLatin1Char('-') + QString::number(last + 1)
            + QLatin1Char('}');
        c = last;
    }
    // The line break is written even with no runs, so each row still has its rule line, which
    // ReadTableBack counts on.
    out += lineBreak;
}

void appendCell(QString &out, const TTableCell &cell, double heightEx, double widthEx, QChar separator)
{
    // One line, in the order readCell expects: the outer box height, the strut, an optional \vfil,
    // the inner box width, optional fills around the text, then the closing braces.
    out += vboxBegin + size(heightEx, separator) + sizeEnd + strut;
    // A \vfil before the inner box pushes it down and one after it pushes it up: Bottom has only
    // the first, Top only the second, Middle both.
    if (cell.vAlign != TVAlign::Top)
        out += vfil;
    out += hboxBegin + size(widthEx, separator) + sizeEnd;
    // Likewise an \hfil before the text for Right, one after it for Left, and both for Centre.
    if (cell.hAlign != THAlign::Left)
        out += hfilBefore;
    out += cell.text;
    if (cell.hAlign != THAlign::Right)
        out += hfilAfter;
    out += QLatin1Char('}');
    if (cell.vAlign != TVAlign::Bottom)
        out += vfil;
    out += QLatin1Char('}');
}

// ---- reading -------------------------------------------------------------

QList<QStringView> splitLines(const QString &text)
{
    QList<QStringView> lines;
    const QStringView all(text);
    qsizetype start = 0;
    // A CR LF pair counts as one line end. A text that ends in a line end yields a last empty
    // line.
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar ch = all.at(i);
        if (ch != QLatin1Char('\n') && ch != QLatin1Char('\r'))
            continue;
        lines.append(all.mid(start, i - start));
        if (ch == QLatin1Char('\r') && i + 1 < all.size() && all.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines.append(all.mid(start));
    return lines;
}

bool isDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

// Reads one line from left to right.
class LineCursor {
public:
    explicit LineCursor(QStringView line, qsizetype pos = 0) : line_(line), pos_(pos) { }

    bool atEnd() const { return pos_ >= line_.size(); }
    qsizetype pos() const { return pos_; }
    void moveTo(qsizetype pos) { pos_ = pos; }
    QStringView rest() const { return line_.mid(pos_); }

    bool eat(QLatin1StringView piece)
    {
        if (!rest().startsWith(piece))
            return false;
        pos_ += piece.size();
        return true;
    }

    // A count: at most a few digits, so it cannot overflow.
    std::optional<int> count()
    {
        const qsizetype start = pos_;
        // Digits only, with no sign. A run longer than six digits is refused, so toInt cannot
        // overflow int.
        while (!atEnd() && isDigit(line_.at(pos_)))
            ++pos_;
        const qsizetype length = pos_ - start;
        if (length == 0 || length > 6)
            return std::nullopt;
        return line_.mid(start, length).toInt();
    }

    // A size: digits with '.' or ',' as the decimal separator.
    std::optional<double> size()
    {
        const qsizetype start = pos_;
        while (!atEnd()
            && (isDigit(line_.at(pos_)) || line_.at(pos_) == QLatin1Char('.')
                || line_.at(pos_) == QLatin1Char(',')))
            ++pos_;
        QString digits = line_.mid(start, pos_ - start).toString();
        digits.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double value = digits.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    // The position of the brace that closes a group opened just before the
    // cursor; a brace after a backslash is a character, not a brace.
    std::optional<qsizetype> closingBrace() const
    {
        int depth = 0;
        for (qsizetype i = pos_; i < line_.size(); ++i) {
            const QChar ch = line_.at(i);
            // The character after a backslash is skipped, so \{ and \} leave the depth alone.
            // depth-- == 0 tests before it decrements, so the first '}' met at depth 0 is the
            // closer. Example: on "a{b}c}" it returns the position of the last brace.
            if (ch == QLatin1Char('\\'))
                ++i;
            else if (ch == QLatin1Char('{'))
                ++depth;
            else if (ch == QLatin1Char('}') && depth-- == 0)
                return i;
        }
        return std::nullopt;
    }

private:
    QStringView line_;
    qsizetype pos_;
};

// The count right after label in line; nullopt when there is none or it is
// not a possible column or row count.
std::optional<int> countAfter(QStringView line, QLatin1StringView label)
{
    // The label may sit anywhere in the line, but the count must follow it directly.
    const qsizetype at = line.indexOf(label);
    if (at < 0)
        return std::nullopt;
    LineCursor cursor(line, at + label.size());
    const std::optional<int> value = cursor.count();
    if (!value || *value < 1 || *value > TTableModel::MaxCount)
        return std::nullopt;
    return value;
}

void setLeftLine(TTableModel &model, int col)
{
    // Sets the left line of col in every row, and the matching right line of the column before it.
    for (int r = 0; r < model.rows(); ++r) {
        model.cell(col, r).left = true;
        if (col > 0)
            model.cell(col - 1, r).right = true;
    }
}

// "{|l|l|}": a bar stands for the left line of the column whose letter
// follows it, or for the right line of the last column before the brace.
bool readColumnSpec(QStringView line, TTableModel &model)
{
    const qsizetype at = line.indexOf(tabularBegin);
    if (at < 0)
        return false;
    int col = 0;
    bool bar = false;
    // Only '|', letters and the closing brace may appear; a space or any other character fails.
    // Example: with 2 columns, "{|l|l|}" sets the left lines of both columns, the right line of
    // column 0 through setLeftLine, and the right line of column 1 at the brace.
    for (qsizetype i = at + tabularBegin.size(); i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (ch == QLatin1Char('|')) {
            bar = true;
        } else if (ch == QLatin1Char('}')) {
            // Too few letters fail here, too many at the letter test.
            if (col != model.cols())
                return false;
            if (bar)
                for (int r = 0; r < model.rows(); ++r)
                    model.cell(col - 1, r).right = true;
            return true;
        } else if (ch.isLetter()) {
            if (col == model.cols())
                return false;
            if (bar)
                setLeftLine(model, col);
            bar = false;
            ++col;
        } else {
            return false;
        }
    }
    // The line has no closing brace.
    return false;
}

// A rule line: nothing, or "\cline{a-b}" groups. Each group sets the line
// above columns a to b of row (the top of row, the bottom of the row above),
// or with row == model.rows() the bottom line of the last row.
bool readRules(QStringView line, int row, TTableModel &model)
{
    // A blank line has no groups and passes. After trimming, the groups must follow each other
    // with nothing in between.
    LineCursor cursor(line.trimmed());
    while (!cursor.atEnd()) {
        if (!cursor.eat(clineBegin))
            return false;
        const std::optional<int> first = cursor.count();
        if (!first || !cursor.eat(QLatin1StringView("-")))
            return false;
        const std::optional<int> last = cursor.count();
        if (!last || !cursor.eat(QLatin1StringView("}")))
            return false;
        // Columns count from 1, and a range may be one column, as in \cline{2-2}. A reversed range
        // or one past the last column fails.
        if (*first < 1 || *first > *last || *last > model.cols())
            return false;
        for (int c = *first - 1; c < *last; ++c) {
            // Row 0 has no row above it, and row == rows has no top to set.
            if (row < model.rows())
                model.cell(c, row).top = true;
            if (row > 0)
                model.cell(c, row - 1).bottom = true;
        }
    }
    return true;
}

bool readRowLabel(QStringView line, int row)
{
    if (!line.startsWith(rowLabel))
        return false;
    LineCursor cursor(line.mid(rowLabel.size()).trimmed());
    const std::optional<int> number = cursor.count();
    // The number must be this row's, counting from 1, with nothing after it.
    return number && *number == row + 1 && cursor.atEnd();
}

// One cell line: "\vbox to" height "ex{\vspace{1pt}" [\vfil] "\hbox to" width
// "ex{" ["\hfil "] text ["\hfil"] "}" [\vfil] "}", then " & " or " \\".
bool readCell(QStringView line, int col, int row, TTableModel &model)
{
    LineCursor cursor(line);
    if (!cursor.eat(vboxBegin))
        return false;
    const std::optional<double> height = cursor.size();
    if (!height || !cursor.eat(sizeEnd) || !cursor.eat(strut))
        return false;
    // The \vfil after the strut shows the cell is not top-aligned.
    const bool vfilBefore = cursor.eat(vfil);
    if (!cursor.eat(hboxBegin))
        return false;
    const std::optional<double> width = cursor.size();
    if (!width || !cursor.eat(sizeEnd))
        return false;
    // hfilBefore carries a trailing space, so the text starts right after it.
    const bool centredOrRight = cursor.eat(hfilBefore);
    // The inner box ends at the first unescaped brace that closes it, so braces inside the text
    // must balance.
    const std::optional<qsizetype> close = cursor.closingBrace();
    if (!close)
        return false;
    QStringView text = line.mid(cursor.pos(), *close - cursor.pos());
    cursor.moveTo(*close + 1);
    // A trailing \hfil belongs to the layout, not to the text.
    const bool leftOrCentred = text.endsWith(hfilAfter);
    if (leftOrCentred)
        text.chop(hfilAfter.size());
    const bool vfilAfter = cursor.eat(vfil);
    if (!cursor.eat(QLatin1StringView("}")))
        return false;
    const bool lastCol = col + 1 == model.cols();
    // After the box, only "&", or "\\" for the last column, may follow, with whitespace around it.
    if (cursor.rest().trimmed() != (lastCol ? QLatin1StringView("\\\\") : QLatin1StringView("&")))
        return false;

    TTableCell &cell = model.cell(col, row);
    cell.text = text.toString();
    // Both fills give Centre, only the trailing one gives Left, and otherwise Right.
    if (centredOrRight && leftOrCentred)
        cell.hAlign = THAlign::Centre;
    else if (leftOrCentred)
        cell.hAlign = THAlign::Left;
    else
        cell.hAlign = THAlign::Right;
    // appendCell's mapping in reverse: both fills give Middle, only the one after gives Top, and
    // otherwise Bottom.
    cell.vAlign = vfilAfter ? (vfilBefore ? TVAlign::Middle : TVAlign::Top) : TVAlign::Bottom;
    // Each cell repeats its row's height and its column's width; the last value read is kept.
    model.setHeightEx(row, *height);
    model.setWidthEx(col, *width);
    return true;
}

} // namespace

TTableText GenerateTable(const TTableModel &model, const TTableWriteOptions &options)
{
    // Any separator other than ',' writes '.'.
    const QChar separator
        = options.decimalSeparator == QLatin1Char(',') ? QLatin1Char(',') : QLatin1Char('.');
    const int cols = model.cols();
    const int rows = model.rows();
    const int total = cols * rows;

    TTableText result;
    QString &out = result.text;
    out.reserve(256 + qsizetype(total) * 80);
    out += QStringLiteral("% Table created by ") + countsLabel + QString::number(cols) + QLatin1Char(' ')
        + rowsLabel + QString::number(rows) + QStringLiteral(" Rows.") + lineBreak;
    out += QStringLiteral("\\begin{table}\\centering") + lineBreak;

    // Every column is an "l": the alignment lives inside the cells.
    out += tabularBegin;
    // Vertical lines come from row 0 only, because the column specification applies to every row.
    for (int c = 0; c < cols; ++c) {
        if (model.cell(c, 0).left)
            out += QLatin1Char('|');
        out += QLatin1Char('l');
    }
    if (model.cell(cols - 1, 0).right)
        out += QLatin1Char('|');
    out += QLatin1Char('}');
    out += lineBreak;

    // Each row's rule line uses the top flags of that row and does not read the bottom flags of
    // the row above, so the two must agree.
    QList<bool> flags(cols);
    int done = 0;
    for (int r = 0; r < rows; ++r) {
        out += rowLabel + QString::number(r + 1) + lineBreak;
        for (int c = 0; c < cols; ++c)
            flags[c] = model.cell(c, r).top;
        appendRules(out, flags);
        for (int c = 0; c < cols; ++c) {
            // Checked before every cell. A cancel returns the text written so far, with complete
            // false.
            if (options.cancelled && options.cancelled()) {
                result.complete = false;
                return result;
            }
            appendCell(out, model.cell(c, r), model.heightEx(r), model.widthEx(c), separator);
            out += c + 1 < cols ? QLatin1StringView(" & ") : QLatin1StringView(" \\\\");
            out += lineBreak;
            // progress gets the cells done and the total, e.g. 1 and 6 after the first cell of a 3
            // x 2 table.
            if (options.progress)
                options.progress(++done, total);
        }
        out += lineBreak;
    }
    // The last rule line is the bottom of the last row.
    for (int c = 0; c < cols; ++c)
        flags[c] = model.cell(c, rows - 1).bottom;
    appendRules(out, flags);
    out += tabularEnd;
    out += lineBreak;
    out += QLatin1StringView("\\end{table}");
    return result;
}

std::optional<TTableModel> ReadTableBack(const QString &text)
{
    const QList<QStringView> lines = splitLines(text);
    // The three header lines must exist before any row.
    if (lines.size() < 3)
        return std::nullopt;
    const std::optional<int> cols = countAfter(lines.at(0), countsLabel);
    const std::optional<int> rows = countAfter(lines.at(0), rowsLabel);
    if (!cols || !rows)
        return std::nullopt;

    // Line flags start off; the text says which are on.
    TTableModel model(*cols, *rows);
    if (!readColumnSpec(lines.at(2), model))
        return std::nullopt;

    qsizetype at = 3;
    const qsizetype linesPerRow = qsizetype(*cols) + 3;
    for (int r = 0; r < *rows; ++r, at += linesPerRow) {
        // The whole row must fit in the text before any of its lines is read.
        if (at + linesPerRow > lines.size())
            return std::nullopt;
        if (!readRowLabel(lines.at(at), r) || !readRules(lines.at(at + 1), r, model))
            return std::nullopt;
        for (int c = 0; c < *cols; ++c)
            if (!readCell(lines.at(at + 2 + c), c, r, model))
                return std::nullopt;
        if (!lines.at(at + linesPerRow - 1).trimmed().isEmpty())
            return std::nullopt;
    }
    // After the rows comes the bottom rule line, read with row == rows, and then a line containing
    // the tabular end. Nothing after that is read.
    if (at + 2 > lines.size() || !readRules(lines.at(at), *rows, model)
        || !lines.at(at + 1).contains(tabularEnd))
        return std::nullopt;
    return model;
}

QString TableScanError()
{
    return QStringLiteral(
        "Error scanning table. Select exactly the generated table and don't change it manually!");
}

std::function<bool()> EscCancelCheck()
{
    // The result of this first call is dropped. The returned function calls EscPressed() again
    // each time it is asked.
    EscPressed();
    return [] { return EscPressed(); };
}
