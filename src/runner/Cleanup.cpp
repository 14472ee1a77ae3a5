/*
 * Deletes auxiliary files by extension and words the cleanup dialogs. CleanListedFolder turns a
 * folder-list line into CleanFolder or CleanFolderTree, which both go through cleanFiles.
 * cleanFiles refuses the root, reports progress, descends into real subfolders on request, and for
 * each matching file asks keep_ before removing it. The results build up in count_ across every
 * call on one cleaner, and nothing resets them. CleanupText then turns such a count into the
 * summary text.
 */
#include "runner/Cleanup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

AuxFileCleaner::AuxFileCleaner(const QStringList &extensions, std::function<void(const QString &)> progress)
    : progress_(std::move(progress))
{
    // Entries are trimmed, so " .aux " still matches, and blank entries are dropped.
    for (const QString &extension : extensions) {
        const QString trimmed = extension.trimmed();
        if (!trimmed.isEmpty())
            extensions_.append(trimmed);
    }
}

QString AuxFileCleaner::extensionOf(const QString &fileName)
{
    // Examples: "doc.synctex.gz" gives ".gz", ".aux" gives ".aux", and "README" gives an empty
    // string that matches nothing.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

bool AuxFileCleaner::matches(const QString &fileName) const
{
    const QString extension = extensionOf(fileName);
    if (extension.isEmpty())
        return false;
    // For ".aux" the last dot is at index 0, so only the whole-extension test applies. For
    // ".synctex.gz" it is at 8, so "doc.synctex.gz" matches through its ending.
    for (const QString &wanted : extensions_) {
        if (extension.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
        // TeX Live's tools leave names with two dots (".synctex.gz"); such
        // an entry matches the end of the name.
        if (wanted.lastIndexOf(QLatin1Char('.')) > 0 && fileName.endsWith(wanted, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void AuxFileCleaner::CleanFolder(const QString &folder)
{
    cleanFiles(folder, false);
}

void AuxFileCleaner::CleanFolderTree(const QString &folder)
{
    cleanFiles(folder, true);
}

void AuxFileCleaner::CleanListedFolder(const QString &line)
{
    const QString folder = line.trimmed();
    if (folder.isEmpty())
        return;
    // For example, "C:/work//" cleans the tree "C:/work", while "C:/work/" cleans that folder
    // alone.
    if (folder.endsWith(QLatin1String("//")))
        CleanFolderTree(folder.chopped(2));
    else
        CleanFolder(folder);
}

void AuxFileCleaner::cleanFiles(const QString &folder, bool descend)
{
    if (folder.isEmpty())
        return;
    // A folder line that names the root would empty every folder of the
    // system the user may write to.
    if (QDir(folder).isRoot() || QDir::cleanPath(folder) == QLatin1String("/")) {
        // The refused folder is recorded so that freed() can name it.
        count_.refused.append(folder);
        return;
    }
    // Joining with an empty name gives the folder with one trailing separator: "docs" is reported
    // as "docs/".
    if (progress_)
        progress_(CleanupText::JoinPath(folder, QString()));
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // A linked folder is not entered here, and the isDir() test below also keeps it from being
        // removed.
        if (entry.isDir() && !entry.isSymLink()) {
            if (descend)
                cleanFiles(CleanupText::JoinPath(folder, entry.fileName()), true);
            continue;
        }
        if (entry.isDir() || !matches(entry.fileName()))
            continue;
        const QString path = entry.absoluteFilePath();
        // keep_ is asked only about matching files and gets the absolute path.
        if (keep_ && keep_(path)) {
            count_.kept.append(path);
            continue;
        }
        // A link counts as itself, not as the file it points to.
        const qint64 size = entry.isSymLink() ? 0 : entry.size();
        // A failed removal adds neither a file nor bytes to the count; the path is listed instead.
        if (QFile::remove(path)) {
            count_.files += 1;
            count_.bytes += size;
        } else {
            count_.failed.append(path);
        }
    }
}

namespace CleanupText {

QString question(const QStringList &extensions, bool project)
{
    QStringList quoted;
    for (const QString &extension : extensions)
        if (!extension.trimmed().isEmpty())
            quoted.append(QLatin1Char('\'') + extension.trimmed().toUpper() + QLatin1Char('\''));
    return QCoreApplication::translate("Cleanup", "Delete all files with extensions") + QLatin1Char(' ')
        + quoted.join(QLatin1String(", "))
        + (project ? QCoreApplication::translate("Cleanup", " from project directory?") : QStringLiteral("?"));
}

namespace {

// At most ten names, then how many more.
QString listed(const QStringList &names)
{
    // Thirteen names show the first ten, then "... and 3 more".
    const QStringList shown = names.mid(0, 10);
    QString text = shown.join(QLatin1Char('\n'));
    if (names.size() > shown.size())
        text += QLatin1Char('\n') + QCoreApplication::translate("Cleanup", "... and %1 more").arg(names.size() - 10);
    return text;
}

} // namespace

QString freed(const CleanupCount &count)
{
    // The args fill in order: %1 takes the bytes and %2 the file count.
    QString text = QCoreApplication::translate("Cleanup", "Freed %1 Bytes by deleting %2 files.")
                       .arg(count.bytes)
                       .arg(count.files);
    if (!count.failed.isEmpty())
        text += QStringLiteral("\n\n")
            + QCoreApplication::translate("Cleanup", "%1 files could not be deleted:").arg(count.failed.size())
            + QLatin1Char('\n') + listed(count.failed);
    if (!count.kept.isEmpty())
        text += QStringLiteral("\n\n")
            + QCoreApplication::translate("Cleanup", "%1 files were left because they are open:").arg(count.kept.size())
            + QLatin1Char('\n') + listed(count.kept);
    if (!count.refused.isEmpty())
        text += QStringLiteral("\n\n")
            + QCoreApplication::translate("Cleanup", "Not cleaned, since it is the file system's root:")
            + QLatin1Char('\n') + listed(count.refused);
    return text;
}

QString JoinPath(const QString &folder, const QString &name)
{
    // Both "a/" and "a" joined with "b" give "a/b".
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace CleanupText
