#include "runner/LogScanner.h"

#include "runner/BlgScanner.h"
#include "runner/ByteSearch.h"
#include "runner/LogFileStack.h"
#include "runner/LogReader.h"
#include "runner/LogTokens.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDevice>

#include <bit>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using namespace LogTokens;

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// The bytes a row of the scan starts at, besides the parentheses: "!" and
// the "." of "l." (each only at a line start) and the capitals of the words
// and phrases it looks for. Inside an error's block the line ends are
// looked at too. The searches and the tables below are made from this one
// list.
constexpr std::string_view ErrorBlockStops = "\n\r!.LMNOUW";
constexpr std::string_view RowStarts = ErrorBlockStops.substr(2);
constexpr std::string_view WordStarts = ErrorBlockStops.substr(4);
constexpr auto &isWordStart = ByteSearch::table<WordStarts>;
constexpr auto &isRowStart = ByteSearch::table<RowStarts>;

// The first byte in [p, end) that the main loop acts on: a parenthesis or
// one of the capitals that start the words it looks for, a "!" at the
// start of a line and the "." of an "l." at the start of a line. The main
// loop would skip any other "!" or "." as plain text, so they are passed
// over here; about half the stops in a typical log were such dots.
// before2 and before1 are the two bytes read just before p.
const char *findAction(const char *p, const char *end, char before2, char before1)
{
#if defined(__SSE2__)
    // Which of the two bytes before the block are line ends (bits 0 and 1)
    // and whether the last one is an "l".
    unsigned lineEndsBefore = unsigned(isLineEnd(before2)) | unsigned(isLineEnd(before1)) << 1;
    unsigned ellBefore = unsigned(before1 == 'l');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const auto is = [](__m128i x, int c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(char(c))); };
        const auto bits = [](__m128i x) { return unsigned(_mm_movemask_epi8(x)); };
        // "(" and ")", "L" to "O", "U" and "W", each pair or four told by
        // the bits they share.
        static_assert(WordStarts == "LMNOUW", "the bit tests below find exactly these capitals");
        const unsigned always = bits(_mm_or_si128(
            _mm_or_si128(is(_mm_or_si128(v, _mm_set1_epi8(1)), ')'), is(_mm_and_si128(v, _mm_set1_epi8(char(0xfc))), 'L')),
            is(_mm_and_si128(v, _mm_set1_epi8(char(0xfd))), 'U')));
        const unsigned lineEnds = bits(_mm_or_si128(is(v, '\n'), is(v, '\r')));
        const unsigned ells = bits(is(v, 'l'));
        const unsigned bangs = bits(is(v, '!')) & (lineEnds << 1 | lineEndsBefore >> 1);
        const unsigned dots = bits(is(v, '.')) & (ells << 1 | ellBefore) & (lineEnds << 2 | lineEndsBefore);
        if (const unsigned hits = (always | bangs | dots) & 0xffff; hits != 0)
            return p + std::countr_zero(hits);
        lineEndsBefore = lineEnds >> 14;
        ellBefore = ells >> 15;
        before2 = p[14];
        before1 = p[15];
        p += 16;
    }
#endif
    for (; p != end; ++p) {
        const char c = *p;
        if (c == '(' || c == ')' || isWordStart[static_cast<unsigned char>(c)])
            return p;
        if (c == '!' && isLineEnd(before1))
            return p;
        if (c == '.' && before1 == 'l' && isLineEnd(before2))
            return p;
        before2 = before1;
        before1 = c;
    }
    return end;
}

// Inside an error's block: the first byte in [p, end) that may matter
// there, a line end or a byte that starts a row other than the
// parentheses. The reader's slack makes whole windows readable.
const char *findInErrorBlock(const char *p, const char *end)
{
    static_assert(LogReader::Slack >= 32);
    for (; p < end; p += 32) {
        if (const quint64 hits = ByteSearch::maskOf<32, false, ErrorBlockStops>(p, 0))
            return std::min(p + std::countr_zero(hits), end);
    }
    return end;
}

// Whether text upper-cased (ASCII) equals word.
bool isWord(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c) != word[i])
            return false;
    }
    return true;
}

QByteArrayView bytes(std::string_view s)
{
    return QByteArrayView(s.data(), qsizetype(s.size()));
}

} // namespace

// One scan: the three bytes it looks at (the lookahead at *p_, the current
// and the previous one), the file stack and the message that the rows of
// the scan share.
class LogScanPass {
public:
    LogScanPass(QIODevice &device, LogReader::Mode mode, const LogScanner::FindingSink &sink)
        : reader_(device, mode), sink_(sink)
    {
    }

    bool run();

private:
    // The lookahead byte, or -1 at the end of the log.
    int lookahead()
    {
        if (p_ == end_ && !refill())
            return -1;
        return static_cast<unsigned char>(*p_);
    }
    bool refill()
    {
        const QByteArrayView piece = reader_.next();
        p_ = piece.data();
        end_ = p_ + piece.size();
        return p_ != end_;
    }
    void consume() // only after lookahead() gave a byte
    {
        prev_ = cur_;
        cur_ = *p_++;
    }
    void consumeInto(TextBuffer &out)
    {
        if (lookahead() >= 0) {
            out.append(*p_);
            consume();
        }
    }
    void skipPlain();
    template <StopSet S>
    void readToken(TextBuffer &out);
    void readWord(TextBuffer &out);
    void appendNextWord(TextBuffer &out);
    bool skipInErrorBlock(int c);
    void onL();
    template <StopSet S>
    void onWord(std::string_view upper);
    void onPhrase(std::string_view upper);
    void addEntry(std::string_view text, std::string_view lineText);
    // An entry whose line number is the one its text names.
    void addWarning(std::string_view text);

    LogReader reader_;
    const LogScanner::FindingSink &sink_;
    const char *p_ = nullptr;
    const char *end_ = nullptr;
    char cur_ = 0;
    char prev_ = 0;

    TextBuffer message_;
    bool pending_ = false; // an error whose "l." line has not come yet
    // From an error's "!" line to the empty line after its help TeX quotes
    // the user's source and the help text, whose parentheses are no files.
    // LaTeX's own errors hold an empty line before their "l." line, so the
    // block ends only at an empty line after that.
    bool inErrorBlock_ = false;
    bool errorLineRead_ = false; // the block's "l." line has come
    TextBuffer word_, token_, lineText_;
    LogFileStack files_;
};

bool LogScanPass::run()
{
    // The header up to the first "(" is skipped; the name after it is the
    // first file.
    readToken<SOpenParen>(token_);
    if (lookahead() >= 0) {
        consume();
        readToken<SName>(token_);
        files_.push(token_.view());
    }
    for (int c; (c = lookahead()) >= 0;) {
        if (inErrorBlock_ && skipInErrorBlock(c))
            continue;
        switch (c) {
        case '!':
            if (isLineEnd(cur_)) {
                if (pending_)
                    addEntry(message_.view(), {});
                consume();
                pending_ = true;
                inErrorBlock_ = true;
                errorLineRead_ = false;
                readToken<SEol>(message_);
                if (lookahead() >= 0)
                    skipPlain();
            } else {
                skipPlain();
            }
            break;
        case '(':
            consume();
            readToken<SName>(token_);
            files_.push(token_.view());
            break;
        case ')':
            files_.pop();
            skipPlain();
            break;
        case '.':
            if (cur_ == 'l' && isLineEnd(prev_)) {
                consume();
                readToken<SLine>(lineText_);
                addEntry(message_.view(), lineText_.view());
                pending_ = false;
                errorLineRead_ = true;
            } else {
                skipPlain();
            }
            break;
        case 'L':
            onL();
            break;
        case 'M':
            onPhrase("MISSING CHARACTER");
            break;
        case 'N':
            onPhrase("NO FILE");
            break;
        case 'O':
            onWord<SOver>("OVERFULL");
            break;
        case 'U':
            onWord<SUnder>("UNDERFULL");
            break;
        case 'W':
            onWord<SWord2>("WARNING");
            break;
        default:
            skipPlain();
        }
    }
    // An error still pending at the end is not added.
    return !reader_.failed();
}

// Inside an error's block: consumes c unless a row of the scan other than
// the parentheses may act on it, and ends the block at an empty line after
// its "l." line.
bool LogScanPass::skipInErrorBlock(int c)
{
    switch (c) {
    case '\n':
    case '\r':
        // LF LF, CR CR, or CR LF CR LF.
        if (errorLineRead_ && (c == cur_ || (c == '\r' && cur_ == '\n' && prev_ == '\r')))
            inErrorBlock_ = false;
        consume();
        return true;
    default:
        if (isRowStart[static_cast<unsigned char>(c)])
            return false;
        skipPlain();
        return true;
    }
}

// Consumes the lookahead and every following byte of this piece that no
// row of the scan acts on. Inside an error's block the parentheses are
// passed over too, and every line end is left for a look.
void LogScanPass::skipPlain()
{
    const char *q = inErrorBlock_ ? findInErrorBlock(p_ + 1, end_) : findAction(p_ + 1, end_, cur_, *p_);
    if (q - p_ >= 2) {
        prev_ = q[-2];
        cur_ = q[-1];
    } else {
        prev_ = cur_;
        cur_ = *p_;
    }
    p_ = q;
}

// Collects bytes up to a stop byte met outside parentheses and braces, a
// line end (except for the header skip, whose line ends are dropped), or
// the end of the log; the stop byte is left as the lookahead. A blank is
// kept only when the byte read before it was not a blank.
template <StopSet S>
void LogScanPass::readToken(TextBuffer &out)
{
    const auto &stop = stopTable<S>;
    out.clear();
    qint64 depth = 0;
    for (;;) {
        if (p_ == end_ && !refill())
            return;
        // A window of the piece and the places in it of the bytes that need
        // a look; the rest go into the token as they are.
        const char *const window = p_;
        const qsizetype size = std::min<qsizetype>(end_ - p_, Stops<S>::Width);
        quint64 special = specialMask<S>(p_, cur_) & (size == 64 ? ~quint64(0) : (quint64(1) << size) - 1);
        for (;;) {
            const char *const q = window + (special != 0 ? std::countr_zero(special) : size);
            if (q != p_) {
                out.append(p_, q - p_);
                prev_ = q - p_ >= 2 ? q[-2] : cur_;
                cur_ = q[-1];
                p_ = q;
            }
            if (special == 0)
                break;
            special &= special - 1;
            const char b = *p_;
            // A line end left after unwrapping is a real one: it ends the
            // token whatever the depth, so an unbalanced brace in a message
            // cannot swallow the parentheses that close files.
            if (stop[static_cast<unsigned char>(b)] && (depth <= 0 || isLineEnd(b)))
                return;
            consume();
            switch (b) {
            case '(':
            case '{':
                ++depth;
                out.append(b);
                break;
            case ')':
            case '}':
                --depth;
                out.append(b);
                break;
            case '\n':
            case '\r':
                break;
            case ' ':
                if (prev_ != ' ')
                    out.append(b);
                break;
            default:
                out.append(b);
            }
        }
    }
}

// A word and, when a blank follows it, that blank and the next word:
// "LaTeX Warning", "No file", "Missing character".
void LogScanPass::readWord(TextBuffer &out)
{
    readToken<SWord>(out);
    appendNextWord(out);
}

// Only the blank between two words joins them: the byte after a word at
// the end of a file name (the ")" of "for TeX Live)") or of a log line
// (the "!" of the next error) is left for the scan.
void LogScanPass::appendNextWord(TextBuffer &out)
{
    if (lookahead() != ' ')
        return;
    consumeInto(out);
    readToken<SWord2>(token_);
    out.append(token_);
}

void LogScanPass::onL()
{
    readWord(word_);
    if (isWord(word_.view(), "LATEX WARNING")) {
        readToken<SEol>(message_);
        word_.append(message_);
        addWarning(word_.view());
    } else if (isWord(word_.view(), "LATEX FONT")) {
        appendNextWord(word_);
        if (isWord(word_.view(), "LATEX FONT WARNING") || isWord(word_.view(), "LATEX FONT INFO")) {
            readToken<SEol>(message_);
            word_.append(message_);
            addEntry(word_.view(), {});
        }
    }
}

void LogScanPass::onPhrase(std::string_view upper)
{
    readWord(word_);
    if (!isWord(word_.view(), upper))
        return;
    readToken<SEol>(message_);
    word_.append(message_);
    addWarning(word_.view());
}

template <StopSet S>
void LogScanPass::onWord(std::string_view upper)
{
    readToken<S>(word_);
    if (!isWord(word_.view(), upper))
        return;
    readToken<SEol>(message_);
    word_.append(message_);
    addWarning(word_.view());
}

void LogScanPass::addEntry(std::string_view text, std::string_view lineText)
{
    if (sink_)
        sink_(LogFinding { bytes(files_.fileName()), bytes(text), bytes(lineText), bytes(files_.path()), false, {} });
}

void LogScanPass::addWarning(std::string_view text)
{
    if (sink_)
        sink_(LogFinding { bytes(files_.fileName()), bytes(text), {}, bytes(files_.path()), true, {} });
}

bool LogScanner::scan(QIODevice &device, const ViewSink &sink)
{
    int errors = 0;
    int warnings = 0;
    const bool read = scan(device, FindingSink([&](const LogFinding &finding) {
        const LogEntryView entry = finding.classified();
        if (IsErrorCategory(entry.category))
            ++errors;
        else
            ++warnings;
        if (sink)
            sink(entry);
    }));
    errors_ = errors;
    warnings_ = warnings;
    return read;
}

bool LogScanner::scan(QIODevice &device, const FindingSink &sink)
{
    errors_ = 0;
    warnings_ = 0;
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    if (file && IsBibTeXLogPath(file->fileName())) {
        BlgScanner bibtex;
        return bibtex.scan(device, ViewSink([&sink](const LogEntryView &entry) {
            if (sink)
                sink(LogFinding { entry.file, entry.text, entry.lineText, entry.path, false, entry.category });
        }));
    }
    // Reading a file ahead on a second thread takes the system's copying
    // and the search for wrapped lines off the scan's way; other devices
    // may belong to their thread, so they are read here.
    LogScanPass pass(device, file ? LogReader::Mode::ReadAhead : LogReader::Mode::Direct, sink);
    return pass.run();
}

bool LogScanner::scan(QIODevice &device, const EntrySink &sink)
{
    return scan(device, ViewSink([&sink](const LogEntryView &entry) {
        if (sink)
            sink(entry.toEntry());
    }));
}

QString LogReadErrorText(const QString &path)
{
    return QCoreApplication::translate("LogScanner", "Error reading %1!").arg(path);
}

LogScanResult ScanLogFile(const QString &path)
{
    LogScanResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.status = LogScanResult::Status::CannotOpen;
        result.error = LogReadErrorText(path);
        return result;
    }
    LogScanner scanner;
    const bool read = scanner.scan(file, LogScanner::EntrySink([&result](const LogEntry &entry) {
        result.entries.append(entry);
    }));
    if (!read) {
        result.status = LogScanResult::Status::ReadError;
        result.error = LogReadErrorText(path);
    }
    result.errorCount = scanner.errorCount();
    result.warningCount = scanner.warningCount();
    return result;
}
