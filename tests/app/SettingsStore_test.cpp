/*
 * Tests SettingsStore against an INI file of its own in a temporary folder. Helpers write and read
 * raw values with QSettings under the store's section, bypassing the store, which pins down the
 * text format on disk. A parameterised table fixes the reading rules for integers, booleans and
 * strings. Further cases cover the written format, round trips of awkward texts, numbered lists
 * ending at the first gap, the section check, the absence of caching between stores and the
 * default file location.
 */
#include "SettingsStore.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A settings file of its own for every test.
class SettingsStoreTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp stops the test before its body runs, and the folder is removed
    // together with the fixture.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Only a name: the file itself appears on the first write.
    QString file() const { return dir_.filePath(QStringLiteral("Tavrel2000.ini")); }

    // Puts a value into the file the way another program (or an older
    // version, or the user) might have, bypassing the store.
    void writeRaw(const QString &name, const QString &value) const
    {
        QSettings settings(file(), QSettings::IniFormat);
        // Values live under the "Tavrel2000" group. The local QSettings writes its changes when it
        // is destroyed, so the store sees them as soon as this returns.
        settings.setValue(QStringLiteral("Tavrel2000/") + name, value);
    }
    std::optional<QString> readRaw(const QString &name) const
    {
        QSettings settings(file(), QSettings::IniFormat);
        const QVariant value = settings.value(QStringLiteral("Tavrel2000/") + name);
        // An absent key gives nullopt, which keeps "missing" apart from a stored empty string.
        return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    }

    QTemporaryDir dir_;
};

enum class Kind { Integer, Boolean, String };

struct ReadCase {
    const char *label;
    Kind kind;
    std::optional<QString> stored; // nullopt: the value does not exist
    QString def; // the caller's default, as text
    QString expected; // what the store gives, as text
};

// Makes googletest print the case label, not raw bytes, when a parameter is reported.
void PrintTo(const ReadCase &c, std::ostream *out)
{
    *out << c.label;
}

class SettingsStoreReading : public SettingsStoreTest, public ::testing::WithParamInterface<ReadCase> { };

TEST_P(SettingsStoreReading, followsTheReadingRules)
{
    const ReadCase &c = GetParam();
    const QString name = QStringLiteral("Value");
    // The raw value is written before the store is built, and the store reads it afresh.
    if (c.stored)
        writeRaw(name, *c.stored);
    const SettingsStore store(file());

    QString actual;
    switch (c.kind) {
    case Kind::Integer:
        // The default travels as text and is converted here, so "abc" as a default would be 0.
        actual = QString::number(store.readInteger(name, c.def.toInt()));
        break;
    case Kind::Boolean:
        // Only the exact text "true" makes the default true.
        actual = store.readBool(name, c.def == QLatin1String("true")) ? QStringLiteral("true")
                                                                      : QStringLiteral("false");
        break;
    case Kind::String:
        actual = store.readString(name, c.def);
        break;
    }
    EXPECT_EQ(actual, c.expected);
}

// The table shows the rules. Integers accept only whole decimal text within int range: "abc",
// "12px", "1.5", "99999999999" and the empty text give the default. A boolean is true for any
// nonzero integer and false for 0, while other text, even "true", gives the default. A stored
// empty string is returned as empty, only a missing one gives the default, and "007" stays text.
// Each instance is named by its label.
INSTANTIATE_TEST_SUITE_P(Table, SettingsStoreReading,
    ::testing::Values(ReadCase { "IntegerNotANumber", Kind::Integer, QStringLiteral("abc"),
                          QStringLiteral("0"), QStringLiteral("0") },
        ReadCase { "IntegerNotANumberKeepsOtherDefault", Kind::Integer, QStringLiteral("abc"),
            QStringLiteral("640"), QStringLiteral("640") },
        ReadCase { "IntegerNegative", Kind::Integer, QStringLiteral("-5"), QStringLiteral("0"),
            QStringLiteral("-5") },
        ReadCase { "IntegerStored", Kind::Integer, QStringLiteral("150"), QStringLiteral("100"),
            QStringLiteral("150") },
        ReadCase {
            "IntegerMissing", Kind::Integer, std::nullopt, QStringLiteral("480"), QStringLiteral("480") },
        ReadCase { "IntegerEmpty", Kind::Integer, QString(), QStringLiteral("480"), QStringLiteral("480") },
        ReadCase { "IntegerTrailingText", Kind::Integer, QStringLiteral("12px"), QStringLiteral("3"),
            QStringLiteral("3") },
        ReadCase { "IntegerFraction", Kind::Integer, QStringLiteral("1.5"), QStringLiteral("3"),
            QStringLiteral("3") },
        ReadCase { "IntegerTooLarge", Kind::Integer, QStringLiteral("99999999999"), QStringLiteral("3"),
            QStringLiteral("3") },
        ReadCase { "BooleanTwoIsTrue", Kind::Boolean, QStringLiteral("2"), QStringLiteral("false"),
            QStringLiteral("true") },
        ReadCase { "BooleanMinusOneIsTrue", Kind::Boolean, QStringLiteral("-1"), QStringLiteral("false"),
            QStringLiteral("true") },
        ReadCase { "BooleanZeroIsFalse", Kind::Boolean, QStringLiteral("0"), QStringLiteral("true"),
            QStringLiteral("false") },
        ReadCase { "BooleanEmptyGivesDefaultTrue", Kind::Boolean, QString(), QStringLiteral("true"),
            QStringLiteral("true") },
        ReadCase { "BooleanEmptyGivesDefaultFalse", Kind::Boolean, QString(), QStringLiteral("false"),
            QStringLiteral("false") },
        ReadCase { "BooleanYesGivesDefaultFalse", Kind::Boolean, QStringLiteral("yes"),
            QStringLiteral("false"), QStringLiteral("false") },
        ReadCase { "BooleanYesGivesDefaultTrue", Kind::Boolean, QStringLiteral("yes"), QStringLiteral("true"),
            QStringLiteral("true") },
        ReadCase { "BooleanTrueTextGivesDefault", Kind::Boolean, QStringLiteral("true"),
            QStringLiteral("false"), QStringLiteral("false") },
        ReadCase {
            "BooleanMissing", Kind::Boolean, std::nullopt, QStringLiteral("true"), QStringLiteral("true") },
        ReadCase { "StringEmptyIsNotMissing", Kind::String, QString(), QStringLiteral("def"), QString() },
        ReadCase {
            "StringMissing", Kind::String, std::nullopt, QStringLiteral("def"), QStringLiteral("def") },
        ReadCase { "StringNumberStaysText", Kind::String, QStringLiteral("007"), QStringLiteral("def"),
            QStringLiteral("007") }),
    [](const auto &nameInfo) { return std::string(nameInfo.param.label); });

TEST_F(SettingsStoreTest, integersAndBooleansAreStoredAsDecimalTextAndOneOrZero)
{
    // Checks the raw form on disk: an integer becomes decimal text and a boolean becomes "1" or
    // "0".
    const SettingsStore store(file());
    store.writeInteger(QStringLiteral("Left"), -5);
    store.writeBool(QStringLiteral("On"), true);
    store.writeBool(QStringLiteral("Off"), false);

    EXPECT_EQ(readRaw(QStringLiteral("Left")), QStringLiteral("-5"));
    EXPECT_EQ(readRaw(QStringLiteral("On")), QStringLiteral("1"));
    EXPECT_EQ(readRaw(QStringLiteral("Off")), QStringLiteral("0"));
}

TEST_F(SettingsStoreTest, awkwardTextsRoundTrip)
{
    // The texts cover quotes, commas, backslashes, padding, a QSettings-style variant prefix, INI
    // punctuation and non-ASCII letters, and each must survive unchanged.
    const QStringList texts = {
        QStringLiteral("latex -src \"%f\", then \"bibtex\",x"),
        QStringLiteral("a,b,c"),
        QStringLiteral("C:\\temp\\new\\"),
        QStringLiteral("  padded  "),
        QStringLiteral("@Variant(0)"),
        QStringLiteral("x;y=z#w"),
        QStringLiteral("Grüße €"),
    };
    const SettingsStore writer(file());
    // Keys Text1 to Text7 form a numbered list, so readList("Text") returns all seven in order.
    for (qsizetype i = 0; i < texts.size(); ++i)
        writer.writeString(QStringLiteral("Text") + QString::number(i + 1), texts.at(i));

    const SettingsStore reader(file());
    for (qsizetype i = 0; i < texts.size(); ++i)
        EXPECT_EQ(reader.readString(QStringLiteral("Text") + QString::number(i + 1), QString()), texts.at(i));
    EXPECT_EQ(reader.readList(QStringLiteral("Text")), texts);
}

TEST_F(SettingsStoreTest, listStopsAtTheFirstGap)
{
    writeRaw(QStringLiteral("Quickload1"), QStringLiteral("/a.tex"));
    writeRaw(QStringLiteral("Quickload2"), QStringLiteral("/b.tex"));
    // With no "Quickload3", reading stops after two entries and "Quickload4" is never reached.
    writeRaw(QStringLiteral("Quickload4"), QStringLiteral("/d.tex"));

    const QStringList expected = { QStringLiteral("/a.tex"), QStringLiteral("/b.tex") };
    EXPECT_EQ(SettingsStore(file()).readList(QStringLiteral("Quickload")), expected);
}

TEST_F(SettingsStoreTest, shorterListHidesButKeepsTheOldTail)
{
    const SettingsStore store(file());
    store.writeList(QStringLiteral("OpenFile"),
        { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5") });
    // The shorter list overwrites entries 1 and 2 and stores entry 3 as present but empty. That
    // empty entry ends reading, while entries 4 and 5 stay in the file.
    store.writeList(QStringLiteral("OpenFile"), { QStringLiteral("a"), QStringLiteral("b") });

    const QStringList expected = { QStringLiteral("a"), QStringLiteral("b") };
    EXPECT_EQ(store.readList(QStringLiteral("OpenFile")), expected);
    EXPECT_EQ(readRaw(QStringLiteral("OpenFile3")), QString());
    EXPECT_EQ(readRaw(QStringLiteral("OpenFile4")), QStringLiteral("4"));
    EXPECT_EQ(readRaw(QStringLiteral("OpenFile5")), QStringLiteral("5"));

    // An empty list leaves "OpenFile1" empty, so nothing is read back.
    store.writeList(QStringLiteral("OpenFile"), {});
    EXPECT_TRUE(store.readList(QStringLiteral("OpenFile")).isEmpty());
    EXPECT_EQ(readRaw(QStringLiteral("OpenFile1")), QString());
}

TEST_F(SettingsStoreTest, keyExistsOnlyAfterTheFirstWrite)
{
    const SettingsStore store(file());
    // Before any write the section does not exist, and a read must not create it.
    EXPECT_FALSE(store.keyExists());
    EXPECT_EQ(store.readInteger(QStringLiteral("Width"), 640), 640);
    EXPECT_FALSE(store.keyExists()) << "reading must not create the key";

    {
        // A value in another section is written and flushed when this scope ends, showing that
        // only the store's own section counts.
        QSettings other(file(), QSettings::IniFormat);
        other.setValue(QStringLiteral("MiKTeX/Install Root"), QStringLiteral("/usr"));
    }
    EXPECT_FALSE(store.keyExists()) << "another section is not the key";

    store.writeString(QStringLiteral("Path"), QStringLiteral("/opt/tavrel"));
    EXPECT_TRUE(store.keyExists());
    // A fresh store on the same file sees the section too.
    EXPECT_TRUE(SettingsStore(file()).keyExists());
}

TEST_F(SettingsStoreTest, nothingIsCachedBetweenStores)
{
    // Two stores on one file: each write must show in the other store at once.
    const SettingsStore first(file());
    const SettingsStore second(file());
    EXPECT_EQ(second.readInteger(QStringLiteral("Width"), 640), 640);

    first.writeInteger(QStringLiteral("Width"), 800);
    EXPECT_EQ(second.readInteger(QStringLiteral("Width"), 640), 800);

    second.writeInteger(QStringLiteral("Width"), 1024);
    second.writeList(QStringLiteral("Quickload"), { QStringLiteral("/x.tex") });
    EXPECT_EQ(first.readInteger(QStringLiteral("Width"), 640), 1024);
    EXPECT_EQ(first.readList(QStringLiteral("Quickload")), QStringList { QStringLiteral("/x.tex") });

    // Another running instance rewrites the file, keeping its size: the
    // change shows at once. (The file's time is moved on, as a later write
    // would; the process-wide cache of QSettings would otherwise miss a
    // rewrite within the same file-system time tick.)
    QFile raw(file());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    QByteArray text = raw.readAll();
    const QDateTime written = raw.fileTime(QFileDevice::FileModificationTime);
    raw.close();
    ASSERT_TRUE(text.contains("Width=1024"));
    // The replacement has the same length, so the file size does not change. Only the time moved
    // below lets the QSettings cache notice the rewrite.
    text.replace("Width=1024", "Width=1280");
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly | QIODevice::Truncate));
    raw.write(text);
    raw.close();
    // The file is opened again because QFileDevice::setFileTime works only on an open file, and
    // Append leaves its contents as they are.
    ASSERT_TRUE(raw.open(QIODevice::Append));
    ASSERT_TRUE(raw.setFileTime(written.addSecs(2), QFileDevice::FileModificationTime));
    raw.close();
    EXPECT_EQ(first.readInteger(QStringLiteral("Width"), 640), 1280);
}

TEST_F(SettingsStoreTest, defaultFileIsTheSettingsFileInTheConfigFolder)
{
    // The default store uses a program folder under XDG_CONFIG_HOME, taken from the environment as
    // it stands.
    EXPECT_EQ(SettingsStore().fileName(),
        qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Tavrel/Tavrel2000.ini"));
}

} // namespace
