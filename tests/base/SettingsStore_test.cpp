#include "base/Settings.h"
#include "base/SettingsStore.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

namespace {

// A settings file of its own for every test.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString file() const { return dir_.filePath(QStringLiteral("Tavrel2000.ini")); }

    // Puts a value into the file the way another program (or an older
    // version, or the user) might have, bypassing the store.
    void writeRaw(const QString &name, const QString &value) const
    {
        QSettings settings(file(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Tavrel2000/") + name, value);
    }
    std::optional<QString> readRaw(const QString &name) const
    {
        QSettings settings(file(), QSettings::IniFormat);
        const QVariant value = settings.value(QStringLiteral("Tavrel2000/") + name);
        return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    }

    QTemporaryDir dir_;
};

enum class Kind {
    Integer,
    Boolean,
    String
};

struct ReadCase {
    const char *label;
    Kind kind;
    std::optional<QString> stored; // nullopt: the value does not exist
    QString def; // the caller's default, as text
    QString expected; // what the store gives, as text
};

void PrintTo(const ReadCase &c, std::ostream *out)
{
    *out << c.label;
}

class SettingsStoreReading : public SettingsStoreTest, public ::testing::WithParamInterface<ReadCase> { };

// The rules hold for a single read and for the values read at once.
template <typename Reader>
QString readAsText(const Reader &reader, const ReadCase &c, const QString &name)
{
    switch (c.kind) {
    case Kind::Integer:
        return QString::number(reader.read(Setting<int> { name, c.def.toInt() }));
    case Kind::Boolean:
        return reader.read(Setting<bool> { name, c.def == QLatin1String("true") }) ? QStringLiteral("true")
                                                                                   : QStringLiteral("false");
    case Kind::String:
        return reader.read(Setting<QString> { name, c.def });
    }
    return QString();
}

TEST_P(SettingsStoreReading, followsTheReadingRules)
{
    const ReadCase &c = GetParam();
    const QString name = QStringLiteral("Value");
    if (c.stored)
        writeRaw(name, *c.stored);
    const SettingsStore store(file());

    EXPECT_EQ(readAsText(store, c, name), c.expected) << "single read";
    EXPECT_EQ(readAsText(store.readAll(), c, name), c.expected) << "read at once";
}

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
    const SettingsStore store(file());
    store.write(Settings::Left, -5);
    store.write(Setting<bool> { QStringLiteral("On"), false }, true);
    store.write(Setting<bool> { QStringLiteral("Off"), true }, false);

    EXPECT_EQ(readRaw(QStringLiteral("Left")), QStringLiteral("-5"));
    EXPECT_EQ(readRaw(QStringLiteral("On")), QStringLiteral("1"));
    EXPECT_EQ(readRaw(QStringLiteral("Off")), QStringLiteral("0"));
}

TEST_F(SettingsStoreTest, awkwardTextsRoundTrip)
{
    const QStringList texts = {
        QStringLiteral("latex -src \"%f\", then \"bibtex\",x"),
        QStringLiteral("a,b,c"),
        QStringLiteral("C:\\temp\\new\\"),
        QStringLiteral("  padded  "),
        QStringLiteral("@Variant(0)"),
        QStringLiteral("x;y=z#w"),
        QStringLiteral("Grüße €"),
    };
    const NumberedSetting<QString> text { QStringLiteral("Text"), QString() };
    const SettingsStore writer(file());
    for (int i = 0; i < texts.size(); ++i)
        writer.write(text.at(i + 1), texts.at(i));

    const SettingsStore reader(file());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(reader.read(text.at(i + 1)), texts.at(i));
    EXPECT_EQ(reader.read(ListSetting { QStringLiteral("Text") }), texts);
}

TEST_F(SettingsStoreTest, listStopsAtTheFirstGap)
{
    writeRaw(QStringLiteral("Quickload1"), QStringLiteral("/a.tex"));
    writeRaw(QStringLiteral("Quickload2"), QStringLiteral("/b.tex"));
    writeRaw(QStringLiteral("Quickload4"), QStringLiteral("/d.tex"));

    const QStringList expected = { QStringLiteral("/a.tex"), QStringLiteral("/b.tex") };
    EXPECT_EQ(SettingsStore(file()).read(Settings::Quickload), expected);
}

TEST_F(SettingsStoreTest, shorterListHidesButKeepsTheOldTail)
{
    const SettingsStore store(file());
    store.write(Settings::OpenFile,
        { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5") });
    store.write(Settings::OpenFile, { QStringLiteral("a"), QStringLiteral("b") });

    const QStringList expected = { QStringLiteral("a"), QStringLiteral("b") };
    EXPECT_EQ(store.read(Settings::OpenFile), expected);
    EXPECT_EQ(readRaw(QStringLiteral("OpenFile3")), QString());
    EXPECT_EQ(readRaw(QStringLiteral("OpenFile4")), QStringLiteral("4"));
    EXPECT_EQ(readRaw(QStringLiteral("OpenFile5")), QStringLiteral("5"));

    store.write(Settings::OpenFile, {});
    EXPECT_TRUE(store.read(Settings::OpenFile).isEmpty());
    EXPECT_EQ(readRaw(QStringLiteral("OpenFile1")), QString());
}

TEST_F(SettingsStoreTest, keyExistsOnlyAfterTheFirstWrite)
{
    const SettingsStore store(file());
    EXPECT_FALSE(store.keyExists());
    EXPECT_EQ(store.read(Settings::Width), 640);
    store.readAll();
    EXPECT_FALSE(store.keyExists()) << "reading must not create the key";

    {
        QSettings other(file(), QSettings::IniFormat);
        other.setValue(QStringLiteral("MiKTeX/Install Root"), QStringLiteral("/usr"));
    }
    EXPECT_FALSE(store.keyExists()) << "another section is not the key";

    store.write(Settings::Path, QStringLiteral("/opt/tavrel"));
    EXPECT_TRUE(store.keyExists());
    EXPECT_TRUE(SettingsStore(file()).keyExists());
}

TEST_F(SettingsStoreTest, nothingIsCachedBetweenStores)
{
    const SettingsStore first(file());
    const SettingsStore second(file());
    EXPECT_EQ(second.read(Settings::Width), 640);

    first.write(Settings::Width, 800);
    EXPECT_EQ(second.read(Settings::Width), 800);

    second.write(Settings::Width, 1024);
    second.write(Settings::Quickload, { QStringLiteral("/x.tex") });
    EXPECT_EQ(first.read(Settings::Width), 1024);
    EXPECT_EQ(first.read(Settings::Quickload), QStringList { QStringLiteral("/x.tex") });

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
    text.replace("Width=1024", "Width=1280");
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly | QIODevice::Truncate));
    raw.write(text);
    raw.close();
    ASSERT_TRUE(raw.open(QIODevice::Append));
    ASSERT_TRUE(raw.setFileTime(written.addSecs(2), QFileDevice::FileModificationTime));
    raw.close();
    EXPECT_EQ(first.read(Settings::Width), 1280);
    EXPECT_EQ(first.readAll().read(Settings::Width), 1280);
}

TEST_F(SettingsStoreTest, defaultFileIsTheSettingsFileInTheConfigFolder)
{
    EXPECT_EQ(SettingsStore().fileName(),
        qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Tavrel/Tavrel2000.ini"));
}

// Every declared value: its name in the file, its default when missing,
// a stored value read back, and a typed write stored in the file's form.
struct DeclaredCase {
    QString key; // as the file names it
    QString defaultText; // the default in the file's form
    QString sample; // a stored value other than the default
    std::function<QString(const SettingsStore &)> read;
    std::function<QString(const SettingsValues &)> readValues;
    std::function<void(const SettingsStore &, const QString &)> write;
};

void PrintTo(const DeclaredCase &c, std::ostream *out)
{
    *out << c.key.toStdString();
}

template <typename T>
DeclaredCase declared(const Setting<T> &setting, const char *key, const char *defaultText)
{
    QString sample;
    if constexpr (std::is_same_v<T, int>)
        sample = QStringLiteral("-7");
    else if constexpr (std::is_same_v<T, bool>)
        sample = setting.defaultValue ? QStringLiteral("0") : QStringLiteral("1");
    else
        sample = QStringLiteral("C:\\a b, \"c\"");
    return { QLatin1String(key), QLatin1String(defaultText), sample,
        [setting](const SettingsStore &store) { return SettingText::encode(store.read(setting)); },
        [setting](const SettingsValues &values) { return SettingText::encode(values.read(setting)); },
        [setting](const SettingsStore &store, const QString &text) {
            store.write(setting, SettingText::decode(std::optional<QString>(text), setting.defaultValue));
        } };
}

const std::vector<DeclaredCase> &declaredCases()
{
    using namespace Settings;
    static const std::vector<DeclaredCase> cases = {
        declared(StartFirstTime, "StartFirstTime", "1"),
        declared(Path, "Path", ""),
        declared(versionnumber, "versionnumber", "0"),
        declared(debug, "debug", "0"),
        declared(Left, "Left", "0"),
        declared(Top, "Top", "0"),
        declared(Width, "Width", "640"),
        declared(Height, "Height", "480"),
        declared(Maximized, "Maximized", "0"),
        declared(ProjectPaneWidth, "ProjectPaneWidth", "150"),
        declared(LogPanelHeight, "LogPanelHeight", "150"),
        declared(AutoSpell, "AutoSpell", "1"),
        declared(btnWordWrap, "btnWordWrap", "1"),
        declared(ShowStructure, "ShowStructure", "1"),
        declared(AutoHideStructure, "AutoHideStructure", "0"),
        declared(ShowTips, "ShowTips", "1"),
        declared(LastDir, "LastDir", ""),
        declared(PdfInTab, "PdfInTab", "0"),
        declared(checkMain, "checkMain", "0"),
        declared(checkTex, "checkTex", "1"),
        declared(checkMakros, "checkMakros", "1"),
        declared(style, "style", "0"),
        declared(ScriptingEngineInstalled, "ScriptingEngineInstalled", "0"),
        declared(ScriptingControlInstalled, "ScriptingControlInstalled", "0"),
        declared(ScriptingDebuggerInstalled, "ScriptingDebuggerInstalled", "0"),
        declared(UseBIBEdit, "UseBIBEdit", "1"),
        declared(ScanStructure, "ScanStructure", "1"),
        declared(AutoSave, "AutoSave", "0"),
        declared(AutoSaveInterval, "AutoSaveInterval", "5"),
        declared(Backups, "Backups", "1"),
        declared(Reopen, "Reopen", "1"),
        declared(TeXStyleText, "TeXStyleText", ""),
        declared(TeXStyleComment, "TeXStyleComment", ""),
        declared(TeXStyleTeXCommand, "TeXStyleTeXCommand", ""),
        declared(TeXStyleUserCommand, "TeXStyleUserCommand", ""),
        declared(TeXStyleBrace, "TeXStyleBrace", ""),
        declared(TeXStyleBracket, "TeXStyleBracket", ""),
        declared(TeXStyleParanthesis, "TeXStyleParanthesis", ""),
        declared(TeXStyleMath, "TeXStyleMath", ""),
        declared(ReclaimFileExt, "ReclaimFileExt", "0"),
        declared(Braces, "Braces", "1"),
        declared(BraceDelay, "BraceDelay", "500"),
        declared(CompBrace, "CompBrace", "1"),
        declared(CompPar, "CompPar", "1"),
        declared(CompBracket, "CompBracket", "1"),
        declared(CompMath, "CompMath", "1"),
        declared(SpellColor, "SpellColor", "clRed"),
        declared(SpellLanguage, "SpellLanguage", ""),
        declared(SpellIgnoreTags, "SpellIgnoreTags", "0"),
        declared(SpellIgnoreAddresses, "SpellIgnoreAddresses", "1"),
        declared(ConvertKeys, "ConvertKeys", "1"),
        declared(KeysCommand.at(3), "KeysCommand3", ""),
        declared(TeXProgsCommand.at(3), "TeXProgsCommand3", ""),
        declared(TeXProgsCut.at(3), "TeXProgsCut3", " "),
        declared(TeXProgsIcon.at(3), "TeXProgsIcon3", "0"),
        declared(TeXProgsASave.at(3), "TeXProgsASave3", "0"),
        declared(TeXProgsID.at(3), "TeXProgsID3", ""),
        declared(TeXProgsButton.at(3), "TeXProgsButton3", "1"),
        declared(MakroIcon.at(3), "MakroIcon3", "1"),
        declared(MakroID.at(3), "MakroID3", ""),
        declared(MakroCut.at(3), "MakroCut3", ""),
        declared(MakroModule.at(3), "MakroModule3", ""),
        declared(MakroProcedure.at(3), "MakroProcedure3", ""),
        declared(MakroButton.at(3), "MakroButton3", "1"),
        declared(Debugger, "Debugger", "1"),
    };
    return cases;
}

class DeclaredSetting : public SettingsStoreTest, public ::testing::WithParamInterface<DeclaredCase> { };

TEST_P(DeclaredSetting, readsItsDefaultAndRoundTripsInTheFilesForm)
{
    const DeclaredCase &c = GetParam();
    const SettingsStore store(file());

    EXPECT_EQ(c.read(store), c.defaultText) << "missing";
    EXPECT_EQ(c.readValues(store.readAll()), c.defaultText) << "missing, read at once";

    writeRaw(c.key, c.sample);
    EXPECT_EQ(c.read(store), c.sample) << "stored";
    EXPECT_EQ(c.readValues(store.readAll()), c.sample) << "stored, read at once";

    c.write(store, c.defaultText);
    EXPECT_EQ(readRaw(c.key), c.defaultText) << "written";
    c.write(store, c.sample);
    EXPECT_EQ(readRaw(c.key), c.sample) << "written";
    EXPECT_EQ(c.read(store), c.sample) << "round trip";
}

INSTANTIATE_TEST_SUITE_P(Table, DeclaredSetting, ::testing::ValuesIn(declaredCases()),
    [](const auto &nameInfo) { return nameInfo.param.key.toStdString(); });

struct ListCase {
    const ListSetting *list;
    const char *key;
};

void PrintTo(const ListCase &c, std::ostream *out)
{
    *out << c.key;
}

class DeclaredList : public SettingsStoreTest, public ::testing::WithParamInterface<ListCase> { };

TEST_P(DeclaredList, followsTheNumberedListRules)
{
    const ListSetting &list = *GetParam().list;
    const QString key = QLatin1String(GetParam().key);
    const SettingsStore store(file());
    EXPECT_TRUE(store.read(list).isEmpty()) << "missing";

    // It ends at the first missing value and at the first empty one.
    writeRaw(key + QStringLiteral("1"), QStringLiteral("/a.tex"));
    writeRaw(key + QStringLiteral("2"), QStringLiteral("/b, c.tex"));
    writeRaw(key + QStringLiteral("4"), QStringLiteral("/d.tex"));
    const QStringList two = { QStringLiteral("/a.tex"), QStringLiteral("/b, c.tex") };
    EXPECT_EQ(store.read(list), two);
    EXPECT_EQ(store.readAll().read(list), two);
    writeRaw(key + QStringLiteral("3"), QString());
    writeRaw(key + QStringLiteral("4"), QStringLiteral("/d.tex"));
    EXPECT_EQ(store.read(list), two);

    // Written with one empty value after the last entry.
    store.write(list, { QStringLiteral("/x.tex") });
    EXPECT_EQ(readRaw(key + QStringLiteral("1")), QStringLiteral("/x.tex"));
    EXPECT_EQ(readRaw(key + QStringLiteral("2")), QString());
    EXPECT_EQ(readRaw(key + QStringLiteral("4")), QStringLiteral("/d.tex"));
    EXPECT_EQ(store.read(list), QStringList { QStringLiteral("/x.tex") });
}

INSTANTIATE_TEST_SUITE_P(Table, DeclaredList,
    ::testing::Values(ListCase { &Settings::Quickload, "Quickload" }, ListCase { &Settings::OpenFile, "OpenFile" },
        ListCase { &Settings::TeXProgsName, "TeXProgsName" }, ListCase { &Settings::KeysName, "KeysName" },
        ListCase { &Settings::CleanExt, "CleanExt" }, ListCase { &Settings::CleanDir, "CleanDir" },
        ListCase { &Settings::MakroName, "MakroName" }),
    [](const auto &nameInfo) { return std::string(nameInfo.param.key); });

// A value declared without a row in the tables above would go unchecked.
TEST(DeclaredSettings, everyDeclarationHasARowInTheTables)
{
    QFile header(QStringLiteral(TAVREL_SOURCE_DIR "/src/base/Settings.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QRegularExpression declaration(QStringLiteral(R"re(Setting(?:<\w+>)?\s+\w+\s*\{\s*"(\w+)")re"));
    std::set<QString> declaredKeys;
    for (auto it = declaration.globalMatch(QString::fromUtf8(header.readAll())); it.hasNext();)
        declaredKeys.insert(it.next().captured(1));

    std::set<QString> tableKeys = { QStringLiteral("Quickload"), QStringLiteral("OpenFile"),
        QStringLiteral("TeXProgsName"), QStringLiteral("KeysName"), QStringLiteral("CleanExt"),
        QStringLiteral("CleanDir"), QStringLiteral("MakroName") };
    for (const DeclaredCase &c : declaredCases()) {
        QString key = c.key;
        if (key.startsWith(QLatin1String("TeXProgs")) || key.startsWith(QLatin1String("KeysCommand"))
            || key.startsWith(QLatin1String("Makro")))
            key.chop(1); // the numbered values are checked at entry 3
        tableKeys.insert(key);
    }
    EXPECT_EQ(declaredKeys, tableKeys);
}

// The window state at close and the values at start each cost one
// operation on the store, however many values they hold.
TEST_F(SettingsStoreTest, aBatchIsWrittenAndTheSectionReadInOneOperation)
{
    const SettingsStore store(file());
    SettingsBatch batch;
    batch.write(Settings::Width, 800);
    batch.write(Settings::Maximized, true);
    batch.write(Settings::LastDir, QStringLiteral("/home/u"));
    batch.write(Settings::Quickload, { QStringLiteral("/a.tex"), QStringLiteral("/b.tex") });

    int before = SettingsStore::operationCount();
    store.write(batch);
    EXPECT_EQ(SettingsStore::operationCount() - before, 1);

    before = SettingsStore::operationCount();
    const SettingsValues values = store.readAll();
    EXPECT_EQ(SettingsStore::operationCount() - before, 1);
    EXPECT_EQ(values.read(Settings::Width), 800);
    EXPECT_TRUE(values.read(Settings::Maximized));
    EXPECT_EQ(values.read(Settings::LastDir), QStringLiteral("/home/u"));
    EXPECT_EQ(values.read(Settings::Quickload), QStringList({ QStringLiteral("/a.tex"), QStringLiteral("/b.tex") }));
    EXPECT_EQ(readRaw(QStringLiteral("Quickload3")), QString());
    EXPECT_EQ(values.read(Settings::LastDir, QStringLiteral("/prog")), QStringLiteral("/home/u"));
    EXPECT_EQ(values.read(Settings::Path, QStringLiteral("/prog")), QStringLiteral("/prog"));
}

} // namespace
