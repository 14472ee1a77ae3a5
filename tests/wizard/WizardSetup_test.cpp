/*
 * Tests the wizard's setup steps that need no window: finding a TeX root's bin folder, naming the
 * distribution from a version line, writing the chosen programs into a settings file, building
 * command lines, removing the toolbar layout and cancelling without setup. Each test works in a
 * fresh temporary folder, where the fixture's file() makes fake programs as small shell scripts.
 * writeSetup and writeWithoutSetup read the shipped defaults from the program folder. Results are
 * read back through SettingsStore, or through a raw QSettings on the same ini file for keys
 * outside the known settings.
 */
#include "wizard/WizardSetup.h"

#include "QtPrinters.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WizardSetupTest : public ::testing::Test {
protected:
    // Without the temporary folder every path below would point nowhere, so the test stops here.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString &name) const { return dir_.filePath(name); }

    // Writes content to name under the temporary folder, making parent folders first, and by
    // default adds the owner execute bit so the file counts as a program that can run; returns the
    // full path.
    QString file(const QString &name, const QByteArray &content, bool executable = true) const
    {
        const QString target = path(name);
        QDir().mkpath(QFileInfo(target).path());
        QFile out(target);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        out.close();
        // Passing false leaves a file that exists but cannot run, as the "plain" root case needs.
        if (executable)
            out.setPermissions(out.permissions() | QFileDevice::ExeOwner);
        return target;
    }

    // The defaults file sits beside the program, not in the temporary folder, so every test reads
    // the same shipped list.
    QString shipped() const { return AppPaths::programDir() + QStringLiteral("/TVRL_DEFAULTS.REG"); }

    QTemporaryDir dir_;
};

// Looks a program up by display name in texPrograms() followed by viewers(), first match winning;
// an unknown name records a failure and returns a default Program so the test can go on.
WizardSetup::Program program(const QString &name)
{
    for (const WizardSetup::Program &candidate : WizardSetup::texPrograms() + WizardSetup::viewers())
        if (candidate.name == name)
            return candidate;
    ADD_FAILURE() << "no program " << name.toStdString();
    return {};
}

TEST_F(WizardSetupTest, aRootIsValidWhenBinOrItsPlatformFolderHoldsKpsewhich)
{
    file(QStringLiteral("debian/bin/kpsewhich"), "#!/bin/sh\n");
    file(QStringLiteral("texlive/bin/x86_64-linux/kpsewhich"), "#!/bin/sh\n");
    file(QStringLiteral("plain/bin/kpsewhich"), "not a program", false);
    file(QStringLiteral("empty/bin/x86_64-linux/tex"), "#!/bin/sh\n");
    // "two" gets platform folders a and b under bin with kpsewhich only in a, yet the table
    // expects no root.
    file(QStringLiteral("two/bin/a/kpsewhich"), "#!/bin/sh\n");
    QDir().mkpath(path(QStringLiteral("two/bin/b")));
    const struct {
        const char *root;
        const char *bin; // empty: not a root
    } cases[] = {
        { "debian", "debian/bin" },
        { "texlive", "texlive/bin/x86_64-linux" },
        { "plain", "" }, // kpsewhich that cannot run
        { "empty", "" }, // a platform folder without kpsewhich
        { "two", "" }, // which platform is meant is not clear
        { "missing", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.root);
        const QString root = path(QLatin1String(c.root));
        // An empty bin in the table means binFolder gives an empty QString and isTeXRoot gives
        // false; otherwise both point at that folder under the temporary root.
        EXPECT_EQ(WizardSetup::binFolder(root), *c.bin ? path(QLatin1String(c.bin)) : QString());
        EXPECT_EQ(WizardSetup::isTeXRoot(root), *c.bin != 0);
    }
}

TEST_F(WizardSetupTest, theDistributionIsNamedByTexOrKpsewhich)
{
    const struct {
        const char *line;
        const char *name;
    } lines[] = {
        { "TeX 3.141592653 (TeX Live 2022/Debian)", "TeX Live 2022" },
        { "TeX 3.141592653 (TeX Live 2023)", "TeX Live 2023" },
        { "MiKTeX-TeX 4.10 (MiKTeX 22.1)", "MiKTeX 22.1" },
        { "kpathsea version 6.3.4", "" },
        { "", "" },
    };
    // Judging by the table, the name is the text in parentheses without any "/..." suffix, so
    // "(TeX Live 2022/Debian)" gives "TeX Live 2022", and a line without parentheses gives an
    // empty name.
    for (const auto &c : lines)
        EXPECT_EQ(WizardSetup::nameFromVersionLine(QLatin1String(c.line)), QLatin1String(c.name)) << c.line;

    // With no tex in the folder, the name comes from the fake kpsewhich's version line.
    file(QStringLiteral("tl/bin/x86_64-linux/kpsewhich"), "#!/bin/sh\necho 'kpathsea version 6.3.5 (TeX Live 2024)'\n");
    EXPECT_EQ(WizardSetup::distributionName(path(QStringLiteral("tl"))), QStringLiteral("TeX Live 2024"));
    // Once tex is added beside kpsewhich its line wins, so the name changes from 2024 to 2025.
    file(QStringLiteral("tl/bin/x86_64-linux/tex"), "#!/bin/sh\necho 'TeX 3.141592653 (TeX Live 2025/Arch)'\n");
    EXPECT_EQ(WizardSetup::distributionName(path(QStringLiteral("tl"))), QStringLiteral("TeX Live 2025"));
    EXPECT_EQ(WizardSetup::distributionName(path(QStringLiteral("nothing"))), QString());
}

TEST_F(WizardSetupTest, finishWritesTheChosenProgramsOverAnOlderLongerList)
{
    // The store starts with four old program names and StartFirstTime set, so writing two programs
    // must shrink the list instead of leaving entries 3 and 4.
    const SettingsStore store(path(QStringLiteral("Tavrel2000.ini")));
    SettingsBatch old;
    for (int n = 1; n <= 4; ++n)
        old.write(Setting<QString> { Settings::TeXProgsName.keyAt(n), QString() }, QStringLiteral("Old%1").arg(n));
    old.write(Settings::StartFirstTime, true);
    store.write(old);

    const QString latex = file(QStringLiteral("tl/bin/x86_64-linux/latex"), "#!/bin/sh\n");
    const QString bibtex = file(QStringLiteral("tl/bin/x86_64-linux/bibtex"), "#!/bin/sh\n");
    // The last argument is empty here, so it differs from the root given before it, and the root
    // must be written to the file.
    WizardSetup::writeSetup(store, shipped(), QStringLiteral("/opt/tavrel/bin"),
        { { program(QStringLiteral("LaTeX")), latex }, { program(QStringLiteral("BibTeX")), bibtex } },
        path(QStringLiteral("tl")), QString());

    const SettingsValues values = store.readAll();
    EXPECT_FALSE(values.read(Settings::StartFirstTime));
    EXPECT_EQ(values.read(Settings::Path), QStringLiteral("/opt/tavrel/bin"));
    EXPECT_EQ(values.read(Settings::TeXProgsName), (QStringList { QStringLiteral("LaTeX"), QStringLiteral("BibTeX") }));
    // Per-program keys are numbered from 1 in the chosen order: LaTeX is 1 with F6, icon 4 and no
    // autosave; BibTeX is 2 with icon 5, autosave on and no shortcut, all taken from the Program
    // entries.
    EXPECT_EQ(values.read(Settings::TeXProgsCut.at(1)), QStringLiteral("F6"));
    EXPECT_EQ(values.read(Settings::TeXProgsIcon.at(1)), 4);
    EXPECT_FALSE(values.read(Settings::TeXProgsASave.at(1)));
    EXPECT_EQ(values.read(Settings::TeXProgsIcon.at(2)), 5);
    EXPECT_TRUE(values.read(Settings::TeXProgsASave.at(2)));
    EXPECT_EQ(values.read(Settings::TeXProgsCut.at(2)), QString());
    // Not the latex on PATH: the command names the chosen one.
    EXPECT_EQ(values.read(Settings::TeXProgsCommand.at(2)), QLatin1Char('"') + bibtex + QStringLiteral("\" \"%f\""));
    // The settings existed: nothing else was imported.
    EXPECT_FALSE(store.valueExists(QStringLiteral("CleanExt1")));
    // Tavrel is told the root, since PATH does not lead there.
    EXPECT_EQ(QSettings(store.fileName(), QSettings::IniFormat).value(QStringLiteral("MiKTeX/Install Root")).toString(),
        path(QStringLiteral("tl")));
}

TEST_F(WizardSetupTest, aFirstFinishTakesTheShippedDefaultsAndEveryKeyOnce)
{
    const SettingsStore store(path(QStringLiteral("fresh.ini")));
    const QString pdflatex = file(QStringLiteral("tl/bin/pdflatex"), "#!/bin/sh\n");
    const QString zathura = file(QStringLiteral("view/zathura"), "#!/bin/sh\n");
    const QString evince = file(QStringLiteral("view/evince"), "#!/bin/sh\n");
    // The internal pane has no program file of its own, so viewerFile gives the file paired with
    // it.
    const WizardSetup::Program pane = program(QStringLiteral("View PDF (internal)"));
    // Root and the last argument are the same folder here, unlike the previous test.
    WizardSetup::writeSetup(store, shipped(), QStringLiteral("/p"),
        { { program(QStringLiteral("PDFLaTeX")), pdflatex }, { pane, WizardSetup::viewerFile(pane) },
            { program(QStringLiteral("View PDF")), zathura }, { program(QStringLiteral("View PDF (Evince)")), evince } },
        path(QStringLiteral("tl")), path(QStringLiteral("tl")));

    const SettingsValues values = store.readAll();
    EXPECT_EQ(values.read(Settings::TeXProgsName).size(), 4);
    // The built-in PDF pane is always there and named by its command alone.
    EXPECT_EQ(values.read(Settings::TeXProgsCommand.at(2)), QStringLiteral("tavrel:pdfview \"%f.pdf\""));
    EXPECT_EQ(values.read(Settings::TeXProgsCut.at(2)), QStringLiteral("F8"));
    EXPECT_EQ(values.read(Settings::TeXProgsCut.at(3)), QStringLiteral("Shift+F8"));
    EXPECT_EQ(values.read(Settings::TeXProgsCut.at(4)), QString()); // F8 is taken
    // With no older settings the shipped defaults were imported, so a key such as CleanExt1
    // exists, unlike in the previous test.
    EXPECT_TRUE(store.valueExists(QStringLiteral("CleanExt1")));
    EXPECT_FALSE(values.read(Settings::StartFirstTime));
    // The root is the one PATH gives Tavrel anyway.
    EXPECT_FALSE(QSettings(store.fileName(), QSettings::IniFormat).contains(QStringLiteral("MiKTeX/Install Root")));
}

TEST_F(WizardSetupTest, commandLinesNameProgramsOnPathBare)
{
    // qputenv changes PATH for the whole process, so the old value is kept and put back at the
    // end.
    const QByteArray oldPath = qgetenv("PATH");
    const QString latex = file(QStringLiteral("onpath/latex"), "#!/bin/sh\n");
    qputenv("PATH", QFile::encodeName(path(QStringLiteral("onpath"))));
    const WizardSetup::Program entry = program(QStringLiteral("LaTeX"));
    // The chosen latex is the one PATH finds, so the command uses its bare name; a latex
    // elsewhere, here in a folder with a space, is given as its full path in quotes.
    EXPECT_EQ(WizardSetup::commandLine(entry, latex),
        QStringLiteral("latex -interaction=nonstopmode -synctex=1 -src-specials \"%f.tex\""));
    const QString other = file(QStringLiteral("my tex/latex"), "#!/bin/sh\n");
    EXPECT_EQ(WizardSetup::commandLine(entry, other),
        QLatin1Char('"') + other + QStringLiteral("\" -interaction=nonstopmode -synctex=1 -src-specials \"%f.tex\""));
    qputenv("PATH", oldPath);
}

TEST_F(WizardSetupTest, theToolbarLayoutIsRemoved)
{
    file(QStringLiteral("user/Toolbars.dat"), "layout", false);
    // True once the layout file is deleted.
    EXPECT_TRUE(WizardSetup::removeToolbarLayout(path(QStringLiteral("user"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("user/Toolbars.dat"))));
    EXPECT_TRUE(WizardSetup::removeToolbarLayout(path(QStringLiteral("user")))); // nothing there is fine
}

TEST_F(WizardSetupTest, cancellingWithoutSetupStillLeavesAUsableStart)
{
    const SettingsStore store(path(QStringLiteral("fresh.ini")));
    // The store has never been written, yet StartFirstTime is cleared and the program list is
    // filled from the shipped defaults.
    WizardSetup::writeWithoutSetup(store, shipped(), QStringLiteral("/p"));
    EXPECT_FALSE(store.read(Settings::StartFirstTime));
    EXPECT_FALSE(store.read(Settings::TeXProgsName).isEmpty()); // the shipped list
}

} // namespace
