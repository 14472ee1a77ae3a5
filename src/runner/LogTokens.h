#pragma once

// The pieces the log scanner reads its tokens with: the stop sets and the
// buffer a token is collected in. Only LogScanner.cpp uses them.

#include "runner/ByteSearch.h"
#include "runner/LogScanner.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace LogTokens {

// The sets of bytes a token stops at (while its parentheses and braces are
// balanced; a line end in the set stops it at any depth). Every set but the
// header skip's holds the line ends.
enum StopSet {
    SName,
    SEol,
    SLine,
    SWord,
    SWord2,
    SOver,
    SUnder,
    SOpenParen
};

// For each stop set its bytes, and the width of the window searched at a
// time. Words are short, so their window is too.
template <StopSet S>
struct Stops;
template <>
struct Stops<SName> {
    static constexpr std::string_view bytes = "\n\r )";
    static constexpr int Width = 32;
};
template <>
struct Stops<SEol> {
    static constexpr std::string_view bytes = "\n\r";
    static constexpr int Width = 64;
};
template <>
struct Stops<SLine> {
    static constexpr std::string_view bytes = "\n\r !()OUW";
    static constexpr int Width = 64;
};
template <>
struct Stops<SWord> {
    static constexpr std::string_view bytes = "\n\r !()OU";
    static constexpr int Width = 16;
};
template <>
struct Stops<SWord2> {
    static constexpr std::string_view bytes = "\n\r !():OU";
    static constexpr int Width = 16;
};
template <>
struct Stops<SOver> {
    static constexpr std::string_view bytes = "\n\r !()UW";
    static constexpr int Width = 16;
};
template <>
struct Stops<SUnder> {
    static constexpr std::string_view bytes = "\n\r !()OW";
    static constexpr int Width = 16;
};
template <>
struct Stops<SOpenParen> {
    static constexpr std::string_view bytes = "(";
    static constexpr int Width = 64;
};

template <StopSet S>
constexpr auto stopTable = ByteSearch::table<Stops<S>::bytes>;

// The bytes that a token cannot simply copy: its stop bytes, the bytes
// that change the depth, and the line ends.
inline constexpr std::string_view DepthAndLineEnds = "\n\r(){}";
template <StopSet S>
constexpr auto specialBytes = [] {
    constexpr auto collected = [] {
        std::array<char, DepthAndLineEnds.size() + Stops<S>::bytes.size()> all {};
        std::size_t n = 0;
        for (const std::string_view part : { DepthAndLineEnds, Stops<S>::bytes })
            for (const char c : part)
                if (std::find(all.begin(), all.begin() + n, c) == all.begin() + n)
                    all[n++] = c;
        return std::pair { all, n };
    }();
    std::array<char, collected.second> set {};
    std::copy_n(collected.first.begin(), collected.second, set.begin());
    return set;
}();

// Where, in the Width bytes from p, the bytes are that a token of the set
// cannot simply copy, and a blank after a blank where blanks do not stop it.
template <StopSet S>
quint64 specialMask(const char *p, char before)
{
    constexpr bool blankPairs = Stops<S>::bytes.find(' ') == std::string_view::npos;
    return ByteSearch::maskOf<Stops<S>::Width, blankPairs, specialBytes<S>>(p, before);
}

constexpr qsizetype MaxTextBytes = LogScanner::MaxTextBytes;

// A text of at most MaxTextBytes bytes; what goes beyond is dropped. The
// room is taken once; only the pages a text reaches are ever touched, so
// small logs need little memory.
class TextBuffer {
public:
    TextBuffer()
        : data_(new char[MaxTextBytes])
    {
    }
    void clear() { size_ = 0; }
    void append(char c)
    {
        if (size_ < MaxTextBytes)
            data_[size_++] = c;
    }
    void append(const char *from, qsizetype n)
    {
        n = std::min(n, MaxTextBytes - size_);
        std::memcpy(data_.get() + size_, from, size_t(n));
        size_ += n;
    }
    void append(const TextBuffer &other) { append(other.data_.get(), other.size_); }
    std::string_view view() const { return std::string_view(data_.get(), size_t(size_)); }

private:
    std::unique_ptr<char[]> data_;
    qsizetype size_ = 0;
};

} // namespace LogTokens
