// The macro list in the settings: where it ends, what a save writes after
// entries were deleted, and the shortcut texts.
#include "base/Setting.h"
#include "base/SettingsStore.h"
#include "runner/ProgramList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MakroListStore : public ::testing::Test {
protected:
    SettingsStore store() const { return SettingsStore(dir_.filePath(QStringLiteral("Tavrel2000.ini"))); }
    void write(const QString &name, const QString &value) const { store().writeValues({ { name, value } }); }
    QString raw(const QString &name) const
    {
        return store().read(Setting<QString> { name, QStringLiteral("<absent>") });
    }

    QTemporaryDir dir_;
};

TEST_F(MakroListStore, anEmptyNameEndsTheList)
{
    write(QStringLiteral("MakroName1"), QStringLiteral("&Count words"));
    write(QStringLiteral("MakroModule1"), QStringLiteral("SCRIPT_EXAMPLES.TVM"));
    write(QStringLiteral("MakroProcedure1"), QStringLiteral("CountWords"));
    write(QStringLiteral("MakroCut1"), QStringLiteral("Shift+Ctrl+F2"));
    write(QStringLiteral("MakroID1"), QStringLiteral("mnuMakro1"));
    write(QStringLiteral("MakroName2"), QString());
    write(QStringLiteral("MakroName3"), QStringLiteral("Hidden"));
    write(QStringLiteral("MakroCut3"), QStringLiteral("F13"));

    ProgramList list;
    LoadMakroList(list, store());
    ASSERT_EQ(list.order, QList<int>({ 1 }));
    const TCustomEntry &entry = list.entry(1);
    EXPECT_EQ(entry.Caption, QStringLiteral("&Count words"));
    EXPECT_EQ(entry.Module, QStringLiteral("SCRIPT_EXAMPLES.TVM"));
    EXPECT_EQ(entry.Procedure, QStringLiteral("CountWords"));
    EXPECT_EQ(entry.ShortCut, ShortcutCode::Shift | ShortcutCode::Ctrl | (ShortcutCode::KeyF1 + 1));
    EXPECT_EQ(entry.Id, QStringLiteral("mnuMakro1"));
    EXPECT_EQ(entry.Icon, 1); // the default
    EXPECT_TRUE(entry.Button);
}

TEST_F(MakroListStore, savingAfterADeleteWritesTheRestAndEndsTheList)
{
    ProgramList list;
    for (const char *caption : { "One", "Two", "Three" }) {
        const int slot = list.add();
        list.entry(slot).Caption = QLatin1String(caption);
        list.entry(slot).Module = QStringLiteral("M.TVM");
        list.entry(slot).Procedure = QLatin1String(caption);
        list.entry(slot).ShortCut = ShortcutCode::Ctrl | 'A';
    }
    list.entry(3).ShortCut = 0; // the blank choice
    list.entry(3).Icon = 7;
    SaveMakroList(list, store());
    list.removeAt(0);
    SaveMakroList(list, store());

    EXPECT_EQ(raw(QStringLiteral("MakroName1")), QStringLiteral("Two"));
    EXPECT_EQ(raw(QStringLiteral("MakroName2")), QStringLiteral("Three"));
    EXPECT_EQ(raw(QStringLiteral("MakroName3")), QString());
    EXPECT_EQ(raw(QStringLiteral("MakroCut1")), QStringLiteral("Ctrl+A"));
    EXPECT_EQ(raw(QStringLiteral("MakroCut2")), QString());

    ProgramList loaded;
    LoadMakroList(loaded, store());
    ASSERT_EQ(loaded.order.size(), 2);
    EXPECT_EQ(loaded.entry(2).Procedure, QStringLiteral("Three"));
    EXPECT_EQ(loaded.entry(2).ShortCut, 0);
    EXPECT_EQ(loaded.entry(2).Icon, 7);
}

} // namespace
