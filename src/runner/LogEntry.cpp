#include "runner/LogEntry.h"

#include "runner/ByteSearch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

constexpr QLatin1StringView captions[] = {
    QLatin1StringView("Ref. Errors"),
    QLatin1StringView("Missing Files"),
    QLatin1StringView("Float Warnings"),
    QLatin1StringView("Overfull \\hboxes"),
    QLatin1StringView("Underfull \\hboxes"),
    QLatin1StringView("Font Warnings"),
    QLatin1StringView("Font Infos"),
    QLatin1StringView("Font Errors"),
    QLatin1StringView("General Warnings"),
    QLatin1StringView("General Errors"),
};

bool startsWith(const char *p, const char *end, std::string_view word)
{
    return size_t(end - p) >= word.size() && std::memcmp(p, word.data(), word.size()) == 0;
}

// "WARNING" with ASCII letters in any case: upper-casing is ASCII only, so
// no other letter can turn into it.
bool startsWithWarningAnyCase(const char *p, const char *end)
{
    static constexpr std::string_view word = "WARNING";
    if (size_t(end - p) < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if ((p[i] & ~0x20) != word[i])
            return false;
    return true;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// As documents are read: UTF-8 when the bytes are valid UTF-8, else
// Latin-1, so a log of an 8-bit document keeps its characters.
QString decoded(QByteArrayView bytes)
{
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

} // namespace

// One pass over the text: at each byte where a word of the tests can
// start, the tests of that word; the category is the first test in order
// that held anywhere.
LogCategory LogCategoryOf(QByteArrayView text)
{
    auto found = LogCategory::GeneralErrors;
    const auto note = [&found](LogCategory c) { found = std::min(found, c); };
    const char *const end = text.data() + text.size();
    ByteSearch::forEach<'R', 'C', 'f', 'O', 'U', 'F', 'M', 'W', 'w'>(text.data(), end, [&](const char *p) {
        switch (*p) {
        case 'R':
            if (startsWith(p, end, "Reference"))
                note(LogCategory::RefErrors);
            break;
        case 'C':
            if (startsWith(p, end, "Citation"))
                note(LogCategory::RefErrors);
            break;
        case 'f':
            if (startsWith(p, end, "file"))
                note(LogCategory::MissingFiles);
            else if (startsWith(p, end, "float"))
                note(LogCategory::FloatWarnings);
            break;
        case 'O':
            if (startsWith(p, end, "Overfull"))
                note(LogCategory::OverfullBoxes);
            break;
        case 'U':
            if (startsWith(p, end, "Underfull"))
                note(LogCategory::UnderfullBoxes);
            break;
        case 'F':
            if (startsWith(p, end, "Font Warning"))
                note(LogCategory::FontWarnings);
            else if (startsWith(p, end, "Font Info"))
                note(LogCategory::FontInfos);
            break;
        case 'M':
            if (startsWith(p, end, "Missing character"))
                note(LogCategory::FontErrors);
            break;
        default: // 'W' or 'w'
            if (startsWithWarningAnyCase(p, end))
                note(LogCategory::GeneralWarnings);
        }
        return found != LogCategory::RefErrors;
    });
    return found;
}

QLatin1StringView LogCategoryCaption(LogCategory category)
{
    return captions[int(category)];
}

bool IsErrorCategory(LogCategory category)
{
    return category == LogCategory::RefErrors || category == LogCategory::FontErrors
        || category == LogCategory::GeneralErrors;
}

QByteArrayView LogLineNumberOf(QByteArrayView text)
{
    qsizetype end = text.size();
    while (end > 0 && !isDigit(text[end - 1]))
        --end;
    qsizetype begin = end;
    while (begin > 0 && isDigit(text[begin - 1]))
        --begin;
    if (begin == end)
        return {};
    // Messages name their line near the end, so the search goes backwards,
    // a word of four bytes at a time.
    quint32 line;
    std::memcpy(&line, "line", 4);
    for (const char *p = text.data() + text.size() - 4; p >= text.data(); --p) {
        quint32 word;
        std::memcpy(&word, p, 4);
        if (word == line)
            return text.sliced(begin, end - begin);
    }
    return {};
}

LogEntry LogEntryView::toEntry() const
{
    // The captions are made once and shared by every entry that carries one.
    static const auto shared = [] {
        std::array<QString, std::size(captions)> strings;
        for (size_t i = 0; i < strings.size(); ++i)
            strings[i] = QString(captions[i]);
        return strings;
    }();
    return LogEntry { decoded(file), decoded(text), decoded(lineText), shared[size_t(category)], decoded(path) };
}
