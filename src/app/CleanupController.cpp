#include "app/CleanupController.h"

#include "base/Options.h"
#include "runner/Cleanup.h"

#include <QApplication>
#include <QMessageBox>

namespace {

bool hasEntries(const QStringList &lines)
{
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

CleanupController::CleanupController(const Options &options, QWidget *window,
    std::function<void(const QString &)> status)
    : QObject(window), options_(options), window_(window), status_(std::move(status))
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

bool CleanupController::confirmed(bool project)
{
    return QMessageBox::question(window_, tr("Confirm"), CleanupText::question(options_.cleanExtensions, project),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void CleanupController::run(const std::function<void(AuxFileCleaner &)> &walk)
{
    AuxFileCleaner cleaner(options_.cleanExtensions,
        [this](const QString &folder) { status_(tr("Processing: ") + folder); });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    walk(cleaner);
    QApplication::restoreOverrideCursor();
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
    if (!confirmed(false))
        return;
    const QStringList folders = options_.cleanFolders;
    run([&folders](AuxFileCleaner &cleaner) {
        for (const QString &line : folders)
            cleaner.CleanListedFolder(line);
    });
}

void CleanupController::Cleanupproject1Click(const QString &folder)
{
    if (!extensionsDefined())
        return;
    if (folder.isEmpty()) {
        QMessageBox::critical(window_, tr("Error"),
            tr("The project has no folder yet. Save the project or add a file to it first."));
        return;
    }
    if (!confirmed(true))
        return;
    run([&folder](AuxFileCleaner &cleaner) { cleaner.CleanFolderTree(folder); });
}
