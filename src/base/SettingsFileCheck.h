#pragma once

#include <QString>

// What the start finds wrong with the settings file before anything reads
// or writes it, with the texts the user is told.
namespace SettingsFileCheck {

struct Findings {
    // The file exists but cannot be read: the start ends rather than
    // replace the user's settings with defaults.
    QString unreadable;
    // The file holds no settings section although it is not empty; it was
    // copied aside before the defaults are written over it.
    QString damaged;
    // Settings cannot be written: changes would be lost silently.
    QString unwritable;
};

Findings check(const QString &fileName);

// The file the damaged settings are kept in.
QString damagedCopyName(const QString &fileName);

} // namespace SettingsFileCheck
