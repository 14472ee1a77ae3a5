// tavrel-cli scan-log FILE.log: the entries of a LaTeX or BibTeX log, one
// JSON object per line, in scan order.
#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/JsonString.h"

#include "runner/LogScanner.h"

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
// order, the same escapes), straight from the log's bytes.
class JsonLinesWriter {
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
        const size_t worst = fileJson_.size() + pathJson_.size() + type.size()
            + JsonString::room(size_t(lineText.size())) + JsonString::room(size_t(text.size())) + 64;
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
        std::string out(JsonString::room(size_t(raw.size())), '\0');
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

    static char *string(char *o, QByteArrayView utf8) { return JsonString::write(o, utf8); }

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
class EntryBatches {
public:
    struct Batch {
        struct Entry {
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
