#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What one cleanup run deleted.
struct CleanupCount {
    qint64 bytes = 0;
    int files = 0;
    QStringList failed; // matching files that could not be deleted
    QStringList kept; // matching files left because they are open
    QStringList refused; // folders not cleaned (the file system's root)
};

// Deletes the auxiliary files TeX runs leave beside documents, chosen by
// extension. Files that cannot be deleted are passed over and not counted.
class AuxFileCleaner {
public:
    // extensions: one per entry with its dot (".aux"), compared ignoring
    // case with the name's extension, or with the end of the name for an
    // entry with two dots (".synctex.gz"); empty entries match nothing. progress is told each folder as
    // its walk begins.
    explicit AuxFileCleaner(const QStringList &extensions,
        std::function<void(const QString &folder)> progress = {});

    // The files of one folder, not its subfolders.
    void CleanFolder(const QString &folder);
    // The folder and every folder below it, depth first. Folders reached
    // through symbolic links are not entered: a link may lead out of the
    // tree the user named.
    void CleanFolderTree(const QString &folder);
    // One line of the folder list: a line ending in "//" is the folder
    // with its subfolders; an empty line is skipped.
    void CleanListedFolder(const QString &line);

    // Files for which keep answers true are left (the open documents).
    void setKeep(std::function<bool(const QString &path)> keep) { keep_ = std::move(keep); }

    const CleanupCount &count() const { return count_; }

    // The extension of a file name from its last dot on, dot included;
    // empty when there is none (".aux" has the extension ".aux").
    static QString extensionOf(const QString &fileName);

private:
    void cleanFiles(const QString &folder, bool descend);
    bool matches(const QString &fileName) const;

    QStringList extensions_;
    std::function<void(const QString &)> progress_;
    std::function<bool(const QString &)> keep_;
    CleanupCount count_;
};

namespace CleanupText {
// "Delete all files with extensions '.AUX', '.LOG'?"; for a project the
// question ends in " from project directory?".
QString question(const QStringList &extensions, bool project);
// "Freed N Bytes by deleting M files.", followed by the files that could
// not be deleted, the open documents left and the folders refused.
QString freed(const CleanupCount &count);
// folder + "/" + name without doubling a trailing separator.
QString JoinPath(const QString &folder, const QString &name);
} // namespace CleanupText
