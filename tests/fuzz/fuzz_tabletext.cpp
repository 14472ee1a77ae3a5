// The table text on any input. A text ReadTableBack accepts must go round:
// the table written for its model reads back to a model that is written as
// the same text again, with either decimal separator. Any JSON model that is
// accepted must be written and its text read without fault.
#include "table/TableJson.h"
#include "table/TableText.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void roundTrip(const TTableModel &model, QChar separator)
{
    TTableWriteOptions options;
    options.decimalSeparator = separator;
    const QString written = GenerateTable(model, options).text;
    const std::optional<TTableModel> again = ReadTableBack(written);
    if (!again || GenerateTable(*again, options).text != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<TTableModel> model = ReadTableBack(QString::fromUtf8(bytes))) {
        roundTrip(*model, QLatin1Char('.'));
        roundTrip(*model, QLatin1Char(','));
    }
    QString why;
    if (const std::optional<TTableModel> model = TableModelFromJson(bytes, why)) {
        int cells = 0;
        TTableWriteOptions options;
        options.cancelled = [&] { return ++cells > 5; };
        ReadTableBack(GenerateTable(*model).text);
        GenerateTable(*model, options);
    }
    return 0;
}
