#include "LogScanner.h"

#include "BlgScanner.h"
#include "ByteSearch.h"
#include "LogFileStack.h"
#include "LogReader.h"
#include "LogTokens.h"

#include <QFile>
#include <QFileDevice>

#include <string_view>

namespace {

using namespace LogTokens;

// The bytes the main loop acts on.
constexpr auto findTrigger = ByteSearch::findFirst<false, '!', '(', ')', '.', 'L', 'M', 'N', 'O', 'U', 'W'>;

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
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

std::string_view lineNumberOf(std::string_view text)
{
    const QByteArrayView digits = LogLineNumberOf(bytes(text));
    return std::string_view(digits.data(), size_t(digits.size()));
}

} // namespace

// One scan: the three bytes it looks at (the lookahead at *p_, the current
// and the previous one), the file stack and the message that the rows of
// the scan share.
class LogScanPass
{
public:
    LogScanPass(QIODevice &device, const LogScanner::ViewSink &sink, int &errors, int &warnings)
        : reader_(device)
        , sink_(sink)
        , errors_(errors)
        , warnings_(warnings)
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
    void onL();
    template <StopSet S>
    void onWord(std::string_view upper);
    void onPhrase(std::string_view upper);
    void addEntry(std::string_view text, std::string_view lineText);

    LogReader reader_;
    const LogScanner::ViewSink &sink_;
    int &errors_;
    int &warnings_;
    const char *p_ = nullptr;
    const char *end_ = nullptr;
    char cur_ = 0;
    char prev_ = 0;

    TextBuffer message_;
    bool pending_ = false; // an error whose "l." line has not come yet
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
        switch (c) {
        case '!':
            if (isLineEnd(cur_)) {
                if (pending_)
                    addEntry(message_.view(), {});
                consume();
                pending_ = true;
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

// Consumes the lookahead and every following byte of this piece that no
// row of the scan acts on.
void LogScanPass::skipPlain()
{
    const char *q = findTrigger(p_ + 1, end_, 0);
    if (q - p_ >= 2) {
        prev_ = q[-2];
        cur_ = q[-1];
    } else {
        prev_ = cur_;
        cur_ = *p_;
    }
    p_ = q;
}

// Collects bytes up to a stop byte met outside parentheses and braces, or
// the end of the log; the stop byte is left as the lookahead. Line ends are
// dropped, and a blank is kept only when the byte read before it was not a
// blank.
template <StopSet S>
void LogScanPass::readToken(TextBuffer &out)
{
    const auto &stop = stopTable<S>;
    out.clear();
    qint64 depth = 0;
    for (;;) {
        if (p_ == end_ && !refill())
            return;
        // Bytes that go into the token as they are, in one piece.
        const char *q = Stops<S>::special(p_, end_, cur_);
        if (q != p_) {
            out.append(p_, q - p_);
            prev_ = q - p_ >= 2 ? q[-2] : cur_;
            cur_ = q[-1];
            p_ = q;
            continue;
        }
        const char b = *p_;
        if (depth <= 0 && stop[static_cast<unsigned char>(b)])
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

// A word, the byte that ended it and the word after it: "LaTeX Warning",
// "No file", "Missing character".
void LogScanPass::readWord(TextBuffer &out)
{
    readToken<SWord>(out);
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
        addEntry(word_.view(), lineNumberOf(word_.view()));
    } else if (isWord(word_.view(), "LATEX FONT")) {
        consumeInto(word_);
        readToken<SWord2>(token_);
        word_.append(token_);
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
    addEntry(word_.view(), lineNumberOf(word_.view()));
}

template <StopSet S>
void LogScanPass::onWord(std::string_view upper)
{
    readToken<S>(word_);
    if (!isWord(word_.view(), upper))
        return;
    readToken<SEol>(message_);
    word_.append(message_);
    addEntry(word_.view(), lineNumberOf(word_.view()));
}

void LogScanPass::addEntry(std::string_view text, std::string_view lineText)
{
    const LogEntryView entry { bytes(files_.fileName()), bytes(text), bytes(lineText),
                               LogCategoryOf(bytes(text)), bytes(files_.path()) };
    if (IsErrorCategory(entry.category))
        ++errors_;
    else
        ++warnings_;
    if (sink_)
        sink_(entry);
}

bool LogScanner::scan(QIODevice &device, const ViewSink &sink)
{
    errors_ = 0;
    warnings_ = 0;
    if (const auto *file = qobject_cast<const QFileDevice *>(&device); file && IsBibTeXLogPath(file->fileName())) {
        BlgScanner bibtex;
        const bool read = bibtex.scan(device, sink);
        errors_ = bibtex.errorCount();
        warnings_ = bibtex.warningCount();
        return read;
    }
    LogScanPass pass(device, sink, errors_, warnings_);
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
    return QStringLiteral("Error reading ") + path + QStringLiteral("!");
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
