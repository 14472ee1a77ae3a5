#pragma once

#include <QString>

// One file, one name: how the program writes a path it keeps and decides
// whether two paths name the same file. Windows and macOS file systems
// ignore case; the others tell "a.tex" and "A.tex" apart, and so does the
// program there.
namespace FileNames {

Qt::CaseSensitivity caseSensitivity();

// Absolute (relative names are taken from base, or from the current folder
// when base is empty), without "." and ".." steps or doubled separators,
// with the platform's separators. Empty stays empty.
QString clean(const QString &path, const QString &base = QString());

bool same(const QString &a, const QString &b);

// A hash key under which paths that name the same file meet.
QString key(const QString &path);

} // namespace FileNames
