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

void LoadProgramList(ProgramList &list, const SettingsStore &store)
{
    list.PrgCount = 0;
    list.order.clear();
    const SettingsValues values = store.readAll();
    const QStringList names = values.read(Settings::TeXProgsName).mid(0, ProgramList::SlotCount);
    for (int i = 1; i <= names.size(); ++i) {
        const int slot = ++list.PrgCount;
        TCustomEntry &entry = list.entry(slot);
        entry.Caption = names.at(i - 1);
        entry.Icon = values.read(Settings::TeXProgsIcon.at(i));
        entry.Id = values.read(Settings::TeXProgsID.at(i));
        entry.ShortCut = ShortcutCodeOf(values.read(Settings::TeXProgsCut.at(i)));
        entry.Command = values.read(Settings::TeXProgsCommand.at(i));
        entry.ForceCurrent = values.read(Settings::TeXProgsASave.at(i));
        entry.Button = values.read(Settings::TeXProgsButton.at(i));
        entry.Module.clear();
        entry.Procedure.clear();
        list.order.append(slot);
    }
}

void SaveProgramList(const ProgramList &list, const SettingsStore &store)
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
        batch.write(Settings::TeXProgsIcon.at(position), entry.Icon);
        batch.write(Settings::TeXProgsCut.at(position), ShortcutText(entry.ShortCut));
        batch.write(Settings::TeXProgsCommand.at(position), entry.Command);
        batch.write(Settings::TeXProgsASave.at(position), entry.ForceCurrent);
        batch.write(Settings::TeXProgsID.at(position), entry.Id);
    }
    // The names end the list: an empty one follows the last.
    batch.write(Settings::TeXProgsName, names);
    store.write(batch);
}

void LoadMakroList(ProgramList &list, const SettingsStore &store)
{
    list.PrgCount = 0;
    list.order.clear();
    const SettingsValues values = store.readAll();
    const QStringList names = values.read(Settings::MakroName).mid(0, ProgramList::SlotCount);
    for (int i = 1; i <= names.size(); ++i) {
        const int slot = ++list.PrgCount;
        TCustomEntry &entry = list.entry(slot);
        entry.Caption = names.at(i - 1);
        entry.Icon = values.read(Settings::MakroIcon.at(i));
        entry.Id = values.read(Settings::MakroID.at(i));
        entry.ShortCut = ShortcutCodeOf(values.read(Settings::MakroCut.at(i)));
        entry.Module = values.read(Settings::MakroModule.at(i));
        entry.Procedure = values.read(Settings::MakroProcedure.at(i));
        entry.Button = values.read(Settings::MakroButton.at(i));
        entry.Command.clear();
        entry.ForceCurrent = false;
        list.order.append(slot);
    }
}

void SaveMakroList(const ProgramList &list, const SettingsStore &store)
{
    SettingsBatch batch;
    QStringList names;
    int position = 0;
    for (const int slot : list.order) {
        const TCustomEntry &entry = list.entry(slot);
        if (entry.Caption.isEmpty())
            continue; // it would end the list there
        ++position;
        names.append(entry.Caption);
        batch.write(Settings::MakroIcon.at(position), entry.Icon);
        batch.write(Settings::MakroCut.at(position), ShortcutText(entry.ShortCut));
        batch.write(Settings::MakroModule.at(position), entry.Module);
        batch.write(Settings::MakroProcedure.at(position), entry.Procedure);
        batch.write(Settings::MakroID.at(position), entry.Id);
    }
    batch.write(Settings::MakroName, names);
    store.write(batch);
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
