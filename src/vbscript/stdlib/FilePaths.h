#pragma once

// Path text as FileSystemObject takes it apart, and the file operations
// its methods share.

#include <QString>
#include <QStringList>

namespace vbs::paths {

bool isSeparator(QChar c);
// The path without trailing separators (a root stays as it is).
QString withoutTrailingSeparators(const QString &path);
QString fileName(const QString &path);
QString parentFolder(const QString &path);
QString baseName(const QString &path);
QString extension(const QString &path);
QString buildPath(const QString &path, const QString &name);
QString absolute(const QString &path);

// The files (or folders) a path names: the path itself, or, when its last
// part holds * or ?, every match in its folder, sorted by name.
QStringList expand(const QString &pattern, bool folders);

// Copies a file through a save file, so a failed copy leaves the target as
// it was; throws the fitting script error.
void copyFile(const QString &from, const QString &to);

// Delete files (each named by its own path) or whole folders, as DeleteFile
// and DeleteFolder do. Without force a read-only file or folder among them
// stops the delete before anything is gone. With force read-only entries go
// too; a delete that fails midway leaves the permissions of what is left as
// they were. Throws the fitting script error.
void removeFiles(const QStringList &files, bool force);
void removeFolders(const QStringList &folders, bool force);

// An OLE date for a file time.
double fileTime(const QString &path, bool created);

} // namespace vbs::paths
