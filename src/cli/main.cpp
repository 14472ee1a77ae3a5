// tavrel-cli: runs the text engines of Tavrel without a window.
#include "cli/CliCommon.h"
#include "cli/Commands.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

struct Subcommand {
    const char *name;
    int (*run)(const QStringList &arguments);
    const char *usage;
};

const Subcommand subcommands[] = {
    { "scan-log", runScanLog, "scan-log FILE.log            entries of a LaTeX or BibTeX log, as JSON lines" },
    { "bib-read", runBibRead, "bib-read FILE.bib            entries of a BibTeX database, as JSON lines" },
    { "bib-write", runBibWrite, "bib-write FILE.bib [-o OUT]  the database as the BIB window saves it" },
    { "outline", runOutline, "outline FILE.tex [--commands FILE]  sections and included files, as JSON lines" },
    { "table-write", runTableWrite, "table-write MODEL.json       the LaTeX text of a table model" },
    { "table-read", runTableRead, "table-read FILE              the table model of a generated LaTeX table, as JSON" },
    { "run-script", runRunScript, "run-script FILE.vbs [ARG ...]  runs a VBScript file (WScript.Echo prints)" },
};

void printHelp()
{
    std::printf("Usage: tavrel-cli SUBCOMMAND [ARGUMENTS]\n\nSubcommands:\n");
    for (const Subcommand &s : subcommands)
        std::printf("  %s\n", s.usage);
    std::printf("\nOutput is UTF-8. Exit status: 0 success, 1 usage error, 2 unreadable input.\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavrel-cli"));
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return printHelp(), Cli::UsageError;
    if (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h"))
        return printHelp(), Cli::Success;
    for (const Subcommand &s : subcommands)
        if (arguments.first() == QLatin1String(s.name))
            return s.run(arguments.mid(1));
    return Cli::usageError(QStringLiteral("unknown subcommand \"") + arguments.first()
        + QStringLiteral("\"; see tavrel-cli --help"));
}
