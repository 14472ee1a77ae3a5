/*
 * Takes path text apart the way FileSystemObject does, using only isSeparator: both slashes on
 * Windows, only '/' elsewhere. It also does the copies and deletes that several script methods
 * share. removeFiles and removeFolders first build QFileInfo plans and check them for read-only
 * entries, so a refusal without force happens before anything is removed. During the delete a
 * PermissionLog records each permission a forced delete adds, and on failure it restores them in
 * reverse before throwing Permission denied. copyFile writes through QSaveFile, so the target
 * changes only when the copy commits.
 */
#include "vbscript/stdlib/FilePaths.h"

#include "vbscript/ScriptError.h"
#include "vbscript/stdlib/DateSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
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
    // Scans from the end; for "a/b/c" this gives 3, and for "abc" it gives -1.
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path[i]))
            return i;
    return -1;
}

// The permission bits rather than access(): root may write anything, yet a
// file marked read-only is still to be kept from a delete without force.
bool isReadOnly(const QFileInfo &info)
{
    // QFileInfo reports a link's target permissions, so a link is never counted read-only;
    // removing the link does not need its target writable.
    return !info.isSymLink() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool isRealFolder(const QFileInfo &info)
{
    // A link to a folder is removed like a file and never looked into or passed to rmdir.
    return info.isDir() && !info.isSymLink();
}

// Everything below a folder, each folder before its contents. Links are
// entries of their own: a delete removes the link, never what it points to.
QList<QFileInfo> contents(const QString &folder)
{
    QList<QFileInfo> all;
    // The folder's own entries come before what lies below them. Without FollowSymlinks, linked
    // folders are listed but not entered.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        all.append(it.fileInfo());
    }
    return all;
}

// The permissions a forced delete changed, to put back when it fails.
class PermissionLog {
public:
    // Logs only the permissions it actually changed. A path already writable returns true with
    // nothing logged, and a failed change returns false.
    bool makeWritable(const QString &path)
    {
        const QFileDevice::Permissions before = QFile::permissions(path);
        if (before & QFileDevice::WriteOwner)
            return true;
        if (!QFile::setPermissions(path, before | QFileDevice::WriteOwner))
            return false;
        m_changed.append({ path, before });
        return true;
    }

    [[noreturn]] void restoreAndFail()
    {
        // Restores in reverse order of change, skipping paths that were already deleted.
        for (auto it = m_changed.crbegin(); it != m_changed.crend(); ++it)
            if (QFileInfo::exists(it->first))
                QFile::setPermissions(it->first, it->second);
        throwError(ErrPermissionDenied);
    }

private:
    QList<std::pair<QString, QFileDevice::Permissions>> m_changed;
};

bool removeEntry(const QFileInfo &info, bool force, PermissionLog &log)
{
    const QString path = info.filePath();
    // rmdir removes only an empty folder, which is why callers delete contents first.
    const auto remove = [&] { return isRealFolder(info) ? QDir().rmdir(path) : QFile::remove(path); };
    // The first try leaves permissions untouched; only a refused forced delete of a read-only
    // entry changes them.
    if (remove())
        return true;
    // Some systems refuse to delete a read-only file; force makes it writable first.
    return force && isReadOnly(info) && log.makeWritable(path) && remove();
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
    // The condition end > 1 keeps a lone root: "/" stays "/", while "/a/b//" becomes "/a/b".
    while (end > 1 && isSeparator(path[end - 1]))
        --end;
    return path.left(end);
}

QString fileName(const QString &path)
{
    const QString p = withoutTrailingSeparators(path);
    // A lone root has no file name. Otherwise everything after the last separator is the name:
    // "/a/b/" gives "b", and "file" gives "file".
    if (p.size() == 1 && isSeparator(p[0]))
        return QString();
    return p.mid(lastSeparator(p) + 1);
}

QString parentFolder(const QString &path)
{
    const QString p = withoutTrailingSeparators(path);
    // "/a/b" has i = 2 and gives "/a"; "a//b" has i = 2, and its left part "a/" trims to "a". Text
    // without a separator, or a lone root, has no parent.
    const qsizetype i = lastSeparator(p);
    if (i < 0 || p.size() == 1)
        return QString();
    // The root keeps its separator: the parent of "/a" is "/".
    return i == 0 ? p.left(1) : withoutTrailingSeparators(p.left(i));
}

QString baseName(const QString &path)
{
    const QString name = fileName(path);
    // Only the last dot splits: "archive.tar.gz" gives the base "archive.tar" and the extension
    // "gz". ".bashrc" gives an empty base and the extension "bashrc".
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
    // With an empty path the name comes back unchanged, leading separators included.
    if (path.isEmpty())
        return name;
    qsizetype start = 0;
    // Leading separators of name are dropped so the join adds exactly one: "a" with "/b" gives
    // "a/b" on Unix.
    while (start < name.size() && isSeparator(name[start]))
        ++start;
    if (isSeparator(path.back()))
        return path + name.mid(start);
    return path + QDir::separator() + name.mid(start);
}

QString absolute(const QString &path)
{
    // Relative paths resolve against the current directory. cleanPath folds "." and "..", and the
    // result uses native separators.
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
}

QStringList expand(const QString &pattern, bool folders)
{
    const QString name = fileName(pattern);
    // Only the last part may hold wildcards. A plain path comes back as is, without any check that
    // it exists.
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')))
        return { pattern };
    const QString parent = parentFolder(pattern);
    // A bare pattern like "*.txt" searches the current directory.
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
    // Writes go to a temporary file. A throw before commit destroys the QSaveFile without
    // committing, which discards its temporary file and leaves any existing target untouched.
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        throwError(ErrPermissionDenied);
    char buffer[65536];
    for (;;) {
        // A negative count is a read error and zero is end of file.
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

// Every file is checked for read-only before the first removal. One log spans all files, so a
// failure restores permissions changed on earlier files that still exist.
void removeFiles(const QStringList &files, bool force)
{
    QList<QFileInfo> infos;
    for (const QString &file : files) {
        infos.append(QFileInfo(file));
        if (!force && isReadOnly(infos.back()))
            throwError(ErrPermissionDenied);
    }
    PermissionLog log;
    for (const QFileInfo &info : std::as_const(infos))
        if (!removeEntry(info, force, log))
            log.restoreAndFail();
}

void removeFolders(const QStringList &folders, bool force)
{
    // Every folder is looked through before the first entry goes.
    QList<QList<QFileInfo>> plans;
    for (const QString &folder : folders) {
        const QFileInfo top(folder);
        // A top that is a link or not a folder goes alone, with no look inside.
        QList<QFileInfo> entries = isRealFolder(top) ? contents(folder) : QList<QFileInfo>();
        // The top comes first in the plan, so the reverse walk removes it last.
        entries.prepend(top);
        if (!force)
            for (const QFileInfo &entry : std::as_const(entries))
                if (isReadOnly(entry))
                    throwError(ErrPermissionDenied);
        plans.append(entries);
    }
    for (const QList<QFileInfo> &entries : std::as_const(plans)) {
        // Each folder has its own log. A failure in a later folder leaves earlier folders deleted
        // and throws.
        PermissionLog log;
        // A folder's entries go only when the folder may be written.
        if (force)
            for (const QFileInfo &entry : entries)
                if (isRealFolder(entry) && isReadOnly(entry) && !log.makeWritable(entry.filePath()))
                    log.restoreAndFail();
        // The reverse walk removes contents before the folder that holds them, so each rmdir meets
        // an empty folder.
        for (auto it = entries.crbegin(); it != entries.crend(); ++it)
            if (!removeEntry(*it, force, log))
                log.restoreAndFail();
    }
}

double fileTime(const QString &path, bool created)
{
    const QFileInfo info(path);
    // Where the file system records no birth time, the modified time is used instead.
    QDateTime t = created ? info.birthTime() : info.lastModified();
    if (!t.isValid())
        t = info.lastModified();
    return oleFromDateTime(t);
}

} // namespace vbs::paths
