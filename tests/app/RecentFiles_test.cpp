/*
 * Checks the recent-files list. Loaded entries are numbered from 1, while a newly registered file
 * goes to the top and numbering then starts at 0. Exact-case duplicates move up instead of
 * repeating, and the list is capped at MaxEntries. Captions use one hexadecimal accelerator and a
 * shortened path, and kindOf sorts files by upper-cased extension.
 */
#include "app/RecentFiles.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Collects caption(i) for every entry in order, so a whole menu can be compared at once.
QStringList captions(const RecentFiles &list)
{
    QStringList out;
    for (int i = 0; i < list.size(); ++i)
        out << list.caption(i);
    return out;
}

TEST(RecentFiles, numberingStartsAtOneAndAfterAChangeAtZero)
{
    RecentFiles list;
    list.load({ QStringLiteral("/a.tex"), QStringLiteral("/b.tex"), QStringLiteral("/c.tex") });
    EXPECT_EQ(captions(list), (QStringList { "&1 /a.tex", "&2 /b.tex", "&3 /c.tex" }));

    list.registerFile(QStringLiteral("/d.tex"));
    // The new entry takes "&0" and the loaded ones keep "&1" to "&3".
    EXPECT_EQ(captions(list), (QStringList { "&0 /d.tex", "&1 /a.tex", "&2 /b.tex", "&3 /c.tex" }));
}

TEST(RecentFiles, registeringMovesExactMatchesUpAndKeepsOtherCase)
{
    RecentFiles list;
    list.load({ QStringLiteral("/a.tex"), QStringLiteral("/b.tex") });
    list.registerFile(QStringLiteral("/b.tex"));
    EXPECT_EQ(list.paths(), (QStringList { "/b.tex", "/a.tex" }));
    // "/A.tex" differs from "/a.tex" only in case, so it is added as a new entry instead of moving
    // the old one.
    list.registerFile(QStringLiteral("/A.tex"));
    EXPECT_EQ(list.paths(), (QStringList { "/A.tex", "/b.tex", "/a.tex" }));
}

TEST(RecentFiles, theListNeverExceedsFifteenEntries)
{
    RecentFiles list;
    // Sixteen registrations against the cap: "/f1.tex" drops out, "/f16.tex" leads, "/f2.tex" is
    // last, and entry 14, numbered from 0, gets "&E".
    for (int i = 1; i <= 16; ++i)
        list.registerFile(QStringLiteral("/f%1.tex").arg(i));
    ASSERT_EQ(list.size(), RecentFiles::MaxEntries);
    EXPECT_EQ(list.paths().first(), QStringLiteral("/f16.tex"));
    EXPECT_EQ(list.paths().last(), QStringLiteral("/f2.tex"));
    EXPECT_EQ(list.caption(14).left(3), QStringLiteral("&E "));
}

TEST(RecentFiles, acceleratorsAndShortPaths)
{
    EXPECT_EQ(RecentFiles::accelerator(9), QStringLiteral("9"));
    EXPECT_EQ(RecentFiles::accelerator(10), QStringLiteral("A"));
    EXPECT_EQ(RecentFiles::accelerator(15), QStringLiteral("F"));

    // A path of 29 characters is kept whole, and one character more already triggers the shortened
    // "/ho..." form.
    const QString path29 = QStringLiteral("/home/user/docs/thesis/ch1.tx");
    ASSERT_EQ(path29.size(), 29);
    EXPECT_EQ(RecentFiles::shortPath(path29), path29);
    const QString path30 = path29 + QLatin1Char('x');
    EXPECT_EQ(RecentFiles::shortPath(path30), QStringLiteral("/ho...") + path30.right(31));
}

TEST(RecentFiles, kindByUpperCasedExtension)
{
    // The extension is compared upper-cased, so ".TVP", ".bib" and ".Tex" are recognised. A ".tex"
    // in a folder name does not count when the file itself has no extension.
    EXPECT_EQ(RecentFiles::kindOf(QStringLiteral("/p/x.TVP")), RecentFiles::Kind::Project);
    EXPECT_EQ(RecentFiles::kindOf(QStringLiteral("/p/x.bib")), RecentFiles::Kind::Bib);
    EXPECT_EQ(RecentFiles::kindOf(QStringLiteral("/p/x.Tex")), RecentFiles::Kind::TeX);
    EXPECT_EQ(RecentFiles::kindOf(QStringLiteral("/p.tex/x")), RecentFiles::Kind::Other);
}

} // namespace
