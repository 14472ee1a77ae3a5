/*
 * Converts a TTableModel to and from a JSON object: cols, rows, widths and heights in ex, and the
 * cells as one array per row. Writing goes straight through the model. Reading parses the
 * document, checks the counts, builds a model of that size, then fills sizes and cells in order
 * and stops at the first value that does not fit. ModelReader does the checks and writes into the
 * caller's why a path to the faulty value, such as cells[1][2].top, and what was expected there.
 */
#include "table/TableJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace {

// widths picks the columns and widthEx, otherwise the rows and heightEx.
QJsonArray sizes(const TTableModel &model, bool widths)
{
    QJsonArray list;
    const int count = widths ? model.cols() : model.rows();
    for (int i = 0; i < count; ++i)
        list.append(widths ? model.widthEx(i) : model.heightEx(i));
    return list;
}

// Reads the parts of a model from JSON; the first fault is kept in why.
class ModelReader {
public:
    // Keeps a reference to the caller's string. Every failure overwrites it, and callers stop at
    // the first false, so the first fault is what remains.
    explicit ModelReader(QString &why) : why_(why) { }

    bool fail(const QString &where, const char *expected)
    {
        why_ = where + QStringLiteral(": expected ") + QLatin1String(expected);
        return false;
    }

    bool count(const QJsonObject &object, const char *key, int &value)
    {
        const QJsonValue item = object.value(QLatin1String(key));
        // A non-number falls back to -1, below the range, and isDouble is still checked, so a
        // missing key or a string fails. A value such as 2.5 fails the whole-number test, and 101
        // fails the range.
        const double number = item.toDouble(-1);
        if (!item.isDouble() || number != std::floor(number) || number < 1 || number > TTableModel::MaxCount)
            return fail(QLatin1String(key), "a whole number from 1 to 100");
        value = int(number);
        return true;
    }

    std::optional<QJsonArray> array(const QJsonValue &item, const QString &where, int length)
    {
        // The length must match exactly: widths needs cols entries, heights needs rows entries,
        // cells needs rows arrays and each row needs cols objects.
        if (!item.isArray() || item.toArray().size() != length) {
            why_ = where + QStringLiteral(": expected a list of ") + QString::number(length);
            return std::nullopt;
        }
        return item.toArray();
    }

    bool sizes(const QJsonObject &object, const char *key, int length, TTableModel &model, bool widths)
    {
        const QString where = QLatin1String(key);
        const std::optional<QJsonArray> list = array(object.value(where), where, length);
        if (!list)
            return false;
        for (int i = 0; i < length; ++i) {
            const QJsonValue item = list->at(i);
            const double ex = item.toDouble(-1);
            // Rejects NaN, infinities and negatives; 0 is allowed.
            if (!item.isDouble() || !std::isfinite(ex) || ex < 0)
                return fail(where + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'),
                    "a size in ex of at least 0");
            if (widths)
                model.setWidthEx(i, ex);
            else
                model.setHeightEx(i, ex);
        }
        return true;
    }

    bool flag(const QJsonObject &object, const QString &where, const char *key, bool &value)
    {
        const QJsonValue item = object.value(QLatin1String(key));
        // No conversion is made, so 0 or "true" is not taken as a flag.
        if (!item.isBool())
            return fail(where + QLatin1Char('.') + QLatin1String(key), "true or false");
        value = item.toBool();
        return true;
    }

    bool alignment(const QJsonObject &object, const QString &where, const char *key, int &value)
    {
        const QJsonValue item = object.value(QLatin1String(key));
        const double number = item.toDouble(-1);
        // 0, 1 and 2 are the underlying values of THAlign and TVAlign, so the casts in cell give a
        // valid enumerator.
        if (!item.isDouble() || (number != 0 && number != 1 && number != 2))
            return fail(where + QLatin1Char('.') + QLatin1String(key), "0, 1 or 2");
        value = int(number);
        return true;
    }

    bool cell(const QJsonValue &item, const QString &where, TTableCell &cell)
    {
        if (!item.isObject())
            return fail(where, "an object");
        const QJsonObject object = item.toObject();
        const QJsonValue text = object.value(QLatin1String("text"));
        if (!text.isString())
            return fail(where + QStringLiteral(".text"), "a string");
        cell.text = text.toString();
        int hAlign = 0;
        int vAlign = 0;
        // The keys are checked in this order, so the first missing or wrong key among left, top,
        // right, bottom, halign and valign is the one reported.
        if (!flag(object, where, "left", cell.left) || !flag(object, where, "top", cell.top)
            || !flag(object, where, "right", cell.right) || !flag(object, where, "bottom", cell.bottom)
            || !alignment(object, where, "halign", hAlign) || !alignment(object, where, "valign", vAlign))
            return false;
        cell.hAlign = THAlign(hAlign);
        cell.vAlign = TVAlign(vAlign);
        return true;
    }

private:
    QString &why_;
};

} // namespace

QJsonObject TableModelToJson(const TTableModel &model)
{
    QJsonArray rows;
    // The output rows follow the model's row index, and each row lists its cells by column.
    for (int r = 0; r < model.rows(); ++r) {
        QJsonArray row;
        for (int c = 0; c < model.cols(); ++c) {
            const TTableCell &cell = model.cell(c, r);
            // Alignments are written as their underlying numbers.
            row.append(QJsonObject {
                { QStringLiteral("text"), cell.text },
                { QStringLiteral("left"), cell.left },
                { QStringLiteral("top"), cell.top },
                { QStringLiteral("right"), cell.right },
                { QStringLiteral("bottom"), cell.bottom },
                { QStringLiteral("halign"), int(cell.hAlign) },
                { QStringLiteral("valign"), int(cell.vAlign) },
            });
        }
        rows.append(row);
    }
    return QJsonObject {
        { QStringLiteral("cols"), model.cols() },
        { QStringLiteral("rows"), model.rows() },
        { QStringLiteral("widths"), sizes(model, true) },
        { QStringLiteral("heights"), sizes(model, false) },
        { QStringLiteral("cells"), rows },
    };
}

std::optional<TTableModel> TableModelFromJson(const QByteArray &json, QString &why)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A parse error reports Qt's message and the byte offset.
    if (error.error != QJsonParseError::NoError) {
        why = QStringLiteral("not valid JSON (") + error.errorString() + QStringLiteral(" at offset ")
            + QString::number(error.offset) + QLatin1Char(')');
        return std::nullopt;
    }
    if (!document.isObject()) {
        why = QStringLiteral("expected a JSON object");
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    ModelReader reader(why);
    int cols = 0;
    int rows = 0;
    // The counts come first because they fix the model's size and the length every list below must
    // have.
    if (!reader.count(object, "cols", cols) || !reader.count(object, "rows", rows))
        return std::nullopt;
    // count has already limited both counts to 1 ... MaxCount, so the constructor's clamp changes
    // nothing.
    TTableModel model(cols, rows);
    if (!reader.sizes(object, "widths", cols, model, true)
        || !reader.sizes(object, "heights", rows, model, false))
        return std::nullopt;
    const std::optional<QJsonArray> cells
        = reader.array(object.value(QLatin1String("cells")), QStringLiteral("cells"), rows);
    if (!cells)
        return std::nullopt;
    for (int r = 0; r < rows; ++r) {
        const QString rowWhere = QStringLiteral("cells[") + QString::number(r) + QLatin1Char(']');
        const std::optional<QJsonArray> row = reader.array(cells->at(r), rowWhere, cols);
        if (!row)
            return std::nullopt;
        for (int c = 0; c < cols; ++c)
            if (!reader.cell(row->at(c), rowWhere + QLatin1Char('[') + QString::number(c) + QLatin1Char(']'),
                    model.cell(c, r)))
                return std::nullopt;
    }
    return model;
}
