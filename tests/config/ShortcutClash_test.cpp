/*
 * Checks how shortcut codes in a program list are matched against other entries and against
 * reserved command keys, and how the list hands out and renumbers its slots. ShortcutOwner is
 * asked which caption or command text already holds a code when it is set for a given slot; an
 * empty answer means the key is free. compact is checked for renumbering slots in list order so
 * that add can hand them out again.
 */
#include "config/ShortcutClash.h"

#include "QtPrinters.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace ShortcutCode;

// Adds one entry per pair, in the given order. On a fresh list add hands out slots 1, 2 and 3,
// which is why the cases below treat slot 1 as PDFLaTeX and slot 3 as BibTeX.
ProgramList listOf(const QList<QPair<QString, quint16>> &entries)
{
    ProgramList list;
    for (const auto &[caption, code] : entries) {
        const int slot = list.add();
        list.entry(slot).Caption = caption;
        list.entry(slot).ShortCut = code;
    }
    return list;
}

struct ClashCase {
    const char *name;
    // Slot of the entry whose key is being set; that entry's own key never counts as a clash.
    int slot;
    quint16 code;
    // Expected caption or command text of the holder, empty when the code is free for this slot.
    const char *owner;
};

void PrintTo(const ClashCase &c, std::ostream *out)
{
    *out << c.name;
}

class Clash : public ::testing::TestWithParam<ClashCase> { };

TEST_P(Clash, namesWhoHasTheKey)
{
    const ProgramList list
        = listOf({ { "PDFLaTeX", quint16(KeyF1 + 4) }, { "LaTeX", quint16(KeyF1 + 5) }, { "BibTeX", 0 } });
    const QList<ReservedKey> reserved
        = { { Qt::CTRL | Qt::Key_S, "&Save" }, { QKeyCombination(Qt::Key_F3), "Find &Again" } };
    EXPECT_EQ(ShortcutOwner(list, GetParam().slot, GetParam().code, reserved), QLatin1String(GetParam().owner));
}

// KeyF1 + 2 has to meet the reserved Qt::Key_F3, while Shift on it makes a different code that
// nobody holds. Code 0 is no key and never clashes.
INSTANTIATE_TEST_SUITE_P(Table, Clash,
    ::testing::Values(ClashCase { "OtherEntrysKey", 3, quint16(KeyF1 + 4), "PDFLaTeX" },
        ClashCase { "OwnKeyAgain", 1, quint16(KeyF1 + 4), "" },
        ClashCase { "CommandKey", 3, quint16(Ctrl | 'S'), "&Save" },
        ClashCase { "PlainFunctionKeyOfACommand", 3, quint16(KeyF1 + 2), "Find &Again" },
        ClashCase { "ShiftedKeyIsAnotherKey", 3, quint16(Shift | (KeyF1 + 2)), "" },
        ClashCase { "FreeKey", 3, quint16(Ctrl | Alt | 'S'), "" },
        ClashCase { "NoKeyNeverClashes", 3, 0, "" }),
    [](const auto &nameInfo) { return std::string(nameInfo.param.name); });

TEST(PlannedCommandKeys, holdFindAndGoToLine)
{
    const QList<ReservedKey> &keys = PlannedCommandKeys();
    for (const QKeyCombination key : { Qt::CTRL | Qt::Key_F, QKeyCombination(Qt::Key_F3), Qt::CTRL | Qt::Key_G })
        EXPECT_TRUE(std::any_of(keys.cbegin(), keys.cend(), [&](const ReservedKey &k) { return k.key == key; }));
}

// Slots of deleted entries come back only by renumbering in list order.
TEST(ProgramListCompact, renumbersInListOrderSoSlotsCanBeHandedOutAgain)
{
    ProgramList list;
    for (int i = 0; i < ProgramList::SlotCount; ++i)
        list.entry(list.add()).Caption = QStringLiteral("P%1").arg(i + 1);
    // add returning 0 means no slot was handed out; the size check after compact confirms that
    // nothing was added.
    list.removeAt(0);
    list.move(0, 5); // P2 after P7
    EXPECT_EQ(list.add(), 0);

    list.compact();
    ASSERT_EQ(list.order.size(), ProgramList::SlotCount - 1);
    EXPECT_EQ(list.entry(list.order.at(0)).Caption, QStringLiteral("P3"));
    EXPECT_EQ(list.entry(list.order.at(5)).Caption, QStringLiteral("P2"));
    // P2 sits sixth in list order, so renumbering from 1 gives it slot 6.
    EXPECT_EQ(list.order.at(5), 6);
    // Renumbering left only the top slot free: the first add takes it and the next one finds the
    // list full.
    EXPECT_EQ(list.add(), ProgramList::SlotCount);
    EXPECT_EQ(list.add(), 0);
}

} // namespace
