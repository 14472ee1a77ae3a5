// tavrel-cli scan-log FILE.log: the entries of a LaTeX or BibTeX log, one
// JSON object per line, in scan order.
#include "CliCommon.h"
#include "Commands.h"

#include "LogScanner.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Writes the entries as QJsonDocument's compact form would (keys in its
// order, the same escapes), straight from the log's bytes: a log can hold
// hundreds of thousands of entries, and building JSON objects of them
// costs many times the scan itself. Bytes that are not valid UTF-8 take
// the way through QString, so they become U+FFFD exactly as elsewhere.
class JsonLinesWriter
{
public:
    JsonLinesWriter()
        : buffer_(FlushSize * 2)
    {
    }
    ~JsonLinesWriter() { flush(); }

    // The file and path of the entries that follow.
    void setFile(QByteArrayView file, QByteArrayView path)
    {
        fileJson_ = json(file);
        pathJson_ = json(path);
    }

    void write(QByteArrayView text, QByteArrayView lineText, LogCategory category)
    {
        const std::string_view type = typeJson_[size_t(category)];
        // Room for the worst case: every byte escaped as \u00XX, and a
        // replaced byte takes three.
        const size_t worst = fileJson_.size() + pathJson_.size() + type.size() + 6 * size_t(lineText.size() + text.size()) + 64 + 16;
        if (used_ + worst > buffer_.size()) {
            flush();
            if (worst > buffer_.size())
                buffer_.resize(worst);
        }
        char *o = buffer_.data() + used_;
        o = literal(o, "{\"file\":");
        o = copy(o, fileJson_);
        o = literal(o, ",\"line\":");
        o = string(o, lineText);
        o = literal(o, ",\"path\":");
        o = copy(o, pathJson_);
        o = literal(o, ",\"text\":");
        o = string(o, text);
        o = literal(o, ",\"type\":");
        o = copy(o, type);
        o = literal(o, "}\n");
        used_ = size_t(o - buffer_.data());
        if (used_ >= FlushSize)
            flush();
    }

    void flush()
    {
        std::fwrite(buffer_.data(), 1, used_, stdout);
        used_ = 0;
    }

private:
    static constexpr size_t FlushSize = 256 * 1024;

    // The JSON form of a string.
    static std::string json(QByteArrayView raw)
    {
        std::string out(6 * size_t(raw.size()) + 2 + 16, '\0');
        out.resize(size_t(string(out.data(), raw) - out.data()));
        return out;
    }

    static char *copy(char *o, std::string_view text)
    {
        std::memcpy(o, text.data(), text.size());
        return o + text.size();
    }

    template <size_t N>
    static char *literal(char *o, const char (&text)[N])
    {
        std::memcpy(o, text, N - 1);
        return o + N - 1;
    }

    static char *string(char *o, QByteArrayView utf8)
    {
        char *const start = o;
        *o++ = '"';
        bool ascii = true;
        o = escaped(o, utf8, ascii);
        if (!ascii && !utf8.isValidUtf8()) {
            bool unused;
            o = escaped(start + 1, QString::fromUtf8(utf8).toUtf8(), unused);
        }
        *o++ = '"';
        return o;
    }

    static char *escapeOne(char *o, unsigned char c)
    {
        static constexpr char hex[] = "0123456789abcdef";
        *o++ = '\\';
        switch (c) {
        case '"':
        case '\\':
            *o++ = char(c);
            break;
        case '\b':
            *o++ = 'b';
            break;
        case '\f':
            *o++ = 'f';
            break;
        case '\n':
            *o++ = 'n';
            break;
        case '\r':
            *o++ = 'r';
            break;
        case '\t':
            *o++ = 't';
            break;
        default:
            *o++ = 'u';
            *o++ = '0';
            *o++ = '0';
            *o++ = hex[c >> 4];
            *o++ = hex[c & 0xf];
        }
        return o;
    }

#if defined(__SSE2__)
    // Copies the first `valid` of the sixteen bytes at p up to and including
    // the first that needs an escape, and returns where it stopped. Sixteen
    // bytes can always be read at p and written at o.
    static const char *escapeBlock(char *&o, const char *p, int valid, __m128i &seen)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        seen = _mm_or_si128(seen, v);
        const __m128i special
                = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                               _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1f)), v));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o), v);
        unsigned mask = unsigned(_mm_movemask_epi8(special));
        if (valid < 16)
            mask &= (1u << valid) - 1;
        if (mask == 0) {
            o += valid;
            return p + valid;
        }
        const int plain = std::countr_zero(mask);
        o = escapeOne(o + plain, static_cast<unsigned char>(p[plain]));
        return p + plain + 1;
    }
#endif

    // Copies the bytes with '"', '\\' and control characters escaped, and
    // clears ascii when a byte is not ASCII. The output has room for
    // sixteen bytes more than it needs.
    static char *escaped(char *o, QByteArrayView utf8, bool &ascii)
    {
        const char *p = utf8.data();
        const char *const end = p + utf8.size();
#if defined(__SSE2__)
        __m128i seen = _mm_setzero_si128();
        while (end - p >= 16)
            p = escapeBlock(o, p, 16, seen);
        if (p != end) {
            // The short rest goes through a padded copy, so it takes the
            // same way; most strings of an entry are shorter than a block.
            alignas(16) char rest[32] = {};
            const qsizetype n = end - p;
            std::memcpy(rest, p, size_t(n));
            for (const char *q = rest; q != rest + n;)
                q = escapeBlock(o, q, int(rest + n - q), seen);
        }
        ascii = _mm_movemask_epi8(seen) == 0;
#else
        for (; p != end; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            ascii = ascii && c < 0x80;
            if (c >= 0x20 && c != '"' && c != '\\')
                *o++ = char(c);
            else
                o = escapeOne(o, c);
        }
#endif
        return o;
    }

    std::vector<char> buffer_;
    size_t used_ = 0;
    std::string fileJson_ = json({}), pathJson_ = json({});
    const std::array<std::string, size_t(LogCategory::GeneralErrors) + 1> typeJson_ = [] {
        std::array<std::string, size_t(LogCategory::GeneralErrors) + 1> types;
        for (size_t i = 0; i < types.size(); ++i) {
            const QLatin1StringView caption = LogCategoryCaption(LogCategory(i));
            types[i] = json(QByteArrayView(caption.data(), caption.size()));
        }
        return types;
    }();
};

// Entries go from the scanning thread to the writing thread in batches of
// their parts, so that classifying, formatting and writing overlap the
// scan. The file and path go along only when they change, which is seldom.
// At most MaxQueued batches wait, so memory stays bounded, and written
// batches come back to be filled again (a fresh one each time would cost
// page faults).
class EntryBatches
{
public:
    struct Batch
    {
        struct Entry
        {
            // Lengths of the parts, in this order in bytes; file and path
            // only when newFile.
            qsizetype file, path, lineText, text;
            bool newFile;
            bool lineInText;
            std::optional<LogCategory> category;
        };
        std::vector<char> bytes;
        size_t used = 0;
        std::vector<Entry> entries;
    };

    static constexpr size_t BatchBytes = 256 * 1024;
    static constexpr size_t MaxQueued = 4;

    // On the scanning thread.
    void add(const LogFinding &entry)
    {
        const auto same = [](const std::string &last, QByteArrayView now) {
            return std::string_view(last) == std::string_view(now.data(), size_t(now.size()));
        };
        const bool newFile = !sent_ || !same(lastPath_, entry.path) || !same(lastFile_, entry.file);
        if (newFile) {
            lastFile_.assign(entry.file.data(), size_t(entry.file.size()));
            lastPath_.assign(entry.path.data(), size_t(entry.path.size()));
            sent_ = true;
        }
        Batch &batch = filling_;
        const size_t need = size_t(entry.lineText.size() + entry.text.size())
                + (newFile ? size_t(entry.file.size() + entry.path.size()) : 0);
        if (batch.used + need > batch.bytes.size())
            batch.bytes.resize(std::max(batch.used + need, BatchBytes + 4096));
        char *o = batch.bytes.data() + batch.used;
        const auto put = [&o](QByteArrayView part) {
            std::memcpy(o, part.data(), size_t(part.size()));
            o += part.size();
        };
        if (newFile) {
            put(entry.file);
            put(entry.path);
        }
        put(entry.lineText);
        put(entry.text);
        batch.used = size_t(o - batch.bytes.data());
        batch.entries.push_back({ newFile ? entry.file.size() : 0, newFile ? entry.path.size() : 0, entry.lineText.size(),
                                  entry.text.size(), newFile, entry.lineInText, entry.category });
        if (batch.used >= BatchBytes)
            send();
    }
    void finish()
    {
        send();
        const std::lock_guard lock(mutex_);
        finished_ = true;
        changed_.notify_all();
    }

    // On the writing thread: false once everything was taken. The batch
    // passed in has been written and is kept for reuse.
    bool take(Batch &batch)
    {
        std::unique_lock lock(mutex_);
        if (!batch.entries.empty()) {
            batch.used = 0;
            batch.entries.clear();
            spare_.push_back(std::move(batch));
        }
        changed_.wait(lock, [this] { return !queue_.empty() || finished_; });
        if (queue_.empty())
            return false;
        batch = std::move(queue_.front());
        queue_.pop_front();
        changed_.notify_all();
        return true;
    }

private:
    void send()
    {
        if (filling_.entries.empty())
            return;
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return queue_.size() < MaxQueued; });
        queue_.push_back(std::move(filling_));
        changed_.notify_all();
        if (spare_.empty()) {
            filling_ = Batch();
            filling_.entries.reserve(BatchBytes / 32);
        } else {
            filling_ = std::move(spare_.back());
            spare_.pop_back();
        }
    }

    Batch filling_;
    std::string lastFile_, lastPath_;
    bool sent_ = false;
    std::deque<Batch> queue_;
    std::vector<Batch> spare_;
    bool finished_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
};

void writeBatches(EntryBatches &batches)
{
    JsonLinesWriter writer;
    EntryBatches::Batch batch;
    while (batches.take(batch)) {
        const char *p = batch.bytes.data();
        const auto part = [&p](qsizetype length) {
            const QByteArrayView view(p, length);
            p += length;
            return view;
        };
        for (const EntryBatches::Batch::Entry &e : batch.entries) {
            if (e.newFile) {
                const QByteArrayView file = part(e.file);
                writer.setFile(file, part(e.path));
            }
            LogFinding finding;
            finding.lineText = part(e.lineText);
            finding.text = part(e.text);
            finding.lineInText = e.lineInText;
            finding.category = e.category;
            const LogEntryView entry = finding.classified();
            writer.write(entry.text, entry.lineText, entry.category);
        }
    }
    writer.flush();
}

// The output of a big log is a few hundred megabytes. Through a pipe of the
// usual 64 KB the writer and the reader wake each other thousands of times;
// a wider pipe, where the system allows it, saves most of that.
void widenOutputPipe()
{
#if defined(F_SETPIPE_SZ)
    struct stat out;
    if (fstat(STDOUT_FILENO, &out) == 0 && S_ISFIFO(out.st_mode))
        fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1024 * 1024); // refused beyond the system's limit; then it stays as it is
#endif
}

} // namespace

int runScanLog(const QStringList &arguments)
{
    if (arguments.size() != 1 || arguments.first().startsWith(u'-'))
        return Cli::usageError(QStringLiteral("usage: tavrel-cli scan-log FILE.log"));
    const QString path = arguments.first();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Cli::inputError(path + QStringLiteral(": ") + file.errorString());

    widenOutputPipe();
    EntryBatches batches;
    std::thread writing(writeBatches, std::ref(batches));
    LogScanner scanner;
    // The entries are classified on the writing thread.
    const bool read = scanner.scan(file, LogScanner::FindingSink([&batches](const LogFinding &entry) {
                                       batches.add(entry);
                                   }));
    batches.finish();
    writing.join();
    std::fflush(stdout);
    if (!read)
        return Cli::inputError(LogReadErrorText(path));
    return Cli::Success;
}
