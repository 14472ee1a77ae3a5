#include "runner/ProgramList.h"

#include "base/Settings.h"
#include "base/SettingsStore.h"

#include <QDir>
#include <QSet>

#include <algorithm>

int ProgramList::add()
{
    if (PrgCount >= SlotCount)
        return 0;
    const int slot = ++PrgCount;
    TCustomEntry &slotEntry = entry(slot);
    slotEntry = TCustomEntry();
    order.append(slot);
    return slot;
}

void ProgramList::removeAt(int position)
{
    if (position < 0 || position >= order.size())
        return;
    entry(order.at(position)).Action = nullptr;
    order.removeAt(position);
}

void ProgramList::move(int from, int to)
{
    if (from < 0 || from >= order.size() || to < 0 || to >= order.size())
        return;
    order.move(from, to);
}

void ProgramList::compact()
{
    QList<TCustomEntry> kept;
    kept.reserve(order.size());
    for (const int slot : std::as_const(order))
        kept.append(entry(slot));
    for (TCustomEntry &unused : PrgEntries)
        unused = TCustomEntry();
    order.clear();
    PrgCount = 0;
    for (const TCustomEntry &moved : std::as_const(kept)) {
        entry(++PrgCount) = moved;
        order.append(PrgCount);
    }
}

namespace {

// The settings one list is stored under: the names end the list, and the
// values of entry i carry the number i. The fields a list does not have
// are null; its entries have them empty.
struct EntryKeys {
    const ListSetting &name;
    const NumberedSetting<int> &icon;
    const NumberedSetting<QString> &id;
    const NumberedSetting<QString> &cut;
    const NumberedSetting<bool> &button;
    const NumberedSetting<QString> *command = nullptr;
    const NumberedSetting<bool> *forceCurrent = nullptr;
    const NumberedSetting<QString> *module = nullptr;
    const NumberedSetting<QString> *procedure = nullptr;
};

EntryKeys programKeys()
{
    return { .name = Settings::TeXProgsName,
        .icon = Settings::TeXProgsIcon,
        .id = Settings::TeXProgsID,
        .cut = Settings::TeXProgsCut,
        .button = Settings::TeXProgsButton,
        .command = &Settings::TeXProgsCommand,
        .forceCurrent = &Settings::TeXProgsASave };
}

EntryKeys makroKeys()
{
    return { .name = Settings::MakroName,
        .icon = Settings::MakroIcon,
        .id = Settings::MakroID,
        .cut = Settings::MakroCut,
        .button = Settings::MakroButton,
        .module = &Settings::MakroModule,
        .procedure = &Settings::MakroProcedure };
}

void loadEntries(ProgramList &list, const SettingsStore &store, const EntryKeys &keys)
{
    list.PrgCount = 0;
    list.order.clear();
    const SettingsValues values = store.readAll();
    const QStringList names = values.read(keys.name).mid(0, ProgramList::SlotCount);
    for (int i = 1; i <= names.size(); ++i) {
        const int slot = ++list.PrgCount;
        TCustomEntry &entry = list.entry(slot);
        entry.Caption = names.at(i - 1);
        entry.Icon = values.read(keys.icon.at(i));
        entry.Id = values.read(keys.id.at(i));
        entry.ShortCut = ShortcutCodeOf(values.read(keys.cut.at(i)));
        entry.Command = keys.command ? values.read(keys.command->at(i)) : QString();
        entry.ForceCurrent = keys.forceCurrent && values.read(keys.forceCurrent->at(i));
        entry.Module = keys.module ? values.read(keys.module->at(i)) : QString();
        entry.Procedure = keys.procedure ? values.read(keys.procedure->at(i)) : QString();
        entry.Button = values.read(keys.button.at(i));
        list.order.append(slot);
    }
}

void saveEntries(const ProgramList &list, const SettingsStore &store, const EntryKeys &keys)
{
    SettingsBatch batch;
    QStringList names;
    int position = 0;
    for (const int slot : list.order) {
        const TCustomEntry &entry = list.entry(slot);
        // An empty name would end the list there at the next start and
        // hide every entry after it.
        if (entry.Caption.isEmpty())
            continue;
        ++position;
        names.append(entry.Caption);
        batch.write(keys.icon.at(position), entry.Icon);
        batch.write(keys.cut.at(position), ShortcutText(entry.ShortCut));
        if (keys.command)
            batch.write(keys.command->at(position), entry.Command);
        if (keys.forceCurrent)
            batch.write(keys.forceCurrent->at(position), entry.ForceCurrent);
        if (keys.module)
            batch.write(keys.module->at(position), entry.Module);
        if (keys.procedure)
            batch.write(keys.procedure->at(position), entry.Procedure);
        batch.write(keys.id.at(position), entry.Id);
    }
    // The names end the list: an empty one follows the last.
    batch.write(keys.name, names);
    store.write(batch);
}

} // namespace

void LoadProgramList(ProgramList &list, const SettingsStore &store)
{
    loadEntries(list, store, programKeys());
}

void SaveProgramList(const ProgramList &list, const SettingsStore &store)
{
    saveEntries(list, store, programKeys());
}

void LoadMakroList(ProgramList &list, const SettingsStore &store)
{
    loadEntries(list, store, makroKeys());
}

void SaveMakroList(const ProgramList &list, const SettingsStore &store)
{
    saveEntries(list, store, makroKeys());
}

QStringList ProgramIconFiles(const QString &programDir)
{
    const QDir dir(programDir + QStringLiteral("/Bitmaps"));
    const QStringList names = dir.entryList(
        { QStringLiteral("*.bmp") }, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    QStringList files;
    files.reserve(names.size());
    for (const QString &name : names)
        files.append(dir.filePath(name));
    return files;
}

QList<ProgramActionSpec> ProgramActionSpecs(const ProgramList &list, const QString &idPrefix)
{
    QList<ProgramActionSpec> specs;
    specs.reserve(list.order.size());
    QSet<QString> taken;
    for (const int slot : list.order) {
        const TCustomEntry &entry = list.entry(slot);
        QString id = idPrefix;
        for (const QChar c : entry.Caption)
            if (c.unicode() < 0x80 && c.isLetterOrNumber())
                id.append(c);
        if (id.size() == idPrefix.size() || taken.contains(id))
            id.append(QString::number(slot));
        taken.insert(id);
        specs.append({ slot, id, entry.Caption, ShortcutKey(entry.ShortCut), entry.Icon });
    }
    return specs;
}
