#pragma once

class SettingsStore;

// The options other parts of the program read, with their defaults in one
// place. The options dialog edits this object; everything else reads it.
struct Options
{
    bool useBibEdit = true;   // UseBIBEdit: .bib files open in the BIB window
    bool scanStructure = true; // ScanStructure: outline rebuilt on load and save
    bool autoSave = false;    // AutoSave
    int autoSaveInterval = 5; // AutoSaveInterval, minutes
    bool backups = true;      // Backups: name + ".backup" before each save
    bool reopen = true;       // Reopen: open last session's files at start

    int autoSaveMs() const { return autoSaveInterval * 60000; }

    void load(const SettingsStore &store);
    void save(const SettingsStore &store) const;
};
