#pragma once

#include <span>
#include <string_view>

// What the TeX highlighting colours, line by line, without any widget: the
// editor's lexer hands each line's UTF-8 bytes and the state the previous
// line ended in, and gets one style per byte and the state for the next
// line. A state carries what spans lines: math, and verbatim environments.
namespace TeXHighlightRules {

// The styles in the order the style dialog lists them; the value is the
// editor's style number.
enum Style : unsigned char {
    Text,
    Comment,
    TeXCommand,
    UserCommand,
    Brace,
    Bracket,
    Paranthesis,
    Math,
    StyleCount
};

// The names the user sees ("Paranthesis" is spelled so on purpose: it is
// the style's name as it always was).
inline constexpr const char *styleNames[StyleCount]
    = { "Text", "Comment", "TeX-command", "User-command", "Brace", "Bracket", "Paranthesis", "Math" };

// The state at the start of a document: plain text.
inline constexpr int startState = 0;

// The known commands, backslash included ("\alpha", "\%").
std::span<const std::string_view> keywords();
bool isKeyword(std::string_view command);

// Styles one line (without its line break) into styles[0 .. line.size())
// and returns the state the next line starts in.
int styleLine(std::string_view line, int state, unsigned char *styles);

// The style of the line break after a line that ended in the state: math
// runs on through it.
Style lineBreakStyle(int state);

} // namespace TeXHighlightRules
