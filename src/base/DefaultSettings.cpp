#include "base/DefaultSettings.h"

#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "base/TLog.h"
#include "platform/RegFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace DefaultSettings {

namespace {

ImportError readRegFile(const QString &fileName, RegFile::ReadResult &read)
{
    QFile file(fileName);
    if (!file.exists())
        return FileNotFound;
    if (!file.open(QIODevice::ReadOnly))
        return AccessDenied;
    read = RegFile::parse(RegFile::decode(file.readAll()));
    if (!read.ok) {
        LogError(QStringLiteral("Import of ") + fileName + QStringLiteral(" failed: ") + read.error);
        return BadFormat;
    }
    for (const QString &skipped : read.skipped)
        LogStep(QStringLiteral("  Import of ") + fileName + QStringLiteral(": ") + skipped);
    return NoError;
}

} // namespace

ImportError importFile(const SettingsStore &store, const QString &fileName)
{
    RegFile::ReadResult read;
    const ImportError error = readRegFile(fileName, read);
    if (error == NoError)
        store.writeValues(read.values);
    return error;
}

ImportError importPrograms(const SettingsStore &store, const QString &fileName)
{
    RegFile::ReadResult read;
    const ImportError error = readRegFile(fileName, read);
    if (error != NoError)
        return error;
    QList<QPair<QString, QString>> programs;
    QHash<QString, QString> names;
    for (const auto &value : std::as_const(read.values)) {
        if (value.first.startsWith(Settings::TeXProgsName.key))
            names.insert(value.first, value.second);
        else if (value.first.startsWith(QLatin1String("TeXProgs")))
            programs.append(value);
    }
    QStringList list;
    for (int i = 1; !names.value(Settings::TeXProgsName.keyAt(i)).isEmpty(); ++i)
        list.append(names.value(Settings::TeXProgsName.keyAt(i)));
    store.writeValues(programs);
    // Written as a list, which ends after its last name.
    store.write(Settings::TeXProgsName, list);
    return NoError;
}

ImportError restoreFile(const SettingsStore &store, const QString &fileName)
{
    RegFile::ReadResult read;
    const ImportError error = readRegFile(fileName, read);
    if (error == NoError)
        store.replaceValues(read.values,
            { Settings::StartFirstTime.key, Settings::Path.key, Settings::versionnumber.key });
    return error;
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
