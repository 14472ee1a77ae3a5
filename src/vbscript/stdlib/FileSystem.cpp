// Scripting.FileSystemObject's methods.
#include "vbscript/stdlib/FileSystem.h"

#include "vbscript/stdlib/BuiltinSupport.h"
#include "vbscript/stdlib/FilePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace vbs {

namespace {

constexpr int ErrFileNotFound = 53;
constexpr int ErrFileExists = 58;
constexpr int ErrPermissionDenied = 70;
constexpr int ErrPathNotFound = 76;

void checkArgs(const std::vector<Variant> &args, std::size_t min, std::size_t max)
{
    if (args.size() < min || args.size() > max)
        throwError(ErrWrongArgCount);
}

// Returns the fallback when hasArg reports argument i absent; otherwise the argument is converted
// with toBoolean.
bool boolArg(const std::vector<Variant> &args, std::size_t i, bool fallback)
{
    return hasArg(args, i) ? args[i].toBoolean() : fallback;
}

Variant text(const QString &s)
{
    return Variant(s);
}

Variant fileItem(const QString &path, bool folder)
{
    // Items keep an absolute path, so a later change of current directory does not change what
    // they name.
    return Variant::fromObject(std::make_shared<FileItem>(paths::absolute(path), folder));
}

void deleteFiles(const QString &pattern, bool force)
{
    // Without wildcards expand returns the pattern itself. removeIf then drops it if it is a
    // folder or missing, so that case also becomes File not found.
    QStringList files = paths::expand(pattern, false);
    files.removeIf([](const QString &file) { return !QFileInfo(file).isFile(); });
    if (files.isEmpty())
        throwError(ErrFileNotFound);
    paths::removeFiles(files, force);
}

void deleteFolders(const QString &pattern, bool force)
{
    // Trailing separators go first so that "logs/" names the folder "logs" and a wildcard in its
    // last part still matches.
    QStringList folders = paths::expand(paths::withoutTrailingSeparators(pattern), true);
    folders.removeIf([](const QString &folder) { return !QFileInfo(folder).isDir(); });
    if (folders.isEmpty())
        throwError(ErrPathNotFound);
    paths::removeFolders(folders, force);
}

// The target of a copy or move: into the folder when the destination ends
// with a separator, else the destination itself.
QString targetFor(const QString &source, const QString &destination)
{
    // "f.txt" to "out/" targets "out/f.txt"; "f.txt" to "out" targets "out" itself.
    if (!destination.isEmpty() && paths::isSeparator(destination.back()))
        return destination + paths::fileName(source);
    return destination;
}

void copyFiles(const QString &pattern, const QString &destination, bool overwrite)
{
    // Each file is checked just before its own copy, so an error on a later file leaves earlier
    // copies made. Non-files among the matches are skipped.
    const QStringList files = paths::expand(pattern, false);
    bool any = false;
    for (const QString &file : files) {
        if (!QFileInfo(file).isFile())
            continue;
        any = true;
        const QString target = targetFor(file, destination);
        const QFileInfo targetInfo(target);
        // A folder, pipe or device is not replaced by a copy.
        if (targetInfo.exists() && !targetInfo.isFile())
            throwError(ErrPermissionDenied);
        if (targetInfo.exists() && !overwrite)
            throwError(ErrFileExists);
        paths::copyFile(file, target);
    }
    if (!any)
        throwError(ErrFileNotFound);
}

void moveFiles(const QString &pattern, const QString &destination)
{
    const QStringList files = paths::expand(pattern, false);
    bool any = false;
    for (const QString &file : files) {
        if (!QFileInfo(file).isFile())
            continue;
        any = true;
        const QString target = targetFor(file, destination);
        // A move never replaces an existing target, whatever it is.
        if (QFileInfo::exists(target))
            throwError(ErrFileExists);
        if (!QFileInfo(target).absoluteDir().exists())
            throwError(ErrPathNotFound);
        // rename fails across file systems. The fallback copies, then removes the original; if
        // that removal fails, both copies remain and Permission denied is thrown.
        if (!QFile::rename(file, target)) {
            // Across file systems: copy, then remove the original.
            paths::copyFile(file, target);
            if (!QFile::remove(file))
                throwError(ErrPermissionDenied);
        }
    }
    if (!any)
        throwError(ErrFileNotFound);
}

Variant createFolder(const QString &path)
{
    const QFileInfo info(path);
    // Any existing entry, a file included, is File exists.
    if (info.exists())
        throwError(ErrFileExists);
    // Only the last level is created: a missing parent gives Path not found.
    if (!info.absoluteDir().exists())
        throwError(ErrPathNotFound);
    if (!QDir().mkdir(path))
        throwError(ErrPermissionDenied);
    return fileItem(path, true);
}

Variant openTextFile(std::vector<Variant> &args)
{
    const QString path = args[0].toString();
    // Mode defaults to 1, and only 1, 2 and 8 are accepted. For 2 and 8, a missing file without
    // the create flag fails here; mode 1 leaves a missing file to the stream.
    const std::int32_t mode = longArg(args, 1, 1);
    if (mode != 1 && mode != 2 && mode != 8)
        throwError(ErrInvalidCall);
    const bool create = boolArg(args, 2, false);
    // Format: 0 ASCII (read here as UTF-8 or Latin-1), -1 Unicode, -2 default.
    const std::int32_t format = longArg(args, 3, 0);
    if (format < -2 || format > 0)
        throwError(ErrInvalidCall);
    // What exists but is not a regular file is refused by the stream.
    if (mode != 1 && !create && !QFileInfo::exists(path))
        throwError(ErrFileNotFound);
    return Variant::fromObject(std::make_shared<TextStream>(path, TextStream::Mode(mode), format == -1));
}

Variant createTextFile(std::vector<Variant> &args)
{
    const QString path = args[0].toString();
    // Overwrite defaults to true and unicode to false, so a plain call replaces an existing file.
    const bool overwrite = boolArg(args, 1, true);
    const bool unicode = boolArg(args, 2, false);
    if (QFileInfo::exists(path) && !overwrite)
        throwError(ErrFileExists);
    return Variant::fromObject(std::make_shared<TextStream>(path, TextStream::Mode::Write, unicode));
}

QString tempName()
{
    // The bound gives 0 through FFFFF, at most five hex digits, padded to five: 0x3A becomes
    // "0003A".
    const QString digits = QString::number(QRandomGenerator::global()->bounded(0x100000), 16).toUpper();
    return QStringLiteral("rad") + digits.rightJustified(5, QLatin1Char('0')) + QStringLiteral(".tmp");
}

} // namespace

// Every member is read-only. Each branch checks its argument count before any file is touched, and
// an unmatched name ends in ErrNoSuchMember.
Variant FileSystemObject::invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind)
{
    if (kind == InvokeKind::Let || kind == InvokeKind::Set)
        throwError(ErrNoSuchMember);
    const auto is = [&name](const char *member) { return sameName(name, QLatin1StringView(member)); };
    if (is("FileExists")) {
        checkArgs(args, 1, 1);
        // FileExists is false for a folder, and FolderExists is false for a file.
        return Variant::fromBool(QFileInfo(args[0].toString()).isFile());
    }
    if (is("FolderExists")) {
        checkArgs(args, 1, 1);
        return Variant::fromBool(QFileInfo(args[0].toString()).isDir());
    }
    if (is("BuildPath")) {
        checkArgs(args, 2, 2);
        return text(paths::buildPath(args[0].toString(), args[1].toString()));
    }
    if (is("GetFileName")) {
        checkArgs(args, 1, 1);
        return text(paths::fileName(args[0].toString()));
    }
    if (is("GetBaseName")) {
        checkArgs(args, 1, 1);
        return text(paths::baseName(args[0].toString()));
    }
    if (is("GetExtensionName")) {
        checkArgs(args, 1, 1);
        return text(paths::extension(args[0].toString()));
    }
    if (is("GetParentFolderName")) {
        checkArgs(args, 1, 1);
        return text(paths::parentFolder(args[0].toString()));
    }
    if (is("GetAbsolutePathName")) {
        checkArgs(args, 1, 1);
        return text(paths::absolute(args[0].toString()));
    }
    if (is("GetTempName")) {
        checkArgs(args, 0, 0);
        return text(tempName());
    }
    if (is("GetFile")) {
        checkArgs(args, 1, 1);
        const QString path = args[0].toString();
        if (!QFileInfo(path).isFile())
            throwError(ErrFileNotFound);
        return fileItem(path, false);
    }
    if (is("GetFolder")) {
        checkArgs(args, 1, 1);
        const QString path = args[0].toString();
        if (!QFileInfo(path).isDir())
            throwError(ErrPathNotFound);
        return fileItem(path, true);
    }
    if (is("CreateFolder")) {
        checkArgs(args, 1, 1);
        // Trailing separators are stripped so "new/" creates "new", and the existence and parent
        // checks see the folder's own name.
        return createFolder(paths::withoutTrailingSeparators(args[0].toString()));
    }
    if (is("DeleteFile")) {
        checkArgs(args, 1, 2);
        // Force defaults to false, so read-only files stop the delete.
        deleteFiles(args[0].toString(), boolArg(args, 1, false));
        return Variant();
    }
    if (is("DeleteFolder")) {
        checkArgs(args, 1, 2);
        deleteFolders(args[0].toString(), boolArg(args, 1, false));
        return Variant();
    }
    if (is("CopyFile")) {
        checkArgs(args, 2, 3);
        // Overwrite defaults to true when the third argument is absent.
        copyFiles(args[0].toString(), args[1].toString(), boolArg(args, 2, true));
        return Variant();
    }
    if (is("MoveFile")) {
        checkArgs(args, 2, 2);
        moveFiles(args[0].toString(), args[1].toString());
        return Variant();
    }
    if (is("OpenTextFile")) {
        checkArgs(args, 1, 4);
        return openTextFile(args);
    }
    if (is("CreateTextFile")) {
        checkArgs(args, 1, 3);
        return createTextFile(args);
    }
    throwError(ErrNoSuchMember);
}

} // namespace vbs
