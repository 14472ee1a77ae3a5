/*
 * Runs the two cleanup commands. Each one checks that the options name extensions, asks the user
 * to confirm the extensions and the folders, and then hands an AuxFileCleaner to a walk inside
 * run. run shows a wait cursor and reports progress through status_, then says what was freed.
 * Files that isOpen_ accepts are handed to the cleaner through setKeep. Either command returns
 * early, deleting nothing, when a check fails or the user answers No.
 */
#include "app/CleanupController.h"

#include "base/Options.h"
#include "runner/Cleanup.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Lines holding only whitespace count as empty, so a list made of blank lines is treated as
// undefined.
bool hasEntries(const QStringList &lines)
{
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

CleanupController::CleanupController(const Options &options, QWidget *window,
    std::function<void(const QString &)> status, std::function<bool(const QString &)> isOpen)
    : QObject(window), options_(options), window_(window), status_(std::move(status)), isOpen_(std::move(isOpen))
{
}

bool CleanupController::extensionsDefined()
{
    if (hasEntries(options_.cleanExtensions))
        return true;
    QMessageBox::critical(
        window_, tr("Error"), tr("Please define file extensions to be cleaned in the options first!"));
    return false;
}

bool CleanupController::confirmed(const QString &question, const QString &where)
{
    return QMessageBox::question(window_, tr("Confirm"), question + QStringLiteral("\n\n") + where,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void CleanupController::run(const std::function<void(AuxFileCleaner &)> &walk)
{
    AuxFileCleaner cleaner(options_.cleanExtensions,
        [this](const QString &folder) { status_(tr("Processing: ") + folder); });
    cleaner.setKeep(isOpen_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    walk(cleaner);
    QApplication::restoreOverrideCursor();
    // Clears the progress text before the result box appears.
    status_(QString());
    QMessageBox::information(window_, tr("Information"), CleanupText::freed(cleaner.count()));
}

void CleanupController::Cleanup1Click()
{
    if (!extensionsDefined())
        return;
    if (!hasEntries(options_.cleanFolders)) {
        QMessageBox::critical(
            window_, tr("Error"), tr("Please define directories to be cleaned in the options first!"));
        return;
    }
    // The lines are trimmed the same way hasEntries trims them, so the folders shown in the
    // question are the folders walked. For example, the lines "C:/a " and "" give the single
    // folder "C:/a".
    QStringList folders;
    for (const QString &line : options_.cleanFolders)
        if (!line.trimmed().isEmpty())
            folders.append(line.trimmed());
    if (!confirmed(CleanupText::question(options_.cleanExtensions, false),
            tr("Folders (\"//\" at the end: with the folders below it):") + QLatin1Char('\n')
                + folders.join(QLatin1Char('\n'))))
        return;
    // folders is captured by reference, which holds because run calls the walk before this method
    // returns.
    run([&folders](AuxFileCleaner &cleaner) {
        for (const QString &line : folders)
            cleaner.CleanListedFolder(line);
    });
}

void CleanupController::Cleanupproject1Click(const QString &mainFileFolder, const QString &projectFileFolder)
{
    if (!extensionsDefined())
        return;
    // The main file's folder wins when both are set. For example, a main folder "" and a project
    // folder "/p" give "/p".
    const QString folder = mainFileFolder.isEmpty() ? projectFileFolder : mainFileFolder;
    if (folder.isEmpty()) {
        QMessageBox::critical(window_, tr("Error"),
            tr("The project has no folder yet. Set its main file or save the project first."));
        return;
    }
    const QString where = mainFileFolder.isEmpty()
        ? tr("The folder of the project file, with every folder below it:")
        : tr("The folder of the project's main file, with every folder below it:");
    if (!confirmed(CleanupText::question(options_.cleanExtensions, true), where + QLatin1Char('\n') + folder))
        return;
    run([&folder](AuxFileCleaner &cleaner) { cleaner.CleanFolderTree(folder); });
}
