#pragma once

#include <QString>

// Where the program's folders lie: the XDG folders. Every function reads
// the environment anew, so tests can point them at temporary folders.
namespace AppPaths {

// The folder that holds the shipped files (TVRL_DEFAULTS.REG, Bitmaps, ...):
// the executable's own folder when they were copied beside it (the build
// tree), else <prefix>/share/tavrel. Never written to.
QString programDir();

// Names the folder programDir() gives from now on, in place of the search
// beside the executable; an empty path restores the search. For programs
// that do not lie beside the shipped files, such as the test binaries.
void setProgramDir(const QString &path);

// The user's folder for templates, macros, lists and the logs.
QString userDir();

// The settings folder: it holds the settings file and the seed copy of the
// default settings, "TVRL_Default.REG".
QString windowsDir();

// The INI file that backs the settings store.
QString settingsFile();

// A folder only this user can enter, for the instance hand-over socket;
// empty when no safe folder can be had.
QString runtimeDir();

// Whether a folder belongs to this user and nobody else may enter it.
bool isPrivateFolder(const QString &path);

} // namespace AppPaths
