/*
 * Styles an editor's text by the TeX or the VBScript rules and sets the styles' looks. styleText
 * widens the range Scintilla asks for to whole lines and runs each line through the chosen rules'
 * styleLine. The styles go back to Scintilla in chunks. Under TeX, each line's end state is stored
 * as Scintilla's line state, and the next call reads the line before its range to start from.
 * setLooks turns a list of looks into colours and fonts, and gives TextTwin the same look as Text,
 * so the word alternation made in styleText never shows.
 */
#include "editor/HighlightLexer.h"

#include "editor/TeXHighlightRules.h"
#include "editor/VBScriptHighlightRules.h"

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals

#include <string_view>

HighlightLexer::HighlightLexer(Language language, QObject *parent) : QsciLexerCustom(parent), language_(language)
{
}

const char *HighlightLexer::language() const
{
    return language_ == Language::TeX ? "TeX" : "Visual Basic Script";
}

int HighlightLexer::styleCount() const
{
    return language_ == Language::TeX ? int(TeXHighlightRules::StyleCount) : int(VBScriptHighlightRules::StyleCount);
}

QString HighlightLexer::description(int style) const
{
    // Only under TeX is the twin described as Text; any other number goes through the range check
    // as it is.
    if (style == TextTwin && language_ == Language::TeX)
        style = TeXHighlightRules::Text;
    if (style < 0 || style >= styleCount())
        return {};
    return QString::fromLatin1(language_ == Language::TeX ? TeXHighlightRules::styleNames[style]
                                                          : VBScriptHighlightRules::styleNames[style]);
}

void HighlightLexer::setLooks(const TextLooks &looks, const QColor &paper, const QFont &font)
{
    // The colour first: the paper's call makes the style of the empty area,
    // which takes the default colour as it is then.
    setDefaultFont(font);
    // An empty list leaves the default colour as it was; otherwise the first look's foreground
    // becomes the default.
    if (!looks.isEmpty())
        setDefaultColor(looks.first().foreground);
    setDefaultPaper(paper);
    // Stops at the shorter of the rules' style count and the list, so a short list styles only its
    // first styles.
    for (int style = 0; style < styleCount() && style < looks.size(); ++style) {
        const TextLook &look = looks.at(style);
        QFont styled = font;
        styled.setBold(look.bold);
        styled.setItalic(look.italic);
        styled.setUnderline(look.underline);
        // The style numbered as TeX's Text is also copied to TextTwin; -1 marks "no second style"
        // and is skipped.
        for (const int number : { style, style == TeXHighlightRules::Text ? int(TextTwin) : -1 }) {
            if (number < 0)
                continue;
            setColor(look.foreground, number);
            // An invalid background means the look takes the editor's paper.
            setPaper(look.background.isValid() ? look.background : paper, number);
            setFont(styled, number);
        }
    }
}

namespace {

// Plain text alternates between "Text" and its twin at every blank, so
// each word with the blank before it is a run of its own.
void alternateWords(std::string_view line, unsigned char *styles)
{
    bool twin = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // Any other style ends the alternation, so the next plain text starts again as Text.
        if (styles[i] != TeXHighlightRules::Text) {
            twin = false;
            continue;
        }
        // Only a blank after a non-blank flips, so a run of blanks goes with the word after it:
        // "ab cd ef" gives a, b as Text, " cd" as the twin, " ef" as Text again.
        if (line[i] == ' ' && i > 0 && line[i - 1] != ' ')
            twin = !twin;
        if (twin)
            styles[i] = HighlightLexer::TextTwin;
    }
}

} // namespace

// Whole lines from the first unstyled one through the one that holds the
// end: a line is styled from its start state, never from its middle. The
// styles go to Scintilla in chunks of lines, so the buffer stays small
// however much is asked for.
void HighlightLexer::styleText(int start, int end)
{
    QsciScintilla *sci = editor();
    // No editor yet, or an empty range: nothing to style.
    if (!sci || end <= start)
        return;
    // end - 1 is the last character asked for; from and to widen the range to the start of its
    // first line and the start of the line after its last.
    const long firstLine = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    const long lastLine = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end - 1);
    const long from = sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine);
    const long to = sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine + 1);
    if (to <= from)
        return;
    // The text in place, without a copy.
    const auto *text = reinterpret_cast<const char *>(sci->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    if (!text)
        return;
    const bool teX = language_ == Language::TeX;
    // Only the TeX branch uses the state; the document's first line starts from the rules' start
    // state.
    int state = firstLine > 0
        ? static_cast<int>(sci->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, firstLine - 1L))
        : TeXHighlightRules::startState;

    // Styles are sent once the lines since the last send reach 64 KiB, always at a line boundary.
    constexpr size_t chunk = 64 * 1024;
    const std::string_view all(text, static_cast<size_t>(to - from));
    size_t chunkStart = 0;
    // Sends the styles of [chunkStart, chunkEnd) and moves chunkStart on; styles_[0] always
    // belongs to chunkStart.
    auto flush = [&](size_t chunkEnd) {
        sci->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(from + long(chunkStart)));
        sci->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<uintptr_t>(chunkEnd - chunkStart),
            reinterpret_cast<const char *>(styles_.data()));
        chunkStart = chunkEnd;
    };
    size_t lineStart = 0;
    for (long line = firstLine; lineStart < all.size(); ++line) {
        size_t lineEnd = all.find('\n', lineStart);
        // next is past the '\n', or the range's end for a last line without one.
        const size_t next = lineEnd == std::string_view::npos ? all.size() : lineEnd + 1;
        if (lineEnd == std::string_view::npos)
            lineEnd = all.size();
        size_t contentEnd = lineEnd;
        // A CR before the LF is not content; it takes the line-break style together with the LF in
        // the fill below.
        if (contentEnd > lineStart && all[contentEnd - 1] == '\r')
            --contentEnd;
        // The buffer must hold everything from the chunk's start through this line's break; it
        // grows to at least one chunk at once, so short lines cause no repeated resizing.
        if (styles_.size() < next - chunkStart)
            styles_.resize(std::max(next - chunkStart, chunk));
        unsigned char *styles = styles_.data() + (lineStart - chunkStart);
        const std::string_view content = all.substr(lineStart, contentEnd - lineStart);
        unsigned char breakStyle = 0;
        if (teX) {
            state = TeXHighlightRules::styleLine(content, state, styles);
            alternateWords(content, styles);
            breakStyle = TeXHighlightRules::lineBreakStyle(state);
            // Stored so that a later call starting at the next line can begin from this state.
            sci->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line), long(state));
        } else {
            VBScriptHighlightRules::styleLine(content, styles);
        }
        // The line-break characters take the TeX state's break style, or 0 under VBScript.
        std::fill(styles + (contentEnd - lineStart), styles + (next - lineStart), breakStyle);
        lineStart = next;
        if (lineStart - chunkStart >= chunk)
            flush(lineStart);
    }
    // Sends whatever has not been sent since the last full chunk.
    if (lineStart > chunkStart)
        flush(lineStart);
}
