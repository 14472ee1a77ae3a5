#include "CliCommon.h"
#include "Commands.h"

int runBibRead(const QStringList &)
{
    return Cli::usageError(QStringLiteral("this subcommand is not built yet"));
}

int runBibWrite(const QStringList &)
{
    return Cli::usageError(QStringLiteral("this subcommand is not built yet"));
}

