#pragma once

#include "runner/LogScanner.h"

#include <QString>

class QIODevice;

// Finds the warnings and errors in the log BibTeX writes (.blg), whose
// messages the LaTeX scan cannot see: BibTeX names no files with
// parentheses and marks its messages with "Warning--" and with locations
// such as "---line 12 of file refs.bib" or "---while reading file doc.aux".
//
// The entries are those of the LaTeX scan: the text is BibTeX's message
// without its location, the line text is the line number alone, and the
// path is the file the location names ("/" turned into the native
// separator). A message that names no file has none. BibTeX's warnings
// ("Warning--") get a warning category and its errors an error category,
// whatever their words say; the one exception is a citation without a
// database entry, which lands in "Ref. Errors" (and so counts as an error)
// beside LaTeX's undefined citations.
//
// The log is read in chunks and line by line, each line kept up to
// LogScanner::MaxTextBytes (the rest is dropped), so memory stays bounded.
class BlgScanner {
public:
    static constexpr qint64 ChunkSize = 64 * 1024;

    // Scans the device from its current position to its end and hands each
    // entry to sink as it is complete, in log order. False when reading
    // failed part-way; the entries found before that were handed over and
    // are counted.
    bool scan(QIODevice &device, const LogScanner::ViewSink &sink);

    // The counts of the last scan.
    int errorCount() const { return errors_; }
    int warningCount() const { return warnings_; }

private:
    int errors_ = 0;
    int warnings_ = 0;
};

// Whether path names a BibTeX log: its extension is ".blg" in any case.
bool IsBibTeXLogPath(const QString &path);
