#pragma once

#include "runner/CustomEntry.h"

#include <QKeyCombination>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class SettingsStore;

// The user's TeX programs as the options hold them: 100 slots numbered 1 to
// 100 and the list order (ListPrg), which decides the menu order at the
// next start and the order they are saved in. Slots are handed out in
// turn and not reused until the next load, so an action's tag keeps
// naming the same slot while the program runs.
class ProgramList {
public:
    static constexpr int SlotCount = 100;

    // Slot 1..SlotCount.
    TCustomEntry &entry(int slot) { return PrgEntries[size_t(slot - 1)]; }
    const TCustomEntry &entry(int slot) const { return PrgEntries[size_t(slot - 1)]; }
    static bool isSlot(int slot) { return slot >= 1 && slot <= SlotCount; }

    // Slots handed out since the last load.
    int PrgCount = 0;
    // The slots in list order.
    QList<int> order;

    // A new empty entry at the end of the list; 0 when all slots were
    // handed out since the last load.
    int add();
    // Drops the entry at a list position; its slot stays unused.
    void removeAt(int position);
    // Moves an entry to another list position (the drag and drop of the list).
    void move(int from, int to);
    // Renumbers the entries 1..n in list order, so that the slots of deleted
    // entries can be handed out again. Actions carry slot numbers: build
    // them anew afterwards.
    void compact();

private:
    std::array<TCustomEntry, SlotCount> PrgEntries;
};

// Reads TeXProgsName1.. from the store into slots 1..n in order, up to the
// first empty name; the slots' actions are left as they were.
void LoadProgramList(ProgramList &list, const SettingsStore &store);

// Writes the list in list order as TeXProgs*1..n and an empty name n + 1;
// an entry without a name is left out.
void SaveProgramList(const ProgramList &list, const SettingsStore &store);

// The macro list of the Makro menu in the same slots: MakroName1.. up to
// the first empty name, with MakroIcon, MakroID, MakroCut, MakroModule,
// MakroProcedure and MakroButton of the same number.
void LoadMakroList(ProgramList &list, const SettingsStore &store);
// Writes the list in list order as Makro*1..n and an empty name n + 1.
void SaveMakroList(const ProgramList &list, const SettingsStore &store);

// The candidate program icons: the *.bmp files in programDir/Bitmaps, sorted
// by name ignoring case. Icon index i is the i-th of them that loads.
QStringList ProgramIconFiles(const QString &programDir);

// What the main window needs to make one action of a program.
struct ProgramActionSpec {
    int slot = 0; // the action's tag: running the action runs this slot
    // The action's objectName: "mnuTeX" and the caption's letters and
    // digits ("&BibTeX" gives mnuTeXBibTeX), so macros and key maps can name
    // it whatever its place in the list; the slot number follows when the
    // caption gives nothing or repeats an earlier entry's name.
    QString id;
    QString caption; // also the hint
    QKeyCombination shortcut; // empty for none
    int icon = 0; // index into the loaded program icons
};

// One spec per entry in list order.
QList<ProgramActionSpec> ProgramActionSpecs(const ProgramList &list, const QString &idPrefix = QStringLiteral("mnuTeX"));
