#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class QPalette;
class SettingsStore;
class SettingsValues;

// How one highlighting style looks: its colours and font styles.
struct TextLook {
    QColor foreground;
    QColor background; // invalid: the editor's paper
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const TextLook &other) const = default;
};

// One look per style, in the order of the style numbers.
using TextLooks = QList<TextLook>;

namespace TextLookText {

// "#rrggbb,#rrggbb,bold,italic,underline": the foreground, the background
// (empty for the paper), then any of the font styles.
QString encode(const TextLook &look);
// None when the text is no look (a colour that does not parse, an unknown
// word).
std::optional<TextLook> decode(const QString &text);

} // namespace TextLookText

// The default looks of the highlighting styles, for a light and for a dark
// desktop, and the TeX looks the user changed, in the settings store.
namespace HighlightLooks {

// A palette whose windows are dark gets the dark defaults.
bool isDark(const QPalette &palette);
// The application's palette.
bool darkDesktop();

QColor paper(bool dark);
TextLooks teXDefaults(bool dark);
TextLooks vbScriptDefaults(bool dark);

// Each TeX style's look as stored; a style never changed (or stored in a
// form that does not parse) has its default look.
TextLooks readTeX(const SettingsValues &values, bool dark);
// Stores every TeX style's look; one that equals its default is stored
// empty, so it follows the desktop's defaults.
void writeTeX(const SettingsStore &store, const TextLooks &looks, bool dark);

} // namespace HighlightLooks
