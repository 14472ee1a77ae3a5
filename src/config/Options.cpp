#include "Options.h"

#include "SettingsStore.h"

void Options::load(const SettingsStore &store)
{
    const Options defaults;
    useBibEdit = store.readBool(QStringLiteral("UseBIBEdit"), defaults.useBibEdit);
    scanStructure = store.readBool(QStringLiteral("ScanStructure"), defaults.scanStructure);
    autoSave = store.readBool(QStringLiteral("AutoSave"), defaults.autoSave);
    autoSaveInterval = store.readInteger(QStringLiteral("AutoSaveInterval"), defaults.autoSaveInterval);
    if (autoSaveInterval < 1 || autoSaveInterval > 60)
        autoSaveInterval = defaults.autoSaveInterval;
    backups = store.readBool(QStringLiteral("Backups"), defaults.backups);
    reopen = store.readBool(QStringLiteral("Reopen"), defaults.reopen);
}

void Options::save(const SettingsStore &store) const
{
    store.writeBool(QStringLiteral("UseBIBEdit"), useBibEdit);
    store.writeBool(QStringLiteral("ScanStructure"), scanStructure);
    store.writeBool(QStringLiteral("AutoSave"), autoSave);
    store.writeInteger(QStringLiteral("AutoSaveInterval"), autoSaveInterval);
    store.writeBool(QStringLiteral("Backups"), backups);
    store.writeBool(QStringLiteral("Reopen"), reopen);
}
