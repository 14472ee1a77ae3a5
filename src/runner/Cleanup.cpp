#include "runner/Cleanup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

AuxFileCleaner::AuxFileCleaner(const QStringList &extensions, std::function<void(const QString &)> progress)
    : progress_(std::move(progress))
{
    for (const QString &extension : extensions) {
        const QString trimmed = extension.trimmed();
        if (!trimmed.isEmpty())
            extensions_.append(trimmed);
    }
}

QString AuxFileCleaner::extensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

bool AuxFileCleaner::matches(const QString &fileName) const
{
    const QString extension = extensionOf(fileName);
    if (extension.isEmpty())
        return false;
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
    if (folder.endsWith(QLatin1String("//")))
        CleanFolderTree(folder.chopped(2));
    else
        CleanFolder(folder);
}

void AuxFileCleaner::cleanFiles(const QString &folder, bool descend)
{
    if (folder.isEmpty())
        return;
    if (progress_)
        progress_(CleanupText::JoinPath(folder, QString()));
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            if (descend)
                cleanFiles(CleanupText::JoinPath(folder, entry.fileName()), true);
            continue;
        }
        if (entry.isDir() || !matches(entry.fileName()))
            continue;
        // A link counts as itself, not as the file it points to.
        const qint64 size = entry.isSymLink() ? 0 : entry.size();
        if (QFile::remove(entry.absoluteFilePath())) {
            count_.files += 1;
            count_.bytes += size;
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

QString freed(const CleanupCount &count)
{
    return QCoreApplication::translate("Cleanup", "Freed %1 Bytes by deleting %2 files.")
        .arg(count.bytes)
        .arg(count.files);
}

QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace CleanupText
