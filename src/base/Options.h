#pragma once

#include "base/Settings.h"

#include <QList>
#include <QString>
#include <QStringList>

class SettingsStore;

// One row of the key-conversion table: a typed character and its
// replacement text.
struct KeyConversion {
    QString key; // one character
    QString replacement;
    bool operator==(const KeyConversion &) const = default;
};

// The options other parts of the program read, with their defaults in one
// place. The options dialog edits this object while it is shown, so a
// change acts at once; everything else reads it, never the dialog.
struct Options {
    // General
    bool useBibEdit = Settings::UseBIBEdit.defaultValue; // .bib files open in the BIB window
    bool scanStructure = Settings::ScanStructure.defaultValue; // outline rebuilt on load and save
    bool autoSave = Settings::AutoSave.defaultValue;
    int autoSaveInterval = Settings::AutoSaveInterval.defaultValue; // minutes
    bool backups = Settings::Backups.defaultValue; // name + ".backup" before each save
    bool reopen = Settings::Reopen.defaultValue; // open last session's files at start
    bool reclaimFileExt = Settings::ReclaimFileExt.defaultValue;

    // Editor
    bool braces = Settings::Braces.defaultValue;
    QString braceDelay = Settings::BraceDelay.defaultValue; // digits only, as typed
    bool compBrace = Settings::CompBrace.defaultValue;
    bool compPar = Settings::CompPar.defaultValue;
    bool compBracket = Settings::CompBracket.defaultValue;
    bool compMath = Settings::CompMath.defaultValue;
    QString spellColor = Settings::SpellColor.defaultValue; // always a known identifier
    bool convertKeys = Settings::ConvertKeys.defaultValue;
    QList<KeyConversion> keyConversions;

    // Cleanup
    QStringList cleanExtensions;
    QStringList cleanFolders;

    int autoSaveMs() const { return autoSaveInterval * 60000; }
    int braceDelayMs() const;

    void load(const SettingsStore &store);
    void save(const SettingsStore &store) const;
    bool operator==(const Options &) const = default;
};

// The named colours of the spell-marking colour box, by the identifiers the
// settings hold ("clRed").
namespace SpellColors {

struct Named {
    const char *id;
    quint32 rgb; // 0xRRGGBB
};
const QList<Named> &all();
// The identifier itself when it names a colour (ignoring case, in its
// listed spelling), else "clRed".
QString normalized(const QString &id);
quint32 rgb(const QString &id);

} // namespace SpellColors
