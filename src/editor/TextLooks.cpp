/*
 * Turns highlighting looks (foreground, optional background, bold, italic, underline) into
 * settings text and back, and supplies light and dark default looks for TeX and VBScript. readTeX
 * starts from the defaults for the chosen variant and replaces each style whose stored text
 * decodes. writeTeX stores an empty string for any style equal to its default, so only changed
 * looks are kept. The teXStyleSettings table links each TeX style number to its setting.
 */
#include "editor/TextLooks.h"

#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "editor/TeXHighlightRules.h"
#include "editor/VBScriptHighlightRules.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Indexed by TeXHighlightRules::Style, so its entries must stay in that enum's order. readTeX and
// writeTeX both rely on this.
const Setting<QString> *const teXStyleSettings[TeXHighlightRules::StyleCount] = {
    &Settings::TeXStyleText,
    &Settings::TeXStyleComment,
    &Settings::TeXStyleTeXCommand,
    &Settings::TeXStyleUserCommand,
    &Settings::TeXStyleBrace,
    &Settings::TeXStyleBracket,
    &Settings::TeXStyleParanthesis,
    &Settings::TeXStyleMath,
};

TextLook look(const char *foreground, bool bold = false, bool italic = false)
{
    TextLook result;
    result.foreground = QColor(QLatin1String(foreground));
    result.bold = bold;
    result.italic = italic;
    return result;
}

// Any other form yields an invalid QColor, which decode treats as a failure.
QColor parseColour(const QString &text)
{
    // Only "#rrggbb": what encode writes, and what a user can type.
    if (text.size() != 7 || !text.startsWith(QLatin1Char('#')))
        return {};
    return QColor::fromString(text);
}

} // namespace

namespace TextLookText {

// For example, a red foreground with no background and bold gives "#ff0000,,bold". The empty
// second field means no background.
QString encode(const TextLook &look)
{
    QStringList items { look.foreground.name(QColor::HexRgb),
        look.background.isValid() ? look.background.name(QColor::HexRgb) : QString() };
    if (look.bold)
        items << QStringLiteral("bold");
    if (look.italic)
        items << QStringLiteral("italic");
    if (look.underline)
        items << QStringLiteral("underline");
    return items.join(QLatin1Char(','));
}

// Needs at least two comma-separated fields. Empty words are skipped, but an unknown word or a
// malformed colour rejects the whole text, so the caller keeps its default. For example,
// "#000000," decodes to black with no background.
std::optional<TextLook> decode(const QString &text)
{
    const QStringList items = text.split(QLatin1Char(','));
    if (items.size() < 2)
        return std::nullopt;
    TextLook look;
    look.foreground = parseColour(items.at(0).trimmed());
    if (!look.foreground.isValid())
        return std::nullopt;
    const QString background = items.at(1).trimmed();
    if (!background.isEmpty()) {
        look.background = parseColour(background);
        if (!look.background.isValid())
            return std::nullopt;
    }
    for (qsizetype i = 2; i < items.size(); ++i) {
        const QString word = items.at(i).trimmed().toLower();
        if (word == QLatin1String("bold"))
            look.bold = true;
        else if (word == QLatin1String("italic"))
            look.italic = true;
        else if (word == QLatin1String("underline"))
            look.underline = true;
        else if (!word.isEmpty())
            return std::nullopt;
    }
    return look;
}

} // namespace TextLookText

namespace HighlightLooks {

bool isDark(const QPalette &palette)
{
    // Lightness runs from 0 to 255, so a window colour below the midpoint counts as dark.
    return palette.color(QPalette::Window).lightness() < 128;
}

bool darkDesktop()
{
    return isDark(QGuiApplication::palette());
}

QColor paper(bool dark)
{
    return dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(Qt::white);
}

// Both lists follow TeXHighlightRules::Style order; the labels on the dark list apply to the light
// one too.
TextLooks teXDefaults(bool dark)
{
    if (dark)
        return {
            look("#d4d4d4"), // Text
            look("#6a9955", false, true), // Comment
            look("#569cd6", true), // TeX-command
            look("#9cdcfe"), // User-command
            look("#e06c75"), // Brace
            look("#d19a66"), // Bracket
            look("#56b6c2"), // Paranthesis
            look("#c586c0"), // Math
        };
    return {
        look("#000000"),
        look("#008000", false, true),
        look("#0000b0", true),
        look("#0070c0"),
        look("#c00000"),
        look("#a05a00"),
        look("#007080"),
        look("#8000a0"),
    };
}

// The light list uses the same order as the labelled dark list.
TextLooks vbScriptDefaults(bool dark)
{
    if (dark)
        return {
            look("#d4d4d4"), // Default
            look("#569cd6", true), // Reserved word
            look("#6a9955", false, true), // Comment
            look("#ce9178"), // String
            look("#b5cea8"), // Number
            look("#dcdcaa"), // Symbols
        };
    return {
        look("#000000"),
        look("#0000b0", true),
        look("#008000", false, true),
        look("#a31515"),
        look("#098658"),
        look("#800000"),
    };
}

TextLooks readTeX(const SettingsValues &values, bool dark)
{
    TextLooks looks = teXDefaults(dark);
    for (int style = 0; style < TeXHighlightRules::StyleCount; ++style) {
        // An unset or malformed value decodes to nullopt and leaves the default in place.
        const QString text = values.read(*teXStyleSettings[style]);
        if (const std::optional<TextLook> stored = TextLookText::decode(text))
            looks[style] = *stored;
    }
    return looks;
}

void writeTeX(const SettingsStore &store, const TextLooks &looks, bool dark)
{
    const TextLooks defaults = teXDefaults(dark);
    SettingsBatch batch;
    // Bounded by looks.size() too, so a shorter list writes only the styles it has and leaves the
    // rest unchanged.
    for (int style = 0; style < TeXHighlightRules::StyleCount && style < looks.size(); ++style)
        batch.write(*teXStyleSettings[style],
            looks.at(style) == defaults.at(style) ? QString() : TextLookText::encode(looks.at(style)));
    // All style values go to the store together in one batch.
    store.write(batch);
}

} // namespace HighlightLooks
