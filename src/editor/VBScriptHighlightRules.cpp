#include "editor/VBScriptHighlightRules.h"

#include <cstring>
#include <string>
#include <unordered_set>

namespace VBScriptHighlightRules {

namespace {

// The statements, declarations, operators and literal words of VBScript,
// in lower case.
constexpr std::string_view reservedWords[] = { "and", "as", "boolean", "byref", "byte", "byval", "call", "case",
    "class", "const", "currency", "default", "dim", "do", "double", "each", "else", "elseif", "empty", "end",
    "enum", "eqv", "erase", "error", "event", "exit", "explicit", "false", "for", "function", "get", "goto", "if",
    "imp", "implements", "in", "integer", "is", "let", "like", "long", "loop", "me", "mod", "new", "next", "not",
    "nothing", "null", "on", "option", "optional", "or", "paramarray", "preserve", "private", "property", "public",
    "raiseevent", "randomize", "redim", "rem", "resume", "select", "set", "single", "static", "step", "stop",
    "string", "sub", "then", "to", "true", "typeof", "until", "variant", "wend", "while", "with", "xor" };

bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(unsigned char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isWordCharacter(unsigned char c)
{
    return isLetter(c) || isDigit(c) || c == '_';
}

std::string lowered(std::string_view word)
{
    std::string result(word);
    for (char &c : result)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return result;
}

class LineStyler {
public:
    LineStyler(std::string_view line, unsigned char *styles) : line_(line), styles_(styles) { }

    void run()
    {
        while (i_ < line_.size())
            step();
    }

private:
    unsigned char at(size_t i) const { return i < line_.size() ? static_cast<unsigned char>(line_[i]) : 0; }

    void setTo(size_t end, Style style)
    {
        std::memset(styles_ + i_, style, end - i_);
        i_ = end;
    }

    void step()
    {
        const unsigned char c = at(i_);
        if (c == '\'') {
            setTo(line_.size(), Comment);
        } else if (c == '"') {
            string();
        } else if (isDigit(c) || (c == '.' && isDigit(at(i_ + 1)))) {
            decimal();
        } else if (c == '&' && (at(i_ + 1) == 'h' || at(i_ + 1) == 'H' || at(i_ + 1) == 'o' || at(i_ + 1) == 'O')) {
            radix();
        } else if (isLetter(c)) {
            word();
        } else if (c == '[') {
            const size_t close = line_.find(']', i_ + 1);
            setTo(close == std::string_view::npos ? line_.size() : close + 1, Default);
        } else if (c == '#' && line_.find('#', i_ + 1) != std::string_view::npos) {
            setTo(line_.find('#', i_ + 1) + 1, Number); // a date literal
        } else if (c != 0 && std::strchr("+-*/\\^&=<>(),.:;_", c)) {
            setTo(i_ + 1, Symbols);
        } else {
            setTo(i_ + 1, Default);
        }
    }

    // Up to the closing quote; a doubled quote is a quote inside.
    void string()
    {
        size_t end = i_ + 1;
        for (;;) {
            end = line_.find('"', end);
            if (end == std::string_view::npos) {
                setTo(line_.size(), String);
                return;
            }
            if (at(end + 1) != '"')
                break;
            end += 2;
        }
        setTo(end + 1, String);
    }

    void decimal()
    {
        size_t end = i_;
        while (isDigit(at(end)) || at(end) == '.')
            ++end;
        if ((at(end) == 'e' || at(end) == 'E')
            && (isDigit(at(end + 1)) || ((at(end + 1) == '+' || at(end + 1) == '-') && isDigit(at(end + 2))))) {
            end += 2;
            while (isDigit(at(end)))
                ++end;
        }
        setTo(end, Number);
    }

    // &H1F, &O17, with an optional "&" that makes it a Long.
    void radix()
    {
        size_t end = i_ + 2;
        while (isHexDigit(at(end)))
            ++end;
        if (at(end) == '&')
            ++end;
        setTo(end, Number);
    }

    void word()
    {
        size_t end = i_;
        while (isWordCharacter(at(end)))
            ++end;
        const std::string name = lowered(line_.substr(i_, end - i_));
        if (name == "rem")
            setTo(line_.size(), Comment);
        else
            setTo(end, isReservedWord(name) ? ReservedWord : Default);
    }

    std::string_view line_;
    unsigned char *styles_;
    size_t i_ = 0;
};

} // namespace

bool isReservedWord(std::string_view word)
{
    static const std::unordered_set<std::string_view> words(std::begin(reservedWords), std::end(reservedWords));
    return words.contains(lowered(word));
}

void styleLine(std::string_view line, unsigned char *styles)
{
    LineStyler(line, styles).run();
}

} // namespace VBScriptHighlightRules
