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

namespace LogTokens {

// The sets of bytes a token stops at (while its parentheses and braces are
// balanced; a line end in the set stops it at any depth). Every set but the
// header skip's holds the line ends.
enum StopSet { SName, SEol, SLine, SWord, SWord2, SOver, SUnder, SOpenParen };

// For each stop set its bytes and where, in the Width bytes from a place,
// the bytes are that a token of it cannot simply copy: a stop byte, a byte
// that changes the depth, a line end, or a blank after a blank where blanks
// do not stop the token. Words are short, so their window is too.
template <StopSet S>
struct Stops;
template <>
struct Stops<SName>
{
    static constexpr std::string_view bytes = "\n\r )";
    static constexpr int Width = 32;
    static quint64 mask(const char *p, char before)
    {
        return ByteSearch::mask<Width, false, '\n', '\r', ' ', '(', ')', '{', '}'>(p, before);
    }
};
template <>
struct Stops<SEol>
{
    static constexpr std::string_view bytes = "\n\r";
    static constexpr int Width = 64;
    static quint64 mask(const char *p, char before)
    {
        return ByteSearch::mask<Width, true, '\n', '\r', '(', ')', '{', '}'>(p, before);
    }
};
template <>
struct Stops<SLine>
{
    static constexpr std::string_view bytes = "\n\r !()OUW";
    static constexpr int Width = 64;
    static quint64 mask(const char *p, char before)
    {
        return ByteSearch::mask<Width, false, '\n', '\r', ' ', '(', ')', '{', '}', '!', 'O', 'U', 'W'>(p, before);
    }
};
template <>
struct Stops<SWord>
{
    static constexpr std::string_view bytes = "\n\r !()OU";
    static constexpr int Width = 16;
    static quint64 mask(const char *p, char before)
    {
        return ByteSearch::mask<Width, false, '\n', '\r', ' ', '(', ')', '{', '}', '!', 'O', 'U'>(p, before);
    }
};
template <>
struct Stops<SWord2>
{
    static constexpr std::string_view bytes = "\n\r !():OU";
    static constexpr int Width = 16;
    static quint64 mask(const char *p, char before)
    {
        return ByteSearch::mask<Width, false, '\n', '\r', ' ', '(', ')', '{', '}', '!', ':', 'O', 'U'>(p, before);
    }
};
template <>
struct Stops<SOver>
{
    static constexpr std::string_view bytes = "\n\r !()UW";
    static constexpr int Width = 16;
    static quint64 mask(const char *p, char before)
    {
        return ByteSearch::mask<Width, false, '\n', '\r', ' ', '(', ')', '{', '}', '!', 'U', 'W'>(p, before);
    }
};
template <>
struct Stops<SUnder>
{
    static constexpr std::string_view bytes = "\n\r !()OW";
    static constexpr int Width = 16;
    static quint64 mask(const char *p, char before)
    {
        return ByteSearch::mask<Width, false, '\n', '\r', ' ', '(', ')', '{', '}', '!', 'O', 'W'>(p, before);
    }
};
template <>
struct Stops<SOpenParen>
{
    static constexpr std::string_view bytes = "(";
    static constexpr int Width = 64;
    static quint64 mask(const char *p, char before)
    {
        return ByteSearch::mask<Width, true, '\n', '\r', '(', ')', '{', '}'>(p, before);
    }
};

template <StopSet S>
constexpr auto stopTable = [] {
    std::array<bool, 256> table {};
    for (const char c : Stops<S>::bytes)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

constexpr qsizetype MaxTextBytes = LogScanner::MaxTextBytes;

// A text of at most MaxTextBytes bytes; what goes beyond is dropped. The
// room is taken once; only the pages a text reaches are ever touched, so
// small logs need little memory.
class TextBuffer
{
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
