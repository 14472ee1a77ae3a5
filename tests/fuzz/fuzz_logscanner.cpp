// Fuzz target of the log scanner. Besides crashes, hangs and leaks it checks
// that the result does not depend on how the log arrives: read in pieces of
// a few bytes (so breaks and tokens straddle every boundary) it must give
// the same entries and counts as read whole.
#include "LogScanner.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Hands out its bytes at most `piece` at a time.
class TrickleDevice : public QIODevice
{
public:
    TrickleDevice(const QByteArray &data, qint64 piece)
        : data_(data)
        , piece_(piece)
    {
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min({ maxSize, piece_, qint64(data_.size()) - position_ });
        std::memcpy(data, data_.constData() + position_, size_t(n));
        position_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 piece_;
    qint64 position_ = 0;
};

struct Result
{
    std::vector<LogEntry> entries;
    int errors = 0, warnings = 0;
};

Result scan(QIODevice &device)
{
    Result result;
    LogScanner scanner;
    const bool read = scanner.scan(device, LogScanner::EntrySink([&result](const LogEntry &entry) {
                                       result.entries.push_back(entry);
                                   }));
    if (!read)
        std::abort();
    result.errors = scanner.errorCount();
    result.warnings = scanner.warningCount();
    if (size_t(result.errors + result.warnings) != result.entries.size())
        std::abort();
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the piece size; the rest is the log.
    const qint64 piece = 1 + data[0] % 16;
    QByteArray log(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    QBuffer whole(&log);
    whole.open(QIODevice::ReadOnly);
    const Result expected = scan(whole);

    TrickleDevice trickle(log, piece);
    trickle.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const Result got = scan(trickle);

    if (got.entries != expected.entries || got.errors != expected.errors || got.warnings != expected.warnings)
        std::abort();
    return 0;
}
