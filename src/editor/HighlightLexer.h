#pragma once

#include "editor/TextLooks.h"

// The QScintilla headers use the plain keywords "signals" and "slots",
// which the project switches off (QT_NO_KEYWORDS).
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexercustom.h>
#undef slots
#undef signals

#include <QFont>

#include <vector>

// Colours an editor's text by the TeX or the VBScript rules. Scintilla asks
// for the range from the first line not yet styled to what it is about to
// show; each line starts from the state the line before it ended in, kept
// as Scintilla's line state, so an edit restyles from its own line on and
// math or verbatim spanning lines needs no rescan of the document.
// Only EditorAdapter uses it.
class HighlightLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    enum class Language {
        TeX,
        VBScript
    };

    explicit HighlightLexer(Language language, QObject *parent = nullptr);

    // A second style that looks like "Text": plain text alternates between
    // the two from word to word. Scintilla measures a line in runs of one
    // style and keeps the widths of short runs only, so a line of prose in
    // one style is measured letter by letter every time it is laid out (for
    // word wrap, seconds on a long document); words are measured once and
    // taken from the cache after that.
    static constexpr int TextTwin = 32 + 8; // above Scintilla's predefined styles
    // The style a user sees for a style number.
    static int shownStyle(int style) { return style == TextTwin ? 0 : style; }

    Language kind() const { return language_; }
    // Switches the rules; the caller restyles and sets the looks.
    void setKind(Language language) { language_ = language; }
    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

    // Sets every style's colours and font; the editor shows them at once.
    void setLooks(const TextLooks &looks, const QColor &paper, const QFont &font);

private:
    int styleCount() const;

    Language language_;
    std::vector<unsigned char> styles_;
};
