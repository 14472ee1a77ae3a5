#pragma once

#include "runner/LogEntry.h"

#include <QList>
#include <QString>

#include <functional>

class QIODevice;

// Finds the errors and warnings in a LaTeX or BibTeX log in one forward
// pass. It follows the nesting of input files that TeX records with
// parentheses, so every entry carries the file it was reported in.
//
// The log is streamed (LogReader) and every kept text is bounded, so memory
// stays constant whatever the log's size: a token, and an entry's text, is
// kept up to MaxTextBytes (the rest is read and dropped), and the file
// stack keeps its innermost MaxStackLevels levels within MaxStackBytes of
// names (deeper levels are only counted; an entry made while one of them is
// the current file has no file). A log TeX writes reaches neither limit.
class LogScanner {
public:
    using EntrySink = std::function<void(const LogEntry &)>;
    using ViewSink = std::function<void(const LogEntryView &)>;
    using FindingSink = std::function<void(const LogFinding &)>;

    static constexpr qsizetype MaxTextBytes = 64 * 1024;
    static constexpr qsizetype MaxStackLevels = 16 * 1024;
    static constexpr qsizetype MaxStackBytes = 1024 * 1024;

    // Scans the device from its current position to its end and hands each
    // entry to sink as soon as it is found, in log order. False when reading
    // failed part-way; the entries found before that were handed over and
    // are counted. A file whose name ends in ".blg" (any case) is read as a
    // BibTeX log (BlgScanner); every other device as a LaTeX log.
    bool scan(QIODevice &device, const EntrySink &sink);
    bool scan(QIODevice &device, const ViewSink &sink);
    // The same scan with the entries left unclassified; the counts stay 0.
    bool scan(QIODevice &device, const FindingSink &sink);

    // The counts of the last scan.
    int errorCount() const { return errors_; }
    int warningCount() const { return warnings_; }

private:
    int errors_ = 0;
    int warnings_ = 0;
};

struct LogScanResult {
    enum class Status {
        Ok,
        CannotOpen,
        ReadError
    };

    QList<LogEntry> entries;
    int errorCount = 0;
    int warningCount = 0;
    Status status = Status::Ok;
    // "Error reading " + path + "!" when the status is not Ok. A log that
    // cannot be opened scans as empty; after a read error the entries found
    // before it stay.
    QString error;
};

// Scans the log file at path and collects its entries.
LogScanResult ScanLogFile(const QString &path);

// The message for a log that could not be read.
QString LogReadErrorText(const QString &path);
