#include "runner/ProgramList.h"

#include "QtPrinters.h"
#include "base/DefaultSettings.h"
#include "base/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

using namespace ShortcutCode;

TEST(ShortcutChoices, holdTheHundredAndOneItemsInTheirOrder)
{
    const QList<ShortcutChoice> &choices = FillShortcutChoices();
    ASSERT_EQ(choices.size(), 101);

    struct Item {
        int index;
        const char *text;
        quint16 code;
    };
    const Item items[] = {
        { 0, " ", 0 },
        { 1, "Ctrl+A", Ctrl | 'A' },
        { 26, "Ctrl+Z", Ctrl | 'Z' },
        { 27, "Ctrl+Alt+A", Ctrl | Alt | 'A' },
        { 53, "F1", KeyF1 },
        { 64, "F12", KeyF1 + 11 },
        { 65, "Ctrl+F1", Ctrl | KeyF1 },
        { 77, "Shift+F1", Shift | KeyF1 },
        { 89, "Shift+Ctrl+F1", Shift | Ctrl | KeyF1 },
        { 100, "Shift+Ctrl+F12", Shift | Ctrl | (KeyF1 + 11) },
    };
    for (const Item &item : items) {
        SCOPED_TRACE(item.text);
        EXPECT_EQ(choices.at(item.index).text, QLatin1String(item.text));
        EXPECT_EQ(choices.at(item.index).code, item.code);
    }
    // Every real choice reads back from its own text.
    for (const ShortcutChoice &choice : choices.sliced(1))
        EXPECT_EQ(ShortcutCodeOf(choice.text), choice.code) << choice.text.toStdString();

    EXPECT_EQ(choices.at(100).key, QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_F12));
    EXPECT_EQ(choices.at(27).key, QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_A));
    EXPECT_EQ(choices.at(0).key, QKeyCombination());
}

TEST(ShortcutChoices, storedTextsMatchIgnoringCaseOrGiveNoShortcut)
{
    const struct {
        const char *text;
        quint16 code;
    } cases[] = {
        { "F5", KeyF1 + 4 },
        { "f5", KeyF1 + 4 },
        { "ctrl+alt+q", Ctrl | Alt | 'Q' },
        { "F13", 0 },
        { "Alt+F5", 0 },
        { " ", 0 },
        { "", 0 },
        { "Ctrl+Shift+F1", 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShortcutCodeOf(QLatin1String(c.text)), c.code) << c.text;
    EXPECT_EQ(ShortcutText(0), QString());
}

class ProgramListStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    SettingsStore store() const { return SettingsStore(dir_.filePath(QStringLiteral("Tavrel2000.ini"))); }
    void write(const QString &name, const QString &value) const { store().writeValues({ { name, value } }); }
    QString raw(const QString &name) const
    {
        return store().read(Setting<QString> { name, QStringLiteral("<absent>") });
    }

    QTemporaryDir dir_;
};

TEST_F(ProgramListStore, loadStopsAtTheFirstMissingNameAndTakesDefaults)
{
    write(QStringLiteral("TeXProgsName1"), QStringLiteral("&LaTeX"));
    write(QStringLiteral("TeXProgsCommand1"), QStringLiteral("latex \"%f.tex\""));
    write(QStringLiteral("TeXProgsCut1"), QStringLiteral("f6"));
    write(QStringLiteral("TeXProgsIcon1"), QStringLiteral("4"));
    write(QStringLiteral("TeXProgsASave1"), QStringLiteral("1"));
    write(QStringLiteral("TeXProgsID1"), QStringLiteral("tex1"));
    write(QStringLiteral("TeXProgsButton1"), QStringLiteral("0"));
    write(QStringLiteral("TeXProgsName2"), QStringLiteral("Viewer"));
    write(QStringLiteral("TeXProgsName4"), QStringLiteral("Unreached"));

    ProgramList list;
    LoadProgramList(list, store());

    ASSERT_EQ(list.PrgCount, 2);
    EXPECT_EQ(list.order, QList<int>({ 1, 2 }));
    const TCustomEntry &first = list.entry(1);
    EXPECT_EQ(first.Caption, QStringLiteral("&LaTeX"));
    EXPECT_EQ(first.Command, QStringLiteral("latex \"%f.tex\""));
    EXPECT_EQ(first.ShortCut, KeyF1 + 5);
    EXPECT_EQ(first.Icon, 4);
    EXPECT_TRUE(first.ForceCurrent);
    EXPECT_EQ(first.Id, QStringLiteral("tex1"));
    EXPECT_FALSE(first.Button);
    const TCustomEntry &second = list.entry(2);
    EXPECT_EQ(second.Command, QString());
    EXPECT_EQ(second.ShortCut, 0);
    EXPECT_EQ(second.Icon, 0);
    EXPECT_FALSE(second.ForceCurrent);
    EXPECT_TRUE(second.Button);

    // Saving writes the two, ends the list at 3 and leaves 4 alone.
    SaveProgramList(list, store());
    EXPECT_EQ(raw(QStringLiteral("TeXProgsName3")), QString());
    EXPECT_EQ(raw(QStringLiteral("TeXProgsName4")), QStringLiteral("Unreached"));
    EXPECT_EQ(raw(QStringLiteral("TeXProgsCut1")), QStringLiteral("F6"));
    EXPECT_EQ(raw(QStringLiteral("TeXProgsCut2")), QString());
}

TEST_F(ProgramListStore, savesInListOrderAndReloadsTheSame)
{
    ProgramList list;
    for (const char *caption : { "One", "Two", "Three" }) {
        const int slot = list.add();
        list.entry(slot).Caption = QLatin1String(caption);
        list.entry(slot).Command = QLatin1String(caption).toString().toLower() + QStringLiteral(" \"%f\"");
    }
    list.entry(3).ShortCut = Shift | Ctrl | (KeyF1 + 2);
    list.entry(3).ForceCurrent = true;
    list.entry(3).Icon = 7;
    list.move(2, 0); // Three, One, Two
    list.removeAt(2); // Three, One

    SaveProgramList(list, store());
    ProgramList loaded;
    LoadProgramList(loaded, store());

    ASSERT_EQ(loaded.PrgCount, 2);
    EXPECT_EQ(loaded.entry(1).Caption, QStringLiteral("Three"));
    EXPECT_EQ(loaded.entry(1).ShortCut, Shift | Ctrl | (KeyF1 + 2));
    EXPECT_TRUE(loaded.entry(1).ForceCurrent);
    EXPECT_EQ(loaded.entry(1).Icon, 7);
    EXPECT_EQ(loaded.entry(2).Caption, QStringLiteral("One"));
    EXPECT_EQ(loaded.entry(2).Command, QStringLiteral("one \"%f\""));
    EXPECT_EQ(raw(QStringLiteral("TeXProgsCut1")), QStringLiteral("Shift+Ctrl+F3"));
    EXPECT_EQ(raw(QStringLiteral("TeXProgsName3")), QString());
}

// An entry without a name in the middle would end the stored list there and
// hide the entries after it at the next start.
TEST_F(ProgramListStore, anEntryWithoutANameIsNotSaved)
{
    ProgramList list;
    for (const char *caption : { "One", "", "Three" }) {
        const int slot = list.add();
        list.entry(slot).Caption = QLatin1String(caption);
        list.entry(slot).Command = QStringLiteral("cmd ") + QLatin1String(caption);
    }
    SaveProgramList(list, store());
    ProgramList loaded;
    LoadProgramList(loaded, store());
    ASSERT_EQ(loaded.order.size(), 2);
    EXPECT_EQ(loaded.entry(2).Caption, QStringLiteral("Three"));
    EXPECT_EQ(loaded.entry(2).Command, QStringLiteral("cmd Three"));
}

// The program and macro lists share one entry type: each writes only its
// own keys and reads none of the other's fields into its entries.
TEST_F(ProgramListStore, theProgramAndMacroListsKeepToTheirOwnKeys)
{
    ProgramList list;
    TCustomEntry &entry = list.entry(list.add());
    entry.Caption = QStringLiteral("&Run");
    entry.Command = QStringLiteral("latex");
    entry.ForceCurrent = true;
    entry.Module = QStringLiteral("M.TVM");
    entry.Procedure = QStringLiteral("Go");
    entry.Icon = 3;
    entry.ShortCut = KeyF1 + 5;
    entry.Id = QStringLiteral("id1");
    using Rows = QList<QPair<QString, QString>>;
    const auto stored = [this] {
        Rows rows = store().allValues();
        std::sort(rows.begin(), rows.end());
        return rows;
    };

    SaveProgramList(list, store());
    const Rows programRows { { "TeXProgsASave1", "1" }, { "TeXProgsCommand1", "latex" }, { "TeXProgsCut1", "F6" },
        { "TeXProgsID1", "id1" }, { "TeXProgsIcon1", "3" }, { "TeXProgsName1", "&Run" }, { "TeXProgsName2", "" } };
    EXPECT_EQ(stored(), programRows);
    SaveMakroList(list, store());
    const Rows makroRows { { "MakroCut1", "F6" }, { "MakroID1", "id1" }, { "MakroIcon1", "3" },
        { "MakroModule1", "M.TVM" }, { "MakroName1", "&Run" }, { "MakroName2", "" }, { "MakroProcedure1", "Go" } };
    EXPECT_EQ(stored(), makroRows + programRows);

    LoadProgramList(list, store());
    EXPECT_EQ(list.entry(1).Command, QStringLiteral("latex"));
    EXPECT_EQ(list.entry(1).Module, QString());
    EXPECT_EQ(list.entry(1).Procedure, QString());
    list.entry(1).ForceCurrent = true;
    LoadMakroList(list, store());
    EXPECT_EQ(list.entry(1).Procedure, QStringLiteral("Go"));
    EXPECT_EQ(list.entry(1).Command, QString());
    EXPECT_FALSE(list.entry(1).ForceCurrent);
}

TEST(ProgramListSlots, areNotReusedUntilTheNextLoadAndRunOutAfterAHundred)
{
    ProgramList list;
    EXPECT_EQ(list.add(), 1);
    EXPECT_EQ(list.add(), 2);
    list.removeAt(1);
    EXPECT_EQ(list.add(), 3);
    EXPECT_EQ(list.order, QList<int>({ 1, 3 }));
    while (list.PrgCount < ProgramList::SlotCount)
        ASSERT_NE(list.add(), 0);
    EXPECT_EQ(list.add(), 0);
    EXPECT_EQ(list.order.size(), ProgramList::SlotCount - 1);
}

TEST(ProgramActionSpecs, carryTheSlotCaptionKeyAndIconInListOrder)
{
    ProgramList list;
    const int a = list.add(), b = list.add();
    list.entry(a).Caption = QStringLiteral("A");
    list.entry(b).Caption = QStringLiteral("B");
    list.entry(b).ShortCut = KeyF1 + 8;
    list.entry(b).Icon = 13;
    list.move(1, 0);

    const QList<ProgramActionSpec> specs = ProgramActionSpecs(list);

    ASSERT_EQ(specs.size(), 2);
    EXPECT_EQ(specs[0].slot, b);
    EXPECT_EQ(specs[0].caption, QStringLiteral("B"));
    EXPECT_EQ(specs[0].shortcut, QKeyCombination(Qt::Key_F9));
    EXPECT_EQ(specs[0].icon, 13);
    EXPECT_EQ(specs[1].slot, a);
    EXPECT_EQ(specs[1].shortcut, QKeyCombination());
}

TEST(ProgramActionSpecs, nameTheActionsAfterTheirCaptionsWithoutRepeats)
{
    const struct {
        const char *caption;
        const char *id;
    } rows[] = {
        { "&LaTeX", "mnuTeXLaTeX" },
        { "View DVI (xdvi)", "mnuTeXViewDVIxdvi" },
        { "LaTeX", "mnuTeXLaTeX3" }, // repeats the first: the slot tells them apart
        { "&&-!", "mnuTeX4" }, // nothing to name it by
        { "Ä-Lauf 2", "mnuTeXLauf2" },
    };
    ProgramList list;
    for (const auto &row : rows)
        list.entry(list.add()).Caption = QString::fromUtf8(row.caption);

    const QList<ProgramActionSpec> actions = ProgramActionSpecs(list);

    ASSERT_EQ(actions.size(), std::size(rows));
    for (qsizetype i = 0; i < actions.size(); ++i)
        EXPECT_EQ(actions[i].id, QLatin1String(rows[i].id)) << rows[i].caption;
}

TEST(ProgramIconFiles, areTheBitmapsSortedIgnoringCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Bitmaps")));
    for (const char *name : { "b.bmp", "A.BMP", "c.txt", ".hidden.bmp" }) {
        QFile file(dir.filePath(QStringLiteral("Bitmaps/") + QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Bitmaps/sub.bmp")));

    const QStringList files = ProgramIconFiles(dir.path());

    EXPECT_EQ(files,
        QStringList({ dir.filePath(QStringLiteral("Bitmaps/A.BMP")),
            dir.filePath(QStringLiteral("Bitmaps/b.bmp")) }));
    EXPECT_TRUE(ProgramIconFiles(dir.filePath(QStringLiteral("nowhere"))).isEmpty());
}

// The shipped defaults give this platform's programs, in the expected
// order and with the icons of the shipped bitmaps.
TEST_F(ProgramListStore, shippedDefaultsHoldTheDebianPrograms)
{
    ASSERT_EQ(
        DefaultSettings::importFile(store(), QStringLiteral(TAVREL_SOURCE_DIR "/data/TVRL_DEFAULTS.REG")),
        DefaultSettings::NoError);
    ProgramList list;
    LoadProgramList(list, store());

    const struct {
        const char *caption;
        const char *program;
        quint16 key;
        const char *icon;
        bool force;
    } expected[] = {
        { "PDFLaTeX", "pdflatex", KeyF1 + 4, "20-pdflatex.bmp", false },
        { "LaTeX", "latex", KeyF1 + 5, "04-latex.bmp", false },
        { "BibTeX", "bibtex", 0, "05-bibtex.bmp", true },
        { "MakeIndex", "makeindex", 0, "26-makeindex.bmp", false },
        { "dvips", "dvips", KeyF1 + 6, "11-dvips.bmp", false },
        { "View PDF (internal)", "tavrel:pdfview", KeyF1 + 7, "16-pdfview.bmp", false },
        { "View PDF", "zathura", Shift | (KeyF1 + 7), "16-pdfview.bmp", false },
        { "View DVI", "xdvi.bin", KeyF1 + 8, "13-xdvi.bmp", false },
    };
    const QStringList icons = ProgramIconFiles(QStringLiteral(TAVREL_SOURCE_DIR "/data"));
    ASSERT_EQ(list.PrgCount, int(std::size(expected)));
    for (int slot = 1; slot <= list.PrgCount; ++slot) {
        const auto &e = expected[slot - 1];
        const TCustomEntry &entry = list.entry(slot);
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(entry.Caption, QLatin1String(e.caption));
        EXPECT_TRUE(entry.Command.startsWith(QLatin1String(e.program) + QLatin1Char(' ')));
        EXPECT_TRUE(entry.Command.contains(QLatin1String("\"%f."))
            || entry.Command.endsWith(QLatin1String("\"%f\"")));
        EXPECT_EQ(entry.ShortCut, e.key);
        EXPECT_EQ(entry.ForceCurrent, e.force);
        ASSERT_LT(entry.Icon, icons.size());
        EXPECT_TRUE(icons.at(entry.Icon).endsWith(QLatin1String(e.icon)));
    }
    for (int slot : { 1, 2 }) {
        EXPECT_TRUE(
            list.entry(slot).Command.contains(QLatin1String(" -interaction=nonstopmode -synctex=1 ")));
    }
}

} // namespace
