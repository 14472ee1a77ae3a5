#include "CliCommon.h"
#include "Commands.h"

int runTableWrite(const QStringList &)
{
    return Cli::usageError(QStringLiteral("this subcommand is not built yet"));
}

int runTableRead(const QStringList &)
{
    return Cli::usageError(QStringLiteral("this subcommand is not built yet"));
}

