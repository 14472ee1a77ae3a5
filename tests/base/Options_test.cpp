#include "base/DefaultSettings.h"
#include "base/Options.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    SettingsStore store() const { return SettingsStore(dir_.filePath(QStringLiteral("Tavrel2000.ini"))); }
    void writeRaw(const QString &name, const QString &value) const
    {
        QSettings settings(store().fileName(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Tavrel2000/") + name, value);
    }
    QString readRaw(const QString &name) const
    {
        QSettings settings(store().fileName(), QSettings::IniFormat);
        return settings.value(QStringLiteral("Tavrel2000/") + name, QStringLiteral("<missing>")).toString();
    }
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QTemporaryDir dir_;
};

struct StoredCase {
    const char *name;
    const char *key;
    const char *stored;
    std::function<QString(const Options &)> field;
    const char *expected;
};

void PrintTo(const StoredCase &c, std::ostream *out)
{
    *out << c.name;
}

class StoredOption : public OptionsTest, public ::testing::WithParamInterface<StoredCase> { };

// What a hand-edited or older file holds is read into a value the dialog
// can show.
TEST_P(StoredOption, readsAsTheDialogShowsIt)
{
    const StoredCase &c = GetParam();
    writeRaw(QLatin1String(c.key), QLatin1String(c.stored));
    Options options;
    options.load(store());
    EXPECT_EQ(c.field(options), QLatin1String(c.expected));
}

const auto spell = [](const Options &o) { return o.spellColor; };
const auto delay = [](const Options &o) { return o.braceDelay; };
const auto autoSaveMs = [](const Options &o) { return QString::number(o.autoSaveMs()); };

INSTANTIATE_TEST_SUITE_P(Table, StoredOption,
    ::testing::Values(StoredCase { "SpellColorKnown", "SpellColor", "clBlue", spell, "clBlue" },
        StoredCase { "SpellColorOtherCase", "SpellColor", "CLBLUE", spell, "clBlue" },
        StoredCase { "SpellColorUnknownIsRed", "SpellColor", "clNonsense", spell, "clRed" },
        StoredCase { "SpellColorWithoutPrefixIsRed", "SpellColor", "Blue", spell, "clRed" },
        StoredCase { "SpellColorEmptyIsRed", "SpellColor", "", spell, "clRed" },
        StoredCase { "SpellColorNumberIsRed", "SpellColor", "255", spell, "clRed" },
        StoredCase { "BraceDelayDigits", "BraceDelay", "0", delay, "0" },
        StoredCase { "BraceDelayLettersGiveDefault", "BraceDelay", "5a", delay, "500" },
        StoredCase { "BraceDelayEmptyGivesDefault", "BraceDelay", "", delay, "500" },
        StoredCase { "AutoSaveTenMinutes", "AutoSaveInterval", "10", autoSaveMs, "600000" },
        StoredCase { "AutoSaveOutOfRangeGivesDefault", "AutoSaveInterval", "61", autoSaveMs, "300000" }),
    [](const auto &nameInfo) { return std::string(nameInfo.param.name); });

TEST_F(OptionsTest, everyOptionSurvivesSaveAndLoad)
{
    Options changed;
    changed.useBibEdit = false;
    changed.scanStructure = false;
    changed.autoSave = true;
    changed.autoSaveInterval = 10;
    changed.backups = false;
    changed.reopen = false;
    changed.reclaimFileExt = true;
    changed.braces = false;
    changed.braceDelay = QStringLiteral("250");
    changed.compBrace = false;
    changed.compPar = false;
    changed.compBracket = false;
    changed.compMath = false;
    changed.spellColor = QStringLiteral("clNavy");
    changed.convertKeys = false;
    changed.keyConversions = { { QStringLiteral("ä"), QStringLiteral("\\\"a") }, { QStringLiteral("ß"), "\\ss{}" } };
    changed.cleanExtensions = { QStringLiteral(".aux"), QStringLiteral(".synctex.gz") };
    changed.cleanFolders = { QStringLiteral("/home/u/thesis//") };
    changed.save(store());

    Options read;
    read.load(store());
    EXPECT_EQ(read, changed);
    EXPECT_EQ(read.autoSaveMs(), 600000);
}

// A row without a key would end the table at the next start and hide the
// rows after it; a shorter table hides the tail of a longer stored one.
TEST_F(OptionsTest, keyTableSkipsEmptyKeysAndEndsAfterItsLastRow)
{
    for (int i = 1; i <= 4; ++i) {
        writeRaw(QStringLiteral("KeysName%1").arg(i), QString(QChar(u'a' + i)));
        writeRaw(QStringLiteral("KeysCommand%1").arg(i), QStringLiteral("old"));
    }
    Options options;
    options.keyConversions = { { QStringLiteral("x"), QStringLiteral("1") }, { QString(), QStringLiteral("lost") },
        { QStringLiteral("y"), QStringLiteral("2") } };
    options.save(store());

    EXPECT_EQ(readRaw(QStringLiteral("KeysName3")), QString());
    Options read;
    read.load(store());
    const QList<KeyConversion> expected = { { QStringLiteral("x"), QStringLiteral("1") },
        { QStringLiteral("y"), QStringLiteral("2") } };
    EXPECT_EQ(read.keyConversions, expected);

    // The cleanup lists the same way: an empty line is not stored.
    options.cleanExtensions = { QStringLiteral(".aux"), QString(), QStringLiteral(" .log ") };
    options.save(store());
    read.load(store());
    EXPECT_EQ(read.cleanExtensions, QStringList({ QStringLiteral(".aux"), QStringLiteral(".log") }));
}

// Default: the shipped values replace the user's, the user's longer
// program list leaves no tail, and the installation's own values stay.
TEST_F(OptionsTest, restoringTheShippedFileEmptiesTheSectionFirst)
{
    for (int i = 1; i <= 9; ++i)
        writeRaw(QStringLiteral("TeXProgsName%1").arg(i), QStringLiteral("Mine%1").arg(i));
    writeRaw(QStringLiteral("SpellColor"), QStringLiteral("clBlue"));
    writeRaw(QStringLiteral("StartFirstTime"), QStringLiteral("0"));
    writeRaw(QStringLiteral("Path"), QStringLiteral("/opt/tavrel"));
    const QString shipped = writeFile(QStringLiteral("TVRL_DEFAULTS.REG"),
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tavrel2000]\r\n"
        "\"TeXProgsName1\"=\"PDFLaTeX\"\r\n\"TeXProgsName2\"=\"BibTeX\"\r\n\"Reopen\"=\"0\"\r\n");

    ASSERT_EQ(DefaultSettings::restoreFile(store(), shipped), DefaultSettings::NoError);

    EXPECT_EQ(store().read(Settings::TeXProgsName), (QStringList { "PDFLaTeX", "BibTeX" }));
    EXPECT_EQ(readRaw(QStringLiteral("TeXProgsName3")), QStringLiteral("<missing>"));
    EXPECT_EQ(readRaw(QStringLiteral("TeXProgsName9")), QStringLiteral("<missing>"));
    EXPECT_EQ(readRaw(QStringLiteral("SpellColor")), QStringLiteral("<missing>"));
    EXPECT_EQ(readRaw(QStringLiteral("Reopen")), QStringLiteral("0"));
    EXPECT_EQ(readRaw(QStringLiteral("StartFirstTime")), QStringLiteral("0"));
    EXPECT_EQ(readRaw(QStringLiteral("Path")), QStringLiteral("/opt/tavrel"));
}

TEST_F(OptionsTest, anUnreadableShippedFileChangesNothing)
{
    writeRaw(QStringLiteral("TeXProgsName1"), QStringLiteral("Mine"));
    EXPECT_EQ(DefaultSettings::restoreFile(store(), dir_.filePath(QStringLiteral("missing.REG"))),
        DefaultSettings::FileNotFound);
    const QString broken = writeFile(QStringLiteral("broken.REG"), "not a registry file\r\n");
    EXPECT_EQ(DefaultSettings::restoreFile(store(), broken), DefaultSettings::BadFormat);
    EXPECT_EQ(readRaw(QStringLiteral("TeXProgsName1")), QStringLiteral("Mine"));
}

} // namespace
