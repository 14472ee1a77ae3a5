#include "ProgramList.h"

#include "SettingsStore.h"

#include <QDir>

#include <algorithm>

namespace {

QString key(const char *name, int index)
{
    return QLatin1String(name) + QString::number(index);
}

} // namespace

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

void LoadProgramList(ProgramList &list, const SettingsStore &store)
{
    list.PrgCount = 0;
    list.order.clear();
    for (int i = 1; i <= ProgramList::SlotCount; ++i) {
        const QString name = store.readString(key("TeXProgsName", i), QString());
        if (name.isEmpty())
            break;
        const int slot = ++list.PrgCount;
        TCustomEntry &entry = list.entry(slot);
        entry.Caption = name;
        entry.Icon = store.readInteger(key("TeXProgsIcon", i), 0);
        entry.Id = store.readString(key("TeXProgsID", i), QString());
        entry.ShortCut = ShortcutCodeOf(store.readString(key("TeXProgsCut", i), QStringLiteral(" ")));
        entry.Command = store.readString(key("TeXProgsCommand", i), QString());
        entry.ForceCurrent = store.readBool(key("TeXProgsASave", i), false);
        entry.Button = store.readBool(key("TeXProgsButton", i), true);
        entry.Module.clear();
        entry.Procedure.clear();
        list.order.append(slot);
    }
}

void SaveProgramList(const ProgramList &list, const SettingsStore &store)
{
    int position = 0;
    for (const int slot : list.order) {
        const TCustomEntry &entry = list.entry(slot);
        ++position;
        store.writeString(key("TeXProgsName", position), entry.Caption);
        store.writeInteger(key("TeXProgsIcon", position), entry.Icon);
        store.writeString(key("TeXProgsCut", position), ShortcutText(entry.ShortCut));
        store.writeString(key("TeXProgsCommand", position), entry.Command);
        store.writeBool(key("TeXProgsASave", position), entry.ForceCurrent);
        store.writeString(key("TeXProgsID", position), entry.Id);
    }
    store.writeString(key("TeXProgsName", position + 1), QString());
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

QList<ProgramActionSpec> ProgramActionSpecs(const ProgramList &list)
{
    QList<ProgramActionSpec> specs;
    specs.reserve(list.order.size());
    for (const int slot : list.order) {
        const TCustomEntry &entry = list.entry(slot);
        specs.append({ slot, entry.Caption, ShortcutKey(entry.ShortCut), entry.Icon });
    }
    return specs;
}
