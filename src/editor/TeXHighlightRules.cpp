#include "editor/TeXHighlightRules.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace TeXHighlightRules {

namespace {

// What a line starts in: the low bits say the mode, the bits above it which
// environment (an index into `environments`) is open.
enum Mode {
    TextMode,
    DollarMath, // $ ... $
    DoubleDollarMath, // $$ ... $$
    ParenMath, // \( ... \)
    BracketMath, // \[ ... \]
    EnvironmentMath, // \begin{equation} ... \end{equation}
    Verbatim, // \begin{verbatim} ... \end{verbatim}, taken as it stands
};
constexpr int modeBits = 4;
constexpr int modeMask = (1 << modeBits) - 1;

struct Environment {
    std::string_view name;
    Mode mode;
};

// The environments whose body is math, and those whose body is not TeX at
// all (a "%" or "$" there is text like any other).
constexpr Environment environments[] = {
    { "equation", EnvironmentMath },
    { "equation*", EnvironmentMath },
    { "align", EnvironmentMath },
    { "align*", EnvironmentMath },
    { "gather", EnvironmentMath },
    { "gather*", EnvironmentMath },
    { "multline", EnvironmentMath },
    { "multline*", EnvironmentMath },
    { "eqnarray", EnvironmentMath },
    { "eqnarray*", EnvironmentMath },
    { "displaymath", EnvironmentMath },
    { "math", EnvironmentMath },
    { "flalign", EnvironmentMath },
    { "flalign*", EnvironmentMath },
    { "alignat", EnvironmentMath },
    { "alignat*", EnvironmentMath },
    { "verbatim", Verbatim },
    { "verbatim*", Verbatim },
    { "Verbatim", Verbatim },
    { "lstlisting", Verbatim },
    { "minted", Verbatim },
    { "comment", Verbatim },
};
constexpr int environmentCount = int(std::size(environments));

int makeState(Mode mode, int environment = 0)
{
    return mode | (environment << modeBits);
}

Mode modeOf(int state)
{
    const int mode = state & modeMask;
    return mode <= Verbatim ? Mode(mode) : TextMode;
}

int environmentOf(int state)
{
    const int index = state >> modeBits;
    return index >= 0 && index < environmentCount ? index : -1;
}

int findEnvironment(std::string_view name)
{
    for (int i = 0; i < environmentCount; ++i)
        if (environments[i].name == name)
            return i;
    return -1;
}

bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The bytes of the UTF-8 character that starts at i (1 for a stray byte).
size_t characterLength(std::string_view line, size_t i)
{
    size_t length = 1;
    while (i + length < line.size() && (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// Bytes that may start something other than plain text, outside math and
// inside it.
struct SpecialBytes {
    std::array<bool, 256> text {};
    std::array<bool, 256> math {};
    constexpr SpecialBytes()
    {
        for (unsigned char c : std::string_view("\\%${}[]()"))
            text[c] = true;
        for (unsigned char c : std::string_view("\\%$"))
            math[c] = true;
    }
};
constexpr SpecialBytes special;

// The environment argument after "\begin" or "\end" ending at `after`:
// blanks, then "{name}" on the same line. Returns the name and sets `open`
// and `close` to the braces' offsets, or an empty view when there is none.
std::string_view environmentArgument(std::string_view line, size_t after, size_t &open, size_t &close)
{
    size_t i = after;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    if (i >= line.size() || line[i] != '{')
        return {};
    const size_t end = line.find('}', i + 1);
    if (end == std::string_view::npos)
        return {};
    open = i;
    close = end;
    return line.substr(i + 1, end - i - 1);
}

bool isBlank(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

class LineStyler {
public:
    LineStyler(std::string_view line, int state, unsigned char *styles)
        : line_(line), styles_(styles), mode_(modeOf(state)), environment_(environmentOf(state))
    {
        if ((mode_ == EnvironmentMath || mode_ == Verbatim) && environment_ < 0)
            mode_ = TextMode;
    }

    int run()
    {
        // A paragraph cannot go on inside math: an empty line ends it, so a
        // "$" left open colours one paragraph, not the rest of the document.
        if (mode_ != TextMode && mode_ != Verbatim && isBlank(line_)) {
            mode_ = TextMode;
            environment_ = 0;
        }
        while (i_ < line_.size()) {
            switch (mode_) {
            case TextMode:
                textStep();
                break;
            case Verbatim:
                verbatimStep();
                break;
            default:
                mathStep();
                break;
            }
        }
        return mode_ == TextMode ? startState : makeState(mode_, std::max(environment_, 0));
    }

private:
    void set(size_t length, Style style)
    {
        std::memset(styles_ + i_, style, length);
        i_ += length;
    }

    void enter(Mode mode, size_t length)
    {
        set(length, Math);
        mode_ = mode;
    }

    void textStep()
    {
        const auto c = static_cast<unsigned char>(line_[i_]);
        switch (c) {
        case '%':
            set(line_.size() - i_, Comment);
            return;
        case '\\':
            textCommand();
            return;
        case '$':
            if (i_ + 1 < line_.size() && line_[i_ + 1] == '$')
                enter(DoubleDollarMath, 2);
            else
                enter(DollarMath, 1);
            return;
        case '{':
        case '}':
            set(1, Brace);
            return;
        case '[':
        case ']':
            set(1, Bracket);
            return;
        case '(':
        case ')':
            set(1, Paranthesis);
            return;
        default:
            break;
        }
        size_t end = i_ + 1;
        while (end < line_.size() && !special.text[static_cast<unsigned char>(line_[end])])
            ++end;
        set(end - i_, Text);
    }

    size_t wordEnd(size_t from) const
    {
        size_t end = from;
        while (end < line_.size() && isLetter(static_cast<unsigned char>(line_[end])))
            ++end;
        return end;
    }

    void textCommand()
    {
        if (i_ + 1 >= line_.size()) {
            set(1, TeXCommand);
            return;
        }
        const char next = line_[i_ + 1];
        if (!isLetter(static_cast<unsigned char>(next))) {
            // A control symbol: "\%", "\\", "\{" are commands, never a
            // comment, a line break or a brace.
            if (next == '(')
                enter(ParenMath, 2);
            else if (next == '[')
                enter(BracketMath, 2);
            else
                set(1 + characterLength(line_, i_ + 1), TeXCommand);
            return;
        }
        const size_t end = wordEnd(i_ + 1);
        const std::string_view command = line_.substr(i_, end - i_);
        set(end - i_, isKeyword(command) ? TeXCommand : UserCommand);
        if (command == "\\verb")
            verbArgument();
        else if (command == "\\begin")
            beginArgument();
    }

    // "\verb|...|": any delimiter, also after "\verb*"; what it encloses is
    // taken as it stands, up to the delimiter or the end of the line.
    void verbArgument()
    {
        size_t start = i_;
        if (start < line_.size() && line_[start] == '*')
            ++start;
        if (start >= line_.size())
            return;
        const size_t close = line_.find(line_[start], start + 1);
        const size_t end = close == std::string_view::npos ? line_.size() : close + 1;
        set(end - i_, Text);
    }

    void beginArgument()
    {
        size_t open = 0;
        size_t close = 0;
        const std::string_view name = environmentArgument(line_, i_, open, close);
        const int environment = name.empty() ? -1 : findEnvironment(name);
        if (environment < 0)
            return; // an ordinary environment: its braces are styled as they come
        set(open - i_, Text);
        set(1, Brace);
        set(name.size(), Text);
        set(1, Brace);
        mode_ = environments[environment].mode;
        environment_ = environment;
    }

    void verbatimStep()
    {
        const std::string_view name = environments[environment_].name;
        size_t at = i_;
        for (;;) {
            at = line_.find("\\end{", at);
            if (at == std::string_view::npos) {
                set(line_.size() - i_, Text);
                return;
            }
            const size_t nameAt = at + 5;
            if (line_.substr(nameAt, name.size()) == name && nameAt + name.size() < line_.size()
                && line_[nameAt + name.size()] == '}')
                break;
            at = nameAt;
        }
        set(at - i_, Text);
        mode_ = TextMode; // "\end{...}" itself is styled as TeX
    }

    void mathStep()
    {
        const auto c = static_cast<unsigned char>(line_[i_]);
        if (c == '%') {
            set(line_.size() - i_, Comment);
            return;
        }
        if (c == '$') {
            if (mode_ == DollarMath) {
                set(1, Math);
                mode_ = TextMode;
            } else if (mode_ == DoubleDollarMath && i_ + 1 < line_.size() && line_[i_ + 1] == '$') {
                set(2, Math);
                mode_ = TextMode;
            } else {
                set(1, Math);
            }
            return;
        }
        if (c == '\\') {
            mathCommand();
            return;
        }
        size_t end = i_ + 1;
        while (end < line_.size() && !special.math[static_cast<unsigned char>(line_[end])])
            ++end;
        set(end - i_, Math);
    }

    // Commands inside math keep the math colour, so a formula reads as one
    // piece; only its end leaves math.
    void mathCommand()
    {
        if (i_ + 1 >= line_.size()) {
            set(1, Math);
            return;
        }
        const char next = line_[i_ + 1];
        if (!isLetter(static_cast<unsigned char>(next))) {
            const bool closes = (mode_ == ParenMath && next == ')') || (mode_ == BracketMath && next == ']');
            set(1 + characterLength(line_, i_ + 1), Math);
            if (closes)
                mode_ = TextMode;
            return;
        }
        const size_t end = wordEnd(i_ + 1);
        if (mode_ == EnvironmentMath && line_.substr(i_, end - i_) == "\\end") {
            size_t open = 0;
            size_t close = 0;
            if (environmentArgument(line_, end, open, close) == environments[environment_].name) {
                mode_ = TextMode; // "\end{...}" itself is styled as TeX
                return;
            }
        }
        set(end - i_, Math);
    }

    std::string_view line_;
    unsigned char *styles_;
    size_t i_ = 0;
    Mode mode_;
    int environment_;
};

struct KeywordSet {
    std::unordered_set<std::string_view> names;
    KeywordSet()
    {
        const auto all = keywords();
        names.reserve(all.size() * 2);
        names.insert(all.begin(), all.end());
    }
};

} // namespace

bool isKeyword(std::string_view command)
{
    static const KeywordSet set;
    return set.names.contains(command);
}

int styleLine(std::string_view line, int state, unsigned char *styles)
{
    return LineStyler(line, state, styles).run();
}

Style lineBreakStyle(int state)
{
    const Mode mode = modeOf(state);
    return mode == TextMode || mode == Verbatim ? Text : Math;
}

} // namespace TeXHighlightRules
