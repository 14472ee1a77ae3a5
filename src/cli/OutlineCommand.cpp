#include "CliCommon.h"
#include "Commands.h"

int runOutline(const QStringList &)
{
    return Cli::usageError(QStringLiteral("this subcommand is not built yet"));
}

