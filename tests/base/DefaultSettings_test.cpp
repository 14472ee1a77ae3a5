#include "base/DefaultSettings.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "platform/RegFile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A Windows folder and a settings file of its own for every test.
class DefaultSettingsCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(windowsDir()));
    }

    QString windowsDir() const { return dir_.filePath(QStringLiteral("windows")); }
    QString seed() const { return windowsDir() + QStringLiteral("/TVRL_Default.REG"); }
    SettingsStore store(const QString &name = QStringLiteral("Tavrel2000.ini")) const
    {
        return SettingsStore(dir_.filePath(name));
    }

    void writeSeed(const QByteArray &bytes) const
    {
        QFile file(seed());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readSeed() const
    {
        QFile file(seed());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

// As the Windows registry editor writes it: UTF-16LE with a byte-order mark.
QByteArray windowsExport(const QStringList &valueLines)
{
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[")
        + QLatin1String(RegFile::SettingsKey) + QStringLiteral("]\r\n")
        + valueLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n");
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder(text);
}

TEST_F(DefaultSettingsCheck, missingKeyIsImportedFromThePresentSeed)
{
    writeSeed(windowsExport({ QStringLiteral("\"Width\"=\"1024\""),
        QStringLiteral("\"LastDir\"=\"C:\\\\Users\\\\Jörg \\\"J\\\"\""),
        QStringLiteral("\"AutoSpell\"=\"0\"") }));
    const SettingsStore settings = store();
    ASSERT_FALSE(settings.keyExists());

    const DefaultSettings::CheckResult result = DefaultSettings::check(settings, windowsDir());

    EXPECT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_TRUE(settings.keyExists());
    EXPECT_EQ(settings.read(Settings::Width), 1024);
    EXPECT_EQ(settings.read(Settings::LastDir), QStringLiteral("C:\\Users\\Jörg \"J\""));
    EXPECT_FALSE(settings.read(Settings::AutoSpell));
}

TEST_F(DefaultSettingsCheck, missingKeyWithoutSeedFailsWithErrorTwo)
{
    const SettingsStore settings = store();

    const DefaultSettings::CheckResult result = DefaultSettings::check(settings, windowsDir());

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message,
        QStringLiteral("Error importing default settings from '") + windowsDir()
            + QStringLiteral("/TVRL_Default.REG'! Error no: 2"));
    EXPECT_FALSE(settings.keyExists());
}

TEST_F(DefaultSettingsCheck, damagedSeedDoesNotStopTheStart)
{
    writeSeed("garbage\r\n\"Width\"=\"1024\"\r\n");
    const SettingsStore settings = store();

    EXPECT_TRUE(DefaultSettings::check(settings, windowsDir()).ok);
    EXPECT_EQ(settings.read(Settings::Width), 640);
}

TEST_F(DefaultSettingsCheck, presentKeyWithoutSeedGeneratesAReimportableSeed)
{
    const SettingsStore settings = store();
    settings.write(Settings::Width, 1024);
    settings.write(Settings::TeXProgsCommand.at(1), QStringLiteral("latex \"%f\", \\batchmode"));
    settings.write(Settings::Quickload, { QStringLiteral("/home/u/a b.tex") });

    const DefaultSettings::CheckResult result = DefaultSettings::check(settings, windowsDir());

    EXPECT_TRUE(result.ok);
    ASSERT_TRUE(QFile::exists(seed()));
    const RegFile::ReadResult read = RegFile::parse(RegFile::decode(readSeed()));
    ASSERT_TRUE(read.ok) << read.error.toStdString();

    // A fresh key seeded from the generated file holds the same values.
    const SettingsStore fresh = store(QStringLiteral("fresh.ini"));
    ASSERT_TRUE(DefaultSettings::check(fresh, windowsDir()).ok);
    EXPECT_EQ(fresh.allValues(), settings.allValues());
    EXPECT_FALSE(fresh.allValues().isEmpty());
}

// Settings that lost their program list take the shipped one, and only
// that: the user's other values stay, and no older entry follows the list.
TEST_F(DefaultSettingsCheck, programListImportTakesOnlyTheProgramsAndEndsTheList)
{
    writeSeed(windowsExport({ QStringLiteral("\"Width\"=\"1024\""), QStringLiteral("\"TeXProgsName2\"=\"BibTeX\""),
        QStringLiteral("\"TeXProgsName1\"=\"PDFLaTeX\""), QStringLiteral("\"TeXProgsCommand1\"=\"pdflatex \\\"%f.tex\\\"\""),
        QStringLiteral("\"TeXProgsCut1\"=\"F5\"") }));
    const SettingsStore settings = store();
    settings.write(Settings::Width, 800);
    settings.write(Setting<QString> { QStringLiteral("TeXProgsName3"), {} }, QStringLiteral("Stale"));

    ASSERT_EQ(DefaultSettings::importPrograms(settings, seed()), DefaultSettings::NoError);

    EXPECT_EQ(settings.read(Settings::TeXProgsName), QStringList({ QStringLiteral("PDFLaTeX"), QStringLiteral("BibTeX") }));
    EXPECT_EQ(settings.read(Settings::TeXProgsCommand.at(1)), QStringLiteral("pdflatex \"%f.tex\""));
    EXPECT_EQ(settings.read(Settings::TeXProgsCut.at(1)), QStringLiteral("F5"));
    EXPECT_EQ(settings.read(Settings::Width), 800);
    EXPECT_EQ(DefaultSettings::importPrograms(settings, seed() + QStringLiteral(".none")), DefaultSettings::FileNotFound);
}

TEST_F(DefaultSettingsCheck, presentKeyAndSeedAreLeftAlone)
{
    const QByteArray seedBytes = windowsExport({ QStringLiteral("\"Width\"=\"1024\"") });
    writeSeed(seedBytes);
    const SettingsStore settings = store();
    settings.write(Settings::Width, 800);

    EXPECT_TRUE(DefaultSettings::check(settings, windowsDir()).ok);

    EXPECT_EQ(readSeed(), seedBytes);
    EXPECT_EQ(settings.read(Settings::Width), 800);
}

TEST_F(DefaultSettingsCheck, valuesOfOtherKindsAreSkippedWhileStringsImport)
{
    writeSeed(windowsExport({ QStringLiteral("\"Left\"=dword:00000028"), QStringLiteral("\"Top\"=\"30\""),
        QStringLiteral("\"Blob\"=hex:01,02,\\"), QStringLiteral("  03"),
        QStringLiteral("\"style\"=\"2\"") }));
    const SettingsStore settings = store();

    EXPECT_TRUE(DefaultSettings::check(settings, windowsDir()).ok);

    EXPECT_FALSE(settings.valueExists(QStringLiteral("Left")));
    EXPECT_FALSE(settings.valueExists(QStringLiteral("Blob")));
    EXPECT_EQ(settings.read(Settings::Top), 30);
    EXPECT_EQ(settings.read(Settings::style), 2);
}

} // namespace
