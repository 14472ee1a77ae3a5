// The looks of the highlighting styles as the settings keep them.
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "editor/TeXHighlightRules.h"
#include "editor/TextLooks.h"

#include <QSettings>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// An empty background string leaves the background unset instead of setting a colour, which is how
// a look without a background is written.
TextLook look(const char *foreground, const char *background, bool bold, bool italic, bool underline)
{
    TextLook result;
    result.foreground = QColor(QLatin1String(foreground));
    if (*background)
        result.background = QColor(QLatin1String(background));
    result.bold = bold;
    result.italic = italic;
    result.underline = underline;
    return result;
}

TEST(TextLookText, writesAndReadsEveryPart)
{
    // Round trips a look without a background, one with every flag set, and one with equal
    // foreground and background colours.
    for (const TextLook &original : { look("#102030", "", false, false, false), look("#ff0000", "#ffffe0", true, true, true),
             look("#000000", "#000000", false, true, false) }) {
        const QString text = TextLookText::encode(original);
        EXPECT_EQ(TextLookText::decode(text), original) << text.toStdString();
    }
    // Encoded form: foreground, then background, then the flag words that are set, all separated
    // by commas.
    EXPECT_EQ(TextLookText::encode(look("#ff0000", "#ffffe0", true, false, true)), QStringLiteral("#ff0000,#ffffe0,bold,underline"));
    // decode tolerates surrounding spaces, upper-case hex and capitalised flag words, and an empty
    // second field means no background.
    EXPECT_EQ(TextLookText::decode(QStringLiteral(" #FF0000 , , Italic ")), look("#ff0000", "", false, true, false));
}

TEST(TextLookText, refusesWhatIsNoLook)
{
    // Refused: an empty string, a colour with no comma, a colour name, five and eight hex digits,
    // a bad hex digit and an unknown flag word; each decode must yield an empty result.
    for (const char *text : { "", "#ff0000", "red,", "#ff000,", "#ff0000,#zz0000", "#ff0000,,shiny", "#ff000000,,bold" })
        EXPECT_FALSE(TextLookText::decode(QLatin1String(text))) << text;
}

class TeXLooksInTheStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // The settings file lives in a temporary folder, so every test starts from a fresh file.
    QString file() const { return dir_.filePath(QStringLiteral("Tavrel2000.ini")); }
    QTemporaryDir dir_;
};

TEST_F(TeXLooksInTheStore, aChangedStyleComesBackAfterARestart)
{
    TextLooks looks = HighlightLooks::teXDefaults(false);
    looks[TeXHighlightRules::Math] = look("#ff0000", "#ffffe0", true, false, true);
    // A temporary store writes the looks; a second store opened on the same file reads them back,
    // as the next start of the program would.
    HighlightLooks::writeTeX(SettingsStore(file()), looks, false);

    // A new store on the file, as the next start has.
    EXPECT_EQ(HighlightLooks::readTeX(SettingsStore(file()).readAll(), false), looks);
    QSettings raw(file(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("Tavrel2000/TeXStyleMath")).toString(),
        QStringLiteral("#ff0000,#ffffe0,bold,underline"));
    // The Text style equals its default and so is not stored, and reading the raw key gives an
    // empty string.
    EXPECT_EQ(raw.value(QStringLiteral("Tavrel2000/TeXStyleText")).toString(), QString());
}

// A style never changed takes the desktop's defaults, light or dark; a
// damaged value costs only its own style.
TEST_F(TeXLooksInTheStore, unchangedAndDamagedStylesTakeTheirDefaults)
{
    // The looks are written with the false default set but read with the true one, so each style
    // stored unchanged must follow the defaults of the reading side.
    TextLooks looks = HighlightLooks::teXDefaults(false);
    const TextLook changed = look("#123456", "", false, false, false);
    looks[TeXHighlightRules::Brace] = changed;
    HighlightLooks::writeTeX(SettingsStore(file()), looks, false);
    // "#12345x" is no colour, so only the comment style falls back to its default while the
    // changed brace look survives.
    SettingsStore(file()).write(Settings::TeXStyleComment, QStringLiteral("#12345x,,bold"));

    TextLooks expected = HighlightLooks::teXDefaults(true);
    expected[TeXHighlightRules::Brace] = changed;
    EXPECT_EQ(HighlightLooks::readTeX(SettingsStore(file()).readAll(), true), expected);
    // The two default sets must differ, otherwise this test could not tell fresh defaults from
    // stored ones.
    EXPECT_NE(HighlightLooks::teXDefaults(true), HighlightLooks::teXDefaults(false));
}

} // namespace
