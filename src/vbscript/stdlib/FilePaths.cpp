#include "vbscript/stdlib/FilePaths.h"

#include "vbscript/ScriptError.h"
#include "vbscript/stdlib/DateSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vbs::paths {

namespace {

constexpr int ErrFileNotFound = 53;
constexpr int ErrPermissionDenied = 70;
constexpr int ErrPathNotFound = 76;

// Index of the last separator, or -1.
qsizetype lastSeparator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path[i]))
            return i;
    return -1;
}

} // namespace

bool isSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
#else
    return c == QLatin1Char('/');
#endif
}

QString withoutTrailingSeparators(const QString &path)
{
    qsizetype end = path.size();
    while (end > 1 && isSeparator(path[end - 1]))
        --end;
    return path.left(end);
}

QString fileName(const QString &path)
{
    const QString p = withoutTrailingSeparators(path);
    if (p.size() == 1 && isSeparator(p[0]))
        return QString();
    return p.mid(lastSeparator(p) + 1);
}

QString parentFolder(const QString &path)
{
    const QString p = withoutTrailingSeparators(path);
    const qsizetype i = lastSeparator(p);
    if (i < 0 || p.size() == 1)
        return QString();
    // The root keeps its separator: the parent of "/a" is "/".
    return i == 0 ? p.left(1) : withoutTrailingSeparators(p.left(i));
}

QString baseName(const QString &path)
{
    const QString name = fileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString extension(const QString &path)
{
    const QString name = fileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString buildPath(const QString &path, const QString &name)
{
    if (path.isEmpty())
        return name;
    qsizetype start = 0;
    while (start < name.size() && isSeparator(name[start]))
        ++start;
    if (isSeparator(path.back()))
        return path + name.mid(start);
    return path + QDir::separator() + name.mid(start);
}

QString absolute(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
}

QStringList expand(const QString &pattern, bool folders)
{
    const QString name = fileName(pattern);
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')))
        return { pattern };
    const QString parent = parentFolder(pattern);
    const QDir dir(parent.isEmpty() ? QStringLiteral(".") : parent);
    if (!dir.exists())
        throwError(ErrPathNotFound);
    QStringList found;
    const auto filter
        = (folders ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files) | QDir::Hidden | QDir::System;
    for (const QString &entry : dir.entryList({ name }, filter, QDir::Name))
        found.append(dir.filePath(entry));
    return found;
}

void copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throwError(QFileInfo(from).isFile() ? ErrPermissionDenied : ErrFileNotFound);
    if (!QFileInfo(to).absoluteDir().exists())
        throwError(ErrPathNotFound);
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        throwError(ErrPermissionDenied);
    char buffer[65536];
    for (;;) {
        const qint64 n = source.read(buffer, sizeof buffer);
        if (n < 0)
            throwError(ErrPermissionDenied);
        if (n == 0)
            break;
        if (target.write(buffer, n) != n)
            throwError(ErrPermissionDenied);
    }
    if (!target.commit())
        throwError(ErrPermissionDenied);
}

double fileTime(const QString &path, bool created)
{
    const QFileInfo info(path);
    QDateTime t = created ? info.birthTime() : info.lastModified();
    if (!t.isValid())
        t = info.lastModified();
    return oleFromDateTime(t);
}

} // namespace vbs::paths
