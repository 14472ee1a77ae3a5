#pragma once

#include <QString>

// Makes the user folder with its TEMPLATE and MAKROS folders and copies the
// shipped starting files into it where they are missing; never overwrites
// the user's own copies. Failures only show in the debug log.
void PrepareUserDir(const QString &programDir, const QString &userDir);
