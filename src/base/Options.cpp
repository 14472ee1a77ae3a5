#include "base/Options.h"

#include "base/SettingsStore.h"

void Options::load(const SettingsStore &store)
{
    const SettingsValues values = store.readAll();
    useBibEdit = values.read(Settings::UseBIBEdit);
    scanStructure = values.read(Settings::ScanStructure);
    autoSave = values.read(Settings::AutoSave);
    autoSaveInterval = values.read(Settings::AutoSaveInterval);
    if (autoSaveInterval < 1 || autoSaveInterval > 60)
        autoSaveInterval = Settings::AutoSaveInterval.defaultValue;
    backups = values.read(Settings::Backups);
    reopen = values.read(Settings::Reopen);
}

void Options::save(const SettingsStore &store) const
{
    SettingsBatch batch;
    batch.write(Settings::UseBIBEdit, useBibEdit);
    batch.write(Settings::ScanStructure, scanStructure);
    batch.write(Settings::AutoSave, autoSave);
    batch.write(Settings::AutoSaveInterval, autoSaveInterval);
    batch.write(Settings::Backups, backups);
    batch.write(Settings::Reopen, reopen);
    store.write(batch);
}
