#pragma once

#include "base/Settings.h"

class SettingsStore;

// The options other parts of the program read, with their defaults in one
// place. The options dialog edits this object; everything else reads it.
struct Options {
    bool useBibEdit = Settings::UseBIBEdit.defaultValue; // .bib files open in the BIB window
    bool scanStructure = Settings::ScanStructure.defaultValue; // outline rebuilt on load and save
    bool autoSave = Settings::AutoSave.defaultValue;
    int autoSaveInterval = Settings::AutoSaveInterval.defaultValue; // minutes
    bool backups = Settings::Backups.defaultValue; // name + ".backup" before each save
    bool reopen = Settings::Reopen.defaultValue; // open last session's files at start

    int autoSaveMs() const { return autoSaveInterval * 60000; }

    void load(const SettingsStore &store);
    void save(const SettingsStore &store) const;
};
