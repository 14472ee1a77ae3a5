#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A PDF read whole into memory, so that a run writing the file anew cannot
// pull pages away under the view. A file still being written has no end
// marker yet and is reported as incomplete rather than shown damaged.
struct PdfFile {
    enum class State {
        Missing, // no such file, or it cannot be opened
        Incomplete, // empty, or no "%%EOF" near its end: a run is still writing it
        Changed, // it changed while it was read: read it again
        Read,
    };
    State state = State::Missing;
    QByteArray bytes;
    // What the file was when read; a later change shows in a different stamp.
    qint64 size = -1;
    QDateTime modified;

    static PdfFile read(const QString &path);
    // Whether the bytes end like a finished PDF: "%%EOF" among the last
    // 1024 bytes, as readers allow.
    static bool looksComplete(const QByteArray &bytes);
};
