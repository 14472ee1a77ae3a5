// Fuzz target of the log scanner. Besides crashes, hangs and leaks it checks
// that the result does not depend on how the log arrives: read in pieces of
// a few bytes (so breaks and tokens straddle every boundary) it must give
// the same entries and counts as read whole; and the reader gives the same
// bytes when it reads ahead on its own thread.
#include "TrickleDevice.h"
#include "runner/LogReader.h"
#include "runner/LogScanner.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Result {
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

    QByteArray joined[2];
    for (const LogReader::Mode mode : { LogReader::Mode::Direct, LogReader::Mode::ReadAhead }) {
        QBuffer device(&log);
        device.open(QIODevice::ReadOnly);
        LogReader reader(device, mode);
        for (QByteArrayView piece; !(piece = reader.next()).isEmpty();)
            joined[mode == LogReader::Mode::ReadAhead] += piece;
    }
    if (joined[0] != joined[1])
        std::abort();
    return 0;
}
