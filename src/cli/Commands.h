#pragma once

#include <QStringList>

// The subcommands of tavrel-cli. Each gets the arguments after its name and
// returns the exit status (Cli::ExitStatus).
int runScanLog(const QStringList &arguments);
int runBibRead(const QStringList &arguments);
int runBibWrite(const QStringList &arguments);
int runOutline(const QStringList &arguments);
int runTableWrite(const QStringList &arguments);
int runTableRead(const QStringList &arguments);
int runRunScript(const QStringList &arguments);
