#include "base/DefaultSettings.h"

#include "base/SettingsStore.h"
#include "base/TLog.h"
#include "platform/RegFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace DefaultSettings {

ImportError importFile(const SettingsStore &store, const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return FileNotFound;
    if (!file.open(QIODevice::ReadOnly))
        return AccessDenied;
    const RegFile::ReadResult read = RegFile::parse(RegFile::decode(file.readAll()));
    if (!read.ok) {
        LogError(QStringLiteral("Import of ") + fileName + QStringLiteral(" failed: ") + read.error);
        return BadFormat;
    }
    for (const QString &skipped : read.skipped)
        LogStep(QStringLiteral("  Import of ") + fileName + QStringLiteral(": ") + skipped);
    store.writeValues(read.values);
    return NoError;
}

bool exportFile(const SettingsStore &store, const QString &fileName)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(RegFile::write(store.allValues()).toUtf8());
    return file.commit();
}

CheckResult check(const SettingsStore &store, const QString &windowsDir)
{
    const QString seed = windowsDir + QLatin1Char('/') + QLatin1String(SeedFileName);
    CheckResult result;
    if (!store.keyExists()) {
        LogStep(QStringLiteral("  Settings do not exist! Importing ") + seed + QStringLiteral(" ."));
        // Only a missing file stops the start; a damaged one is logged and
        // the program goes on with the built-in defaults, as it always has.
        const ImportError error = importFile(store, seed);
        if (error == AccessDenied)
            LogError(QStringLiteral("Cannot read ") + seed);
        if (error == FileNotFound) {
            result.ok = false;
            result.message = QCoreApplication::translate("DefaultSettings",
                "Error importing default settings from '%1'! Error no: %2")
                                 .arg(seed, QString::number(error));
        }
    } else if (!QFile::exists(seed)) {
        LogStep(QStringLiteral("  Generating default profile..."));
        exportFile(store, seed);
    }
    return result;
}

} // namespace DefaultSettings
