// table-write and table-read: the table wizard's LaTeX text without a window.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

#include "table/TableJson.h"
#include "table/TableText.h"

namespace {

// The one file argument of a table subcommand, or nullopt after a usage error.
std::optional<QByteArray> readSingleInput(const QStringList &arguments, const char *usage, int &status)
{
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1Char('-'))) {
        status = Cli::usageError(QStringLiteral("usage: tavrel-cli ") + QLatin1String(usage));
        return std::nullopt;
    }
    QString why;
    std::optional<QByteArray> bytes = Cli::readFile(arguments.first(), why);
    if (!bytes)
        status = Cli::inputError(why);
    return bytes;
}

} // namespace

int runTableWrite(const QStringList &arguments)
{
    int status = Cli::Success;
    const std::optional<QByteArray> json = readSingleInput(arguments, "table-write MODEL.json", status);
    if (!json)
        return status;
    QString why;
    const std::optional<TTableModel> model = TableModelFromJson(*json, why);
    if (!model)
        return Cli::inputError(arguments.first() + QStringLiteral(": ") + why);
    // Sizes are written with '.', whatever the locale, so the output is stable.
    Cli::writeText(GenerateTable(*model).text);
    return Cli::Success;
}

int runTableRead(const QStringList &arguments)
{
    int status = Cli::Success;
    const std::optional<QByteArray> bytes = readSingleInput(arguments, "table-read FILE", status);
    if (!bytes)
        return status;
    const std::optional<TTableModel> model = ReadTableBack(Cli::decodeUtf8(*bytes));
    if (!model)
        return Cli::inputError(arguments.first() + QStringLiteral(": ") + TableScanError());
    Cli::writeJsonLine(TableModelToJson(*model));
    return Cli::Success;
}
