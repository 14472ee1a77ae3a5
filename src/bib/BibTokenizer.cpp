#include "bib/BibTokenizer.h"

#include <QIODevice>

#include <array>
#include <cstring>

namespace {

// Stop sets: a read ends before one of its characters met at bracket depth
// 0 or below.
enum : unsigned char {
    StopType = 1, // entry type after '@'
    StopOpening = 2, // skipping to the entry's opening bracket
    StopName = 4, // field name or cite key
    StopBare = 8, // bare word or number
    StopQuote = 16, // value in double quotes
    StopParen = 32, // value in parentheses
    StopBrace = 64, // value in braces
    Special = 128, // brackets, line breaks and blanks need a closer look
};

struct Tables {
    std::array<unsigned char, 256> flags {};
    std::array<bool, 256> nameStart {};
    std::array<bool, 256> valueStart {};

    Tables()
    {
        auto stop = [this](const char *chars, unsigned char bit) {
            for (const char *c = chars; *c; ++c)
                flags[static_cast<unsigned char>(*c)] |= bit;
        };
        stop(" ({", StopType);
        stop("({", StopOpening);
        stop(" ),=}", StopName);
        stop(" ),}", StopBare);
        stop("\"", StopQuote);
        stop(")", StopParen);
        stop("}", StopBrace);
        stop("(){}\r\n ", Special);

        for (const char *c = "\"(),{}"; *c; ++c)
            nameStart[static_cast<unsigned char>(*c)] = true;
        for (int c = '0'; c <= '9'; ++c)
            nameStart[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c)
            nameStart[c] = nameStart[c + 32] = true;
        valueStart = nameStart;
        valueStart['#'] = true;
    }
};

const Tables tables;

bool isLetterOrDigit(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Bytes at the end of buf that begin a UTF-8 sequence the buffer does not
// complete; they wait for the next chunk.
qsizetype incompleteTail(const char *buf, qsizetype size)
{
    for (qsizetype k = 1; k <= 3 && k <= size; ++k) {
        const auto b = static_cast<unsigned char>(buf[size - k]);
        if (b < 0x80)
            return 0;
        if (b >= 0xC0) {
            const qsizetype need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3
                                                             : 2;
            return need > k ? k : 0;
        }
    }
    return 0;
}

TToken endToken()
{
    return TToken {};
}

} // namespace

TBibTokenizer::TBibTokenizer(QIODevice *device, TBibEncoding encoding, qsizetype chunkSize)
    : device_(device), encoding_(encoding), buffer_(size_t(qMax<qsizetype>(chunkSize, 1) + 4))
{
    chunkBegin_ = pos_ = end_ = buffer_.data();
}

TBibTokenizer::TBibTokenizer(QByteArrayView bytes, TBibEncoding encoding) : encoding_(encoding)
{
    chunkBegin_ = pos_ = bytes.data();
    end_ = pos_ + bytes.size();
}

void TBibTokenizer::setProgress(qint64 total, std::function<void(int)> progress)
{
    progressTotal_ = total;
    progress_ = std::move(progress);
    nextProgress_ = 0;
}

void TBibTokenizer::reportProgress()
{
    if (!progress_ || offset() < nextProgress_)
        return;
    const qint64 done = offset();
    progress_(progressTotal_ > 0 ? int(qMin<qint64>(100, done * 100 / progressTotal_)) : 100);
    nextProgress_ = (done / 300 + 1) * 300;
}

bool TBibTokenizer::fill()
{
    if (!device_)
        return false;
    char *buf = buffer_.data();
    const qsizetype chunk = qsizetype(buffer_.size()) - 4;
    chunkOffset_ += end_ - chunkBegin_;
    std::memmove(buf, end_, size_t(carry_));
    qsizetype size = carry_;
    for (;;) {
        const qint64 got = device_->read(buf + size, chunk);
        if (got <= 0) {
            // At the end every byte left counts, complete or not.
            carry_ = 0;
            break;
        }
        size += qsizetype(got);
        carry_ = encoding_ == TBibEncoding::Utf8 ? incompleteTail(buf, size) : 0;
        if (size > carry_)
            break;
    }
    chunkBegin_ = pos_ = buf;
    end_ = buf + size - carry_;
    return pos_ != end_;
}

bool TBibTokenizer::atEnd()
{
    return pos_ == end_ && !fill();
}

void TBibTokenizer::appendText(QString *out, const char *from, const char *to) const
{
    if (!out || from == to)
        return;
    if (encoding_ == TBibEncoding::Latin1)
        out->append(QLatin1StringView(from, to - from));
    else if (out->isEmpty())
        *out = QString::fromUtf8(from, to - from);
    else
        out->append(QString::fromUtf8(from, to - from));
}

void TBibTokenizer::readUntil(unsigned char stopBit, QString *out, bool breakIsBlank)
{
    const auto &flags = tables.flags;
    const unsigned char mask = stopBit | Special;
    int depth = 0;
    unsigned char prev = 0; // the character before, even a dropped one; 0 at the start
    // In a delimited value a line break between two words would join them;
    // there it reads as one blank.
    bool breakPending = false;
    const char *segment = pos_;
    for (;;) {
        if (!breakPending) {
            const char *p = pos_;
            while (p != end_ && !(flags[static_cast<unsigned char>(*p)] & mask))
                ++p;
            if (p != pos_) {
                prev = static_cast<unsigned char>(p[-1]);
                pos_ = p;
            }
        }
        if (pos_ == end_) {
            appendText(out, segment, pos_);
            if (!fill())
                return;
            segment = pos_;
            continue;
        }
        const auto c = static_cast<unsigned char>(*pos_);
        if ((flags[c] & stopBit) && depth <= 0)
            break;
        // Inside a value in braces or double quotes only braces nest, as
        // BibTeX reads it; inside one in parentheses only parentheses. A
        // lone "(" in a braced value must not run it on to the file's end.
        const bool braces = stopBit != StopParen;
        const bool parens = stopBit != StopBrace && stopBit != StopQuote;
        if ((c == '{' && braces) || (c == '(' && parens))
            ++depth;
        else if ((c == '}' && braces) || (c == ')' && parens))
            --depth;
        if (c == '\r' || c == '\n') {
            appendText(out, segment, pos_);
            if (breakIsBlank && prev != 0 && prev != ' ' && prev != '\r' && prev != '\n')
                breakPending = true;
            prev = c;
            segment = ++pos_;
            continue;
        }
        if (c == ' ' && prev == ' ') {
            appendText(out, segment, pos_);
            segment = ++pos_;
            continue;
        }
        if (breakPending) {
            breakPending = false;
            if (c != ' ' && out) {
                appendText(out, segment, pos_);
                segment = pos_;
                out->append(u' ');
            }
        }
        prev = c;
        ++pos_;
    }
    appendText(out, segment, pos_);
}

TToken TBibTokenizer::Next()
{
    reportProgress();
    TToken token;
    switch (state_) {
    case BetweenEntries: {
        for (;;) {
            if (atEnd())
                return endToken();
            if (const void *at = std::memchr(pos_, '@', size_t(end_ - pos_))) {
                pos_ = static_cast<const char *>(at);
                break;
            }
            pos_ = end_;
        }
        token.At = offset();
        ++pos_;
        token.Kind = TToken::EntryType;
        readUntil(StopType, &token.Text);
        readUntil(StopOpening, nullptr);
        if (!atEnd())
            ++pos_;
        state_ = ExpectName;
        return token;
    }
    case ExpectName: {
        for (;;) {
            if (atEnd())
                return endToken();
            if (tables.nameStart[static_cast<unsigned char>(*pos_)])
                break;
            ++pos_;
        }
        token.Kind = TToken::Name;
        const char c = *pos_;
        if (c == ')' || c == '}') {
            ++pos_;
            state_ = BetweenEntries;
            return token;
        }
        readUntil(StopName, &token.Text);
        state_ = ExpectValue;
        return token;
    }
    case ExpectValue:
        break;
    }

    for (;;) {
        if (atEnd())
            return endToken();
        if (tables.valueStart[static_cast<unsigned char>(*pos_)])
            break;
        ++pos_;
    }
    const auto c = static_cast<unsigned char>(*pos_);
    switch (c) {
    case '#':
        ++pos_;
        token.Kind = TToken::ValuePart;
        token.Text = QStringLiteral(" # ");
        return token;
    case ')':
    case '}':
        ++pos_;
        token.Kind = TToken::Name;
        state_ = BetweenEntries;
        return token;
    case ',':
        ++pos_;
        token.Kind = TToken::Name;
        state_ = ExpectName;
        return token;
    default:
        break;
    }
    token.Kind = TToken::ValuePart;
    if (isLetterOrDigit(c)) {
        readUntil(StopBare, &token.Text);
        return token;
    }
    // A delimited part: '"', '(' or '{'. Braces inside a quoted value count,
    // so a double quote within braces does not end it.
    ++pos_;
    token.Delimiter = char(c);
    readUntil(c == '"' ? StopQuote : c == '(' ? StopParen
                                              : StopBrace,
        &token.Text, true);
    if (!atEnd())
        ++pos_;
    return token;
}
