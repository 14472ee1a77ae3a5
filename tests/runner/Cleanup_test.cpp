/*
 * Tests AuxFileCleaner, which deletes files whose names end in the listed extensions from one
 * folder, or from a whole tree when the listed folder ends in "//". It also tests CleanupText,
 * which words the question and the result message. A cleaner keeps one CleanupCount across all its
 * calls: files and bytes deleted, refused folders, kept paths and failed paths. The Thesis fixture
 * lays out files of known sizes, so the freed byte totals can be checked as sums.
 */
#include "runner/Cleanup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates the parent folders first so that nested paths like sub/deeper/c.log can be written. The
// ASSERT in this void helper only returns from touch.
void touch(const QString &path, int size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

// A thesis folder with auxiliary files beside the sources and in a chapter
// folder below.
struct Thesis {
    QTemporaryDir dir;
    QString at(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    Thesis()
    {
        touch(at(QStringLiteral("a.tex")), 10);
        touch(at(QStringLiteral("a.aux")), 100);
        touch(at(QStringLiteral("a.LOG")), 20);
        touch(at(QStringLiteral("x.aux.bak")), 5);
        // This file has nothing before the dot and is still deleted, while noext has no extension
        // at all.
        touch(at(QStringLiteral(".aux")), 3);
        touch(at(QStringLiteral("noext")), 7);
        touch(at(QStringLiteral("sub/b.aux")), 50);
        touch(at(QStringLiteral("sub/deeper/c.log")), 8);
    }
};

const QStringList auxAndLog { QStringLiteral(".aux"), QStringLiteral(".log") };

} // namespace

TEST(Cleanup, OneFolderLeavesSubfoldersAndOtherExtensions)
{
    Thesis thesis;
    AuxFileCleaner cleaner(auxAndLog);
    cleaner.CleanListedFolder(thesis.dir.path());
    EXPECT_FALSE(QFile::exists(thesis.at(QStringLiteral("a.aux"))));
    EXPECT_FALSE(QFile::exists(thesis.at(QStringLiteral("a.LOG")))); // case ignored
    EXPECT_FALSE(QFile::exists(thesis.at(QStringLiteral(".aux")))); // nothing before the dot
    EXPECT_TRUE(QFile::exists(thesis.at(QStringLiteral("x.aux.bak"))));
    EXPECT_TRUE(QFile::exists(thesis.at(QStringLiteral("a.tex"))));
    EXPECT_TRUE(QFile::exists(thesis.at(QStringLiteral("sub/b.aux"))));
    // Three files are deleted: a.aux (100), a.LOG (20) and .aux (3), which sum to 123 bytes.
    // x.aux.bak ends in .bak and is left.
    EXPECT_EQ(cleaner.count().files, 3);
    EXPECT_EQ(cleaner.count().bytes, 123);
}

TEST(Cleanup, DoubleSlashTakesTheWholeTreeAndReportsEachFolder)
{
    Thesis thesis;
    QStringList walked;
    AuxFileCleaner cleaner(auxAndLog, [&walked](const QString &folder) { walked.append(folder); });
    // A trailing separator before the "//" gives the same paths.
    cleaner.CleanListedFolder(thesis.dir.path() + QStringLiteral("///"));
    EXPECT_FALSE(QFile::exists(thesis.at(QStringLiteral("sub/b.aux"))));
    EXPECT_FALSE(QFile::exists(thesis.at(QStringLiteral("sub/deeper/c.log"))));
    // Five files and 181 bytes: the 123 from the top folder plus sub/b.aux (50) and
    // sub/deeper/c.log (8).
    EXPECT_EQ(cleaner.count().files, 5);
    EXPECT_EQ(cleaner.count().bytes, 181);
    // Three folders are walked: the root, sub and sub/deeper. Each is reported with one trailing
    // '/' and no doubled separator.
    ASSERT_EQ(walked.size(), 3);
    for (const QString &folder : walked) {
        EXPECT_TRUE(folder.endsWith(QLatin1Char('/'))) << folder.toStdString();
        EXPECT_FALSE(folder.contains(QLatin1String("//"))) << folder.toStdString();
    }
}

TEST(Cleanup, EmptyLinesMatchNothingAndMissingFoldersDeleteNothing)
{
    Thesis thesis;
    // An empty and a blank extension must match nothing rather than every file, so noext survives.
    AuxFileCleaner cleaner({ QString(), QStringLiteral("  ") });
    cleaner.CleanListedFolder(thesis.dir.path());
    // An empty folder line and a missing tree delete nothing.
    cleaner.CleanListedFolder(QString());
    cleaner.CleanListedFolder(thesis.at(QStringLiteral("gone//")));
    EXPECT_TRUE(QFile::exists(thesis.at(QStringLiteral("noext"))));
    EXPECT_EQ(cleaner.count().files, 0);
    EXPECT_EQ(CleanupText::freed(cleaner.count()), QStringLiteral("Freed 0 Bytes by deleting 0 files."));
}

TEST(Cleanup, EntriesWithTwoDotsMatchTheEndOfTheName)
{
    Thesis thesis;
    touch(thesis.at(QStringLiteral("a.synctex.gz")), 9);
    touch(thesis.at(QStringLiteral("a.tar.gz")), 9);
    // Matching ignores case and compares the whole two-part ending, so .tar.gz does not match
    // .SyncTeX.gz.
    AuxFileCleaner cleaner({ QStringLiteral(".SyncTeX.gz") });
    cleaner.CleanFolder(thesis.dir.path());
    EXPECT_FALSE(QFile::exists(thesis.at(QStringLiteral("a.synctex.gz"))));
    EXPECT_TRUE(QFile::exists(thesis.at(QStringLiteral("a.tar.gz"))));
    EXPECT_EQ(cleaner.count().files, 1);
}

TEST(Cleanup, TheRootAndOpenDocumentsAreLeft)
{
    Thesis thesis;
    AuxFileCleaner cleaner(auxAndLog);
    // The keep callback protects a.aux by its full path, and the file is recorded in kept instead
    // of being deleted.
    cleaner.setKeep([&thesis](const QString &path) { return path == thesis.at(QStringLiteral("a.aux")); });
    // These three ways of writing the root are each refused, which is where the 3 refused entries
    // come from.
    for (const QString &line : { QStringLiteral("/"), QStringLiteral("///"), QStringLiteral("/.//") })
        cleaner.CleanListedFolder(line);
    cleaner.CleanListedFolder(thesis.dir.path());
    EXPECT_TRUE(QFile::exists(thesis.at(QStringLiteral("a.aux"))));
    EXPECT_FALSE(QFile::exists(thesis.at(QStringLiteral("a.LOG"))));
    EXPECT_EQ(cleaner.count().refused.size(), 3);
    EXPECT_EQ(cleaner.count().kept, QStringList { thesis.at(QStringLiteral("a.aux")) });
    const QString message = CleanupText::freed(cleaner.count());
    // 23 bytes from 2 files, a.LOG (20) and .aux (3), since a.aux was kept.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Freed 23 Bytes by deleting 2 files.")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(thesis.at(QStringLiteral("a.aux")))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("root"))) << message.toStdString();
}

TEST(Cleanup, FilesThatCouldNotBeDeletedAreNamed)
{
    CleanupCount count;
    count.files = 1;
    // 5 << 32 is 21474836480, beyond a 32-bit range; the message must print the total in full.
    count.bytes = qint64(5) << 32; // past 4 GB
    // With 12 failed paths the message names the first ten, f0 to f9, and sums up the other two.
    for (int i = 0; i < 12; ++i)
        count.failed.append(QStringLiteral("/t/f%1.aux").arg(i));
    const QString message = CleanupText::freed(count);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Freed 21474836480 Bytes by deleting 1 files.")));
    EXPECT_TRUE(message.contains(QStringLiteral("12 files could not be deleted:\n/t/f0.aux")));
    EXPECT_TRUE(message.contains(QStringLiteral("... and 2 more")));
    EXPECT_FALSE(message.contains(QStringLiteral("/t/f10.aux")));
}

TEST(Cleanup, LinkedFoldersAreNotEntered)
{
    Thesis thesis;
    QTemporaryDir outside;
    touch(outside.path() + QStringLiteral("/keep.aux"), 4);
    // A symbolic link inside the tree points to a folder outside, and the tree walk must not
    // follow it.
    ASSERT_TRUE(QFile::link(outside.path(), thesis.at(QStringLiteral("link"))));
    AuxFileCleaner cleaner(auxAndLog);
    cleaner.CleanFolderTree(thesis.dir.path());
    EXPECT_TRUE(QFile::exists(outside.path() + QStringLiteral("/keep.aux")));
}

TEST(Cleanup, QuestionsAndPaths)
{
    const QStringList extensions { QStringLiteral(".aux"), QString(), QStringLiteral(".Log") };
    // Extensions are upper-cased and empty ones dropped; the flag adds the project-directory
    // wording.
    EXPECT_EQ(CleanupText::question(extensions, false), QStringLiteral("Delete all files with extensions '.AUX', '.LOG'?"));
    EXPECT_EQ(CleanupText::question(extensions, true),
        QStringLiteral("Delete all files with extensions '.AUX', '.LOG' from project directory?"));
    EXPECT_EQ(CleanupText::JoinPath(QStringLiteral("/t"), QStringLiteral("a")), QStringLiteral("/t/a"));
    EXPECT_EQ(CleanupText::JoinPath(QStringLiteral("/t/"), QStringLiteral("a")), QStringLiteral("/t/a"));
    // extensionOf keeps only the part from the last dot on, and gives an empty string when there
    // is no dot.
    EXPECT_EQ(AuxFileCleaner::extensionOf(QStringLiteral("x.aux.bak")), QStringLiteral(".bak"));
    EXPECT_EQ(AuxFileCleaner::extensionOf(QStringLiteral("noext")), QString());
}
