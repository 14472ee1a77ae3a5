#pragma once

#include <string_view>

// What the VBScript highlighting of macro modules colours, line by line
// and without any widget. VBScript has nothing that spans lines (a string
// or a comment ends with its line), so a line needs no state.
namespace VBScriptHighlightRules {

// The editor's style numbers; "Default" is 0, the style of text not yet
// styled.
enum Style : unsigned char {
    Default,
    ReservedWord,
    Comment,
    String,
    Number,
    Symbols,
    StyleCount
};

inline constexpr const char *styleNames[StyleCount]
    = { "Default", "Reserved word", "Comment", "String", "Number", "Symbols" };

// Compared ignoring case, as VBScript does.
bool isReservedWord(std::string_view word);

// Styles one line (without its line break) into styles[0 .. line.size()).
void styleLine(std::string_view line, unsigned char *styles);

} // namespace VBScriptHighlightRules
