/*
 * Tests how a TeX installation is located and queried. FindMiKTeXRoot reads the install root from
 * a settings file, and otherwise derives it from where kpsewhich lies on PATH. TeXProgramFile
 * finds a program under a root's bin folder, and FindTeXFile runs the root's kpsewhich to resolve
 * a file name. The tests write small shell scripts as fake programs into a temporary folder and
 * use PathScope to control which of them PATH reaches.
 */
#include "runner/TeXDistribution.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points PATH at the given folders for one test.
class PathScope {
public:
    // Saves PATH and replaces it with the folders joined by ':'. The destructor restores the saved
    // value, so the change ends with the enclosing block.
    explicit PathScope(const QStringList &folders) : old_(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(folders.join(QLatin1Char(':'))));
    }
    ~PathScope() { qputenv("PATH", old_); }

private:
    QByteArray old_;
};

class TeXDistributionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString &name) const { return dir_.filePath(name); }

    // Creates the parent folders, writes the script (by default only a shebang line) and adds the
    // owner's execute bit, so the file can be found and started as a program.
    QString program(const QString &name, const QByteArray &script = "#!/bin/sh\n") const
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(script);
        out.close();
        out.setPermissions(out.permissions() | QFileDevice::ExeOwner);
        return file;
    }

    QTemporaryDir dir_;
};

// The root is read from "Install Root" in the [MiKTeX] section. Its trailing slash is dropped
// while the space inside the path is kept.
TEST_F(TeXDistributionTest, rootComesFromTheSettingsFileFirst)
{
    QFile ini(path(QStringLiteral("Tavrel2000.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Tavrel2000]\nWidth=1\n\n[MiKTeX]\nInstall Root=/opt/my tex/\n");
    ini.close();
    EXPECT_EQ(FindMiKTeXRoot(ini.fileName()), QStringLiteral("/opt/my tex"));
}

// The settings file does not exist, so the root comes from the kpsewhich on PATH. "debian/bin"
// gives "debian", and a platform folder under bin is skipped too, so
// "texlive/2023/bin/x86_64-linux" gives "texlive/2023". A folder not named bin still gives its
// parent, and a PATH with no kpsewhich gives an empty root.
TEST_F(TeXDistributionTest, rootIsAboveTheBinFolderOfKpsewhich)
{
    const QString settings = path(QStringLiteral("none.ini"));
    program(QStringLiteral("debian/bin/kpsewhich"));
    program(QStringLiteral("texlive/2023/bin/x86_64-linux/kpsewhich"));
    program(QStringLiteral("odd/place/kpsewhich"));
    {
        const PathScope scope({ path(QStringLiteral("debian/bin")) });
        EXPECT_EQ(FindMiKTeXRoot(settings), path(QStringLiteral("debian")));
    }
    {
        const PathScope scope({ path(QStringLiteral("texlive/2023/bin/x86_64-linux")) });
        EXPECT_EQ(FindMiKTeXRoot(settings), path(QStringLiteral("texlive/2023")));
    }
    {
        const PathScope scope({ path(QStringLiteral("odd/place")) });
        EXPECT_EQ(FindMiKTeXRoot(settings), path(QStringLiteral("odd")));
    }
    {
        const PathScope scope({ path(QStringLiteral("empty")) });
        EXPECT_EQ(FindMiKTeXRoot(settings), QString());
    }
}

// Programs are found directly in bin, or in bin's only subfolder. Two platform folders, as under
// "c", or an empty root give no result.
TEST_F(TeXDistributionTest, programFilesLieInBinOrItsSinglePlatformFolder)
{
    program(QStringLiteral("a/bin/tex"));
    const QString platform = program(QStringLiteral("b/bin/x86_64-linux/tex"));
    program(QStringLiteral("c/bin/one/tex"));
    program(QStringLiteral("c/bin/two/tex"));

    EXPECT_EQ(
        TeXProgramFile(path(QStringLiteral("a")), QStringLiteral("tex")), path(QStringLiteral("a/bin/tex")));
    EXPECT_EQ(TeXProgramFile(path(QStringLiteral("b")), QStringLiteral("tex")), platform);
    EXPECT_EQ(TeXProgramFile(path(QStringLiteral("c")), QStringLiteral("tex")), QString());
    EXPECT_EQ(TeXProgramFile(QString(), QStringLiteral("tex")), QString());
}

// The script's two lines end in CRLF, and only the first line is returned, without its "\r". When
// kpsewhich prints nothing the name itself comes back unchanged, and a root whose kpsewhich cannot
// start gives an empty result. The "--" check proves a name starting with '-' is not passed as an
// option.
TEST_F(TeXDistributionTest, finderPrintsThePathOrNothingOrCannotStart)
{
    // Answers only when called as "kpsewhich -- NAME".
    program(QStringLiteral("root/bin/kpsewhich"),
        "#!/bin/sh\n[ \"$1\" = \"--\" ] && [ \"$2\" = \"article.cls\" ] && printf "
        "'/tex/article.cls\\r\\nmore\\n'\nexit 0\n");
    const QString root = path(QStringLiteral("root"));
    // PATH points at a folder with no programs, so only the kpsewhich under root can answer.
    const PathScope scope({ path(QStringLiteral("empty")) });

    EXPECT_EQ(FindTeXFile(root, QStringLiteral("article.cls")), QStringLiteral("/tex/article.cls"));
    EXPECT_EQ(FindTeXFile(root, QStringLiteral("-unknown.sty")), QStringLiteral("-unknown.sty"));
    EXPECT_EQ(FindTeXFile(path(QStringLiteral("nowhere")), QStringLiteral("article.cls")), QString());
}

// Runs against a real installation, and only when kpsewhich is on PATH. The missing settings file
// forces the root to be derived from PATH.
TEST(FindTeXFile, asksTheInstalledDistribution)
{
    if (QStandardPaths::findExecutable(QStringLiteral("kpsewhich")).isEmpty())
        GTEST_SKIP() << "no kpsewhich on PATH";
    const QString root = FindMiKTeXRoot(QStringLiteral("/nonexistent.ini"));
    ASSERT_FALSE(root.isEmpty());
    EXPECT_FALSE(TeXProgramFile(root, QStringLiteral("kpsewhich")).isEmpty());
    EXPECT_TRUE(FindTeXFile(root, QStringLiteral("article.cls")).endsWith(QLatin1String("/article.cls")));
}

} // namespace
