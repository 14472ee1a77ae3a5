// File and Folder objects and the Files and SubFolders collections.
#include "vbscript/stdlib/FileSystem.h"

#include "vbscript/stdlib/BuiltinSupport.h"
#include "vbscript/stdlib/FilePaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace vbs {

namespace {

constexpr int ErrFileNotFound = 53;
constexpr int ErrPathNotFound = 76;

// Throws ErrWrongArgCount when the count falls outside min..max inclusive; checkArgs(args, 0, 1)
// accepts no argument or one.
void checkArgs(const std::vector<Variant> &args, std::size_t min, std::size_t max)
{
    if (args.size() < min || args.size() > max)
        throwError(ErrWrongArgCount);
}

// The size of a folder: all files below it.
qint64 folderSize(const QString &path)
{
    qint64 total = 0;
    // Only files add to the total, so folders add nothing of their own. Hidden and System make
    // hidden files count too. Without the FollowSymlinks flag the walk does not descend into
    // linked folders.
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// Sizes are Long where they fit, else Double, as VBScript shows them.
Variant sizeValue(qint64 size)
{
    // A size up to 2147483647 becomes a Long; 3,000,000,000 becomes the Double 3e9, so no size
    // wraps negative.
    return size <= 0x7FFFFFFF ? Variant::fromLong(std::int32_t(size)) : Variant::fromDouble(double(size));
}

} // namespace

FileItem::FileItem(QString path, bool folder) : m_path(std::move(path)), m_folder(folder)
{
}

// Every member is read-only: Let and Set fail before any name is matched. Path, Name and
// ParentFolder work from the stored text alone. Size, the dates, Delete, Files and SubFolders
// first check that the item still exists.
Variant FileItem::invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind)
{
    if (kind == InvokeKind::Let || kind == InvokeKind::Set)
        throwError(ErrNoSuchMember);
    const auto is = [&name](const char *member) { return sameName(name, QLatin1StringView(member)); };
    const QFileInfo info(m_path);
    // A file or folder deleted since it was looked up.
    const auto requireExists = [&] {
        if (m_folder ? !info.isDir() : !info.isFile())
            throwError(m_folder ? ErrPathNotFound : ErrFileNotFound);
    };
    // An empty name is the default member, so the object used as a value gives its path.
    if (name.isEmpty() || is("Path")) {
        checkArgs(args, 0, 0);
        return Variant(m_path);
    }
    if (is("Name")) {
        checkArgs(args, 0, 0);
        return Variant(paths::fileName(m_path));
    }
    if (is("Size")) {
        checkArgs(args, 0, 0);
        requireExists();
        // A folder's size walks its whole tree again on every call.
        return sizeValue(m_folder ? folderSize(m_path) : info.size());
    }
    if (is("DateLastModified") || is("DateCreated")) {
        checkArgs(args, 0, 0);
        requireExists();
        // DateCreated asks for the birth time, which fileTime replaces with the modified time
        // where none is recorded.
        return Variant::fromDate(paths::fileTime(m_path, is("DateCreated")));
    }
    if (is("ParentFolder")) {
        checkArgs(args, 0, 0);
        const QString parent = paths::parentFolder(m_path);
        // A root has no parent text, so it yields Nothing instead of a Folder.
        if (parent.isEmpty())
            return Variant::nothing();
        return Variant::fromObject(std::make_shared<FileItem>(parent, true));
    }
    if (is("Delete")) {
        checkArgs(args, 0, 1);
        requireExists();
        // The optional force argument defaults to false when absent.
        const bool force = hasArg(args, 0) && args[0].toBoolean();
        if (m_folder)
            paths::removeFolders({ m_path }, force);
        else
            paths::removeFiles({ m_path }, force);
        return Variant();
    }
    if (m_folder && (is("Files") || is("SubFolders"))) {
        checkArgs(args, 0, 0);
        requireExists();
        // The list keeps only the folder path and reads the folder again on each use, so it is
        // never a snapshot.
        return Variant::fromObject(std::make_shared<FileItemList>(m_path, is("SubFolders")));
    }
    if (m_folder && is("IsRootFolder")) {
        checkArgs(args, 0, 0);
        return Variant::fromBool(QDir(m_path).isRoot());
    }
    throwError(ErrNoSuchMember);
}

// Both Count and enumeration call this, so each sees the folder as it is now. Entries come sorted
// by name, hidden ones included, and a folder list leaves out "." and "..".
QStringList FileItemList::names() const
{
    const auto filter
        = (m_folders ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files) | QDir::Hidden | QDir::System;
    return QDir(m_folder).entryList(filter, QDir::Name);
}

Variant FileItemList::invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind)
{
    if (kind == InvokeKind::Let || kind == InvokeKind::Set)
        throwError(ErrNoSuchMember);
    if (sameName(name, QLatin1StringView("Count"))) {
        checkArgs(args, 0, 0);
        return Variant::fromLong(std::int32_t(names().size()));
    }
    if (name.isEmpty() || sameName(name, QLatin1StringView("Item"))) {
        // Items are found by name, as in VBScript.
        checkArgs(args, 1, 1);
        // QDir::filePath returns an absolute argument unchanged, so an absolute path passes
        // straight through instead of being joined.
        const QString path = QDir(m_folder).filePath(args[0].toString());
        const QFileInfo info(path);
        if (m_folders ? !info.isDir() : !info.isFile())
            throwError(m_folders ? ErrPathNotFound : ErrFileNotFound);
        return Variant::fromObject(std::make_shared<FileItem>(paths::absolute(path), m_folders));
    }
    throwError(ErrNoSuchMember);
}

bool FileItemList::enumerate(std::vector<Variant> &items)
{
    // The caller's vector is emptied first so only this folder's items are in it.
    items.clear();
    const QDir dir(m_folder);
    for (const QString &entry : names())
        items.push_back(
            Variant::fromObject(std::make_shared<FileItem>(paths::absolute(dir.filePath(entry)), m_folders)));
    return true;
}

} // namespace vbs
