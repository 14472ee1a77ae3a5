#pragma once

#include <QString>

// The TeX distribution the programs come from: whichever is installed,
// found through its kpsewhich.
namespace TeXDistribution {

// How long FindTeXFile waits for kpsewhich.
inline constexpr int FinderTimeoutMs = 10000;

} // namespace TeXDistribution

// The distribution's root: the "Install Root" value of the [MiKTeX] section
// of the settings file when present, else the folder above the one that
// holds kpsewhich on PATH (above "bin" too when kpsewhich lies in a
// platform folder such as bin/x86_64-linux). Empty when there is none.
QString FindMiKTeXRoot(const QString &settingsFile = QString());

// A program file of the distribution: root/bin/name, or the same in the
// single platform folder below root/bin. Empty when there is none.
QString TeXProgramFile(const QString &root, const QString &name);

// Asks kpsewhich (the root's, else the one on PATH; run without a shell)
// for a file: the first line it prints, or name unchanged when it prints
// nothing; empty when it cannot be started or does not end in time.
QString FindTeXFile(const QString &root, const QString &name);
