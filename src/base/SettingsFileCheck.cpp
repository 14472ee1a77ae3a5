#include "base/SettingsFileCheck.h"

#include "base/TLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SettingsFileCheck {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SettingsFileCheck", text);
}

// The section header the store writes; a file without one holds none of
// the program's settings.
bool holdsSection(const QByteArray &contents)
{
    static const QByteArray header("[Tavrel2000]");
    return contents.startsWith(header) || contents.contains('\n' + header);
}

// Why nothing can be written to the file; empty when it can.
QString whyUnwritable(const QString &fileName)
{
    const QFileInfo file(fileName);
    const QString folder = file.absolutePath();
    const QFileInfo folderInfo(folder);
    if (folderInfo.exists() && !folderInfo.isDir())
        return tr("'%1' is a file, not a folder").arg(QDir::toNativeSeparators(folder));
    if (!folderInfo.exists()) {
        if (!QDir().mkpath(folder))
            return tr("the folder '%1' cannot be created").arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    // The store replaces the file with a new one in the same folder, so the
    // folder must be writable, not only the file.
    if (!folderInfo.isWritable())
        return tr("the folder '%1' is not writable").arg(QDir::toNativeSeparators(folder));
    if (file.exists() && !file.isWritable())
        return tr("the file is read-only");
    return QString();
}

} // namespace

QString damagedCopyName(const QString &fileName)
{
    return fileName + QStringLiteral(".damaged");
}

Findings check(const QString &fileName)
{
    Findings findings;
    const QString shown = QDir::toNativeSeparators(fileName);
    const QFileInfo info(fileName);
    if (info.exists()) {
        QFile file(fileName);
        if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
            const QString why = info.isDir() ? tr("it is a folder") : file.errorString();
            findings.unreadable = tr("The settings file '%1' cannot be read: %2.\n\nTavrel XP ends so as not to "
                                     "replace your settings. Make the file readable, or move it away to start "
                                     "with the default settings.")
                                      .arg(shown, why);
            return findings;
        }
        // The section header stands near the top; the rest of a large file
        // is read only when it is not found there.
        QByteArray contents = file.read(64 * 1024);
        if (!holdsSection(contents))
            contents += file.readAll();
        file.close();
        if (!contents.trimmed().isEmpty() && !holdsSection(contents)) {
            const QString copy = damagedCopyName(fileName);
            QFile::remove(copy);
            if (QFile::copy(fileName, copy)) {
                LogError(QStringLiteral("Settings file without settings; kept as ") + copy);
                findings.damaged = tr("The settings file '%1' holds no Tavrel XP settings; it may be damaged. "
                                      "It was kept as '%2', and Tavrel XP starts with the default settings.")
                                       .arg(shown, QDir::toNativeSeparators(copy));
            } else {
                findings.unreadable = tr("The settings file '%1' holds no Tavrel XP settings, and it could not be "
                                         "kept as '%2'.\n\nTavrel XP ends so as not to replace it. Move it away "
                                         "to start with the default settings.")
                                          .arg(shown, QDir::toNativeSeparators(copy));
                return findings;
            }
        }
    }
    const QString why = whyUnwritable(fileName);
    if (!why.isEmpty())
        findings.unwritable = tr("Tavrel XP cannot save its settings in '%1': %2.\n\nChanged settings, the "
                                 "window layout and the list of open documents will not be kept after this "
                                 "session.")
                                  .arg(shown, why);
    return findings;
}

} // namespace SettingsFileCheck
