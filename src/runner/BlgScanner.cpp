#include "runner/BlgScanner.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr qsizetype MaxTextBytes = LogScanner::MaxTextBytes;

QByteArrayView bytes(std::string_view s)
{
    return QByteArrayView(s.data(), qsizetype(s.size()));
}

void appendCapped(std::string &to, std::string_view text)
{
    to.append(text.substr(0, size_t(std::max<qsizetype>(0, MaxTextBytes - qsizetype(to.size())))));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Where BibTeX says a message arose, at the end of a line: "--line N of
// file F" (two dashes after a mild warning, three after an error) or
// "---while reading file F". The message is the text before the dashes.
struct Location {
    bool found = false;
    bool error = false;
    std::string_view message;
    std::string_view lineNumber;
    std::string_view file;
};

Location locationIn(std::string_view line)
{
    static constexpr std::string_view lineWord = "--line ";
    static constexpr std::string_view ofFile = " of file ";
    static constexpr std::string_view whileReading = "---while reading file ";
    Location at;
    // File names come last and may hold anything, so the first place that
    // has the whole form is the location.
    for (size_t from = line.find(lineWord); from != std::string_view::npos; from = line.find(lineWord, from + 1)) {
        const size_t digits = from + lineWord.size();
        size_t p = digits;
        while (p < line.size() && isDigit(line[p]))
            ++p;
        if (p == digits || line.substr(p, ofFile.size()) != ofFile || p + ofFile.size() == line.size())
            continue;
        at.found = true;
        at.error = from > 0 && line[from - 1] == '-';
        at.message = line.substr(0, at.error ? from - 1 : from);
        at.lineNumber = line.substr(digits, p - digits);
        at.file = line.substr(p + ofFile.size());
        return at;
    }
    const size_t from = line.find(whileReading);
    if (from != std::string_view::npos && from + whileReading.size() < line.size()) {
        at.found = true;
        at.error = true;
        at.message = line.substr(0, from);
        at.file = line.substr(from + whileReading.size());
    }
    return at;
}

// A location on a line of its own: it belongs to the message above it.
bool isLocationOnly(const Location &at)
{
    return at.found && (at.message.empty() || at.message == "while executing");
}

enum class Kind {
    Warning,
    Error
};

// The LaTeX categories, kept to their side: BibTeX's warnings stay
// warnings and its errors errors even where a word of the text would say
// otherwise ("I couldn't open database file" would be a missing file, a
// warning). A citation without a database entry is what LaTeX calls an
// undefined citation, so it lands beside those.
LogCategory categoryOf(std::string_view text, Kind kind)
{
    if (kind == Kind::Warning && text.starts_with("Warning--I didn't find a database entry"))
        return LogCategory::RefErrors;
    const LogCategory category = LogCategoryOf(bytes(text));
    if (kind == Kind::Warning)
        return IsErrorCategory(category) ? LogCategory::GeneralWarnings : category;
    return IsErrorCategory(category) ? category : LogCategory::GeneralErrors;
}

} // namespace

// One scan: the line being read, and the message that may still get its
// location (or, for a bad cross reference, its second line) from the next
// line.
class BlgScanPass {
public:
    BlgScanPass(QIODevice &device, const LogScanner::ViewSink &sink, int &errors, int &warnings)
        : device_(device), sink_(sink), errors_(errors), warnings_(warnings)
    {
    }

    bool run();

private:
    void onLine(std::string_view line);
    void pend(std::string_view text, Kind kind);
    void flushPending();
    void addEntry(std::string_view text, Kind kind, const Location &at);

    QIODevice &device_;
    const LogScanner::ViewSink &sink_;
    int &errors_;
    int &warnings_;

    std::string line_;
    bool hasPending_ = false;
    Kind pendingKind_ = Kind::Warning;
    std::string pending_;
    // The last line that was no message of its own: BibTeX's style
    // interpreter and its "I couldn't open" complaints put the location on
    // the line after the message.
    std::string previous_;
    std::string path_;
};

bool BlgScanPass::run()
{
    QByteArray chunk(BlgScanner::ChunkSize, Qt::Uninitialized);
    bool failed = false;
    bool afterCr = false; // the last chunk ended in CR, so an LF first is part of that break
    for (;;) {
        const qint64 got = device_.read(chunk.data(), chunk.size());
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        const char *p = chunk.constData();
        const char *const end = p + got;
        if (afterCr && *p == '\n')
            ++p;
        afterCr = false;
        while (p != end) {
            const char *brk = std::find_if(p, end, isLineEnd);
            appendCapped(line_, std::string_view(p, size_t(brk - p)));
            if (brk == end)
                break;
            onLine(line_);
            line_.clear();
            if (*brk == '\r') {
                if (brk + 1 == end)
                    afterCr = true;
                else if (brk[1] == '\n')
                    ++brk;
            }
            p = brk + 1;
        }
    }
    // The last line may lack its break; after a read error it may be cut.
    if (!failed && !line_.empty())
        onLine(line_);
    flushPending();
    return !failed;
}

void BlgScanPass::onLine(std::string_view line)
{
    const Location at = locationIn(line);
    if (isLocationOnly(at)) {
        if (hasPending_) {
            hasPending_ = false;
            addEntry(pending_, pendingKind_, at);
        } else if (!previous_.empty()) {
            addEntry(previous_, at.error ? Kind::Error : Kind::Warning, at);
        }
        previous_.clear();
        return;
    }
    if (hasPending_ && line.starts_with("refers to entry ")) {
        appendCapped(pending_, " ");
        appendCapped(pending_, line);
        flushPending();
        return;
    }
    flushPending();
    previous_.clear();
    if (line.starts_with("Warning--")) {
        if (at.found)
            addEntry(at.message, Kind::Warning, at);
        else
            pend(line, Kind::Warning);
    } else if (at.found) {
        addEntry(at.message, Kind::Error, at);
    } else if (line.starts_with("I couldn't open ") || line.starts_with("A bad cross reference")) {
        pend(line, Kind::Error);
    } else if (line.starts_with("Sorry---")) {
        addEntry(line, Kind::Error, {});
    } else {
        // Context (" : ..."), statistics, the closing "(There were 2 error
        // messages)" and the like.
        previous_.assign(line);
    }
}

void BlgScanPass::pend(std::string_view text, Kind kind)
{
    pending_.assign(text);
    pendingKind_ = kind;
    hasPending_ = true;
}

// A message whose next line brought no location stands without one: the
// "Warning--" messages about citations and fields name no file.
void BlgScanPass::flushPending()
{
    if (!hasPending_)
        return;
    hasPending_ = false;
    addEntry(pending_, pendingKind_, {});
}

void BlgScanPass::addEntry(std::string_view text, Kind kind, const Location &at)
{
    path_.assign(at.file);
#ifdef Q_OS_WIN
    std::replace(path_.begin(), path_.end(), '/', '\\');
    const size_t cut = path_.find_last_of("\\:");
#else
    const size_t cut = path_.rfind('/');
#endif
    const std::string_view path(path_);
    const std::string_view fileName = cut == std::string::npos ? path : path.substr(cut + 1);
    const LogEntryView entry { bytes(fileName), bytes(text), bytes(at.lineNumber), categoryOf(text, kind), bytes(path) };
    // Counted by category, as LaTeX entries are, so the counts agree with
    // the "Errors" and "Warnings" lists.
    if (IsErrorCategory(entry.category))
        ++errors_;
    else
        ++warnings_;
    if (sink_)
        sink_(entry);
}

bool BlgScanner::scan(QIODevice &device, const LogScanner::ViewSink &sink)
{
    errors_ = 0;
    warnings_ = 0;
    BlgScanPass pass(device, sink, errors_, warnings_);
    return pass.run();
}

bool IsBibTeXLogPath(const QString &path)
{
    return path.endsWith(QLatin1String(".blg"), Qt::CaseInsensitive);
}
