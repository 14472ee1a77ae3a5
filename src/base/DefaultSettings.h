#pragma once

#include <QString>

class SettingsStore;

// The default-settings files: "TVRL_Default.REG" in the settings folder
// (AppPaths::windowsDir) seeds a missing settings section and is generated
// from the section when it is missing; "TVRL_DEFAULTS.REG" in the program
// folder holds the shipped defaults.
namespace DefaultSettings {

inline constexpr char SeedFileName[] = "TVRL_Default.REG";
inline constexpr char ShippedFileName[] = "TVRL_DEFAULTS.REG";

// Error numbers of a failed import, as the start's error box shows them.
enum ImportError {
    NoError = 0,
    FileNotFound = 2,
    AccessDenied = 5,
    BadFormat = 11
};

// Reads a .REG file into the store. Values of other kinds are
// skipped with a debug-log line.
ImportError importFile(const SettingsStore &store, const QString &fileName);

// Reads only the TeX program list of a .REG file into the store, ending the
// list after its last program so that no older entries follow it.
ImportError importPrograms(const SettingsStore &store, const QString &fileName);

// Replaces every setting by the values of a .REG file (the Default button
// of the options): the section is emptied first, so nothing of the user's
// (a longer program list's tail) survives beside the shipped values. What
// describes the installation rather than the user's choices stays:
// StartFirstTime (else the next start runs the setup wizard again), Path
// and versionnumber. An unreadable file changes nothing.
ImportError restoreFile(const SettingsStore &store, const QString &fileName);

// Writes the store's values as a .REG file (through QSaveFile).
bool exportFile(const SettingsStore &store, const QString &fileName);

struct CheckResult {
    bool ok = true;
    QString message; // the error box text when !ok; the program then ends
};

// The check at start: import the seed file when the key is missing, or
// generate the seed file when the key exists and the file does not.
CheckResult check(const SettingsStore &store, const QString &windowsDir);

} // namespace DefaultSettings
