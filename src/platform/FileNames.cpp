/*
 * Path helpers whose case rule is fixed at compile time: case-insensitive on Windows and macOS,
 * case-sensitive elsewhere.
 */
#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace FileNames {

Qt::CaseSensitivity caseSensitivity()
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

QString clean(const QString &path, const QString &base)
{
    if (path.isEmpty())
        return path;
    // An absolute path ignores base; "../a.tex" with base /doc/sub gives /doc/a.tex.
    const QString absolute = QDir::isRelativePath(path)
        ? (base.isEmpty() ? QDir::current() : QDir(base)).absoluteFilePath(path)
        : path;
    return QDir::toNativeSeparators(QDir::cleanPath(absolute));
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, caseSensitivity()) == 0;
}

QString key(const QString &path)
{
    // Case folding makes names that differ only in case yield equal keys.
    return caseSensitivity() == Qt::CaseSensitive ? path : path.toCaseFolded();
}

} // namespace FileNames
