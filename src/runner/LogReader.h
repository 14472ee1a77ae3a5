#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

// Reads a TeX log in pieces of bounded size and undoes TeX's wrapping of
// long lines: TeX breaks its log output after 79 bytes (max_print_line), so
// the line break (LF, CR LF or CR) after every line of exactly 79 bytes is
// left out, except after the file's last line. Messages and file names that
// TeX broke come out whole.
class LogReader
{
public:
    static constexpr int WrapWidth = 79;
    static constexpr qsizetype ChunkSize = 64 * 1024;

    explicit LogReader(QIODevice &device);

    // The next bytes of the joined log; empty at the end and after a read
    // error. The view stays valid until the next call.
    QByteArrayView next();

    bool failed() const { return failed_; }

private:
    bool readChunk();
    const char *findBreak(const char *from) const;

    QIODevice &device_;
    QByteArray buffer_;
    const char *pos_ = nullptr; // the unread part of the buffer
    const char *end_ = nullptr;
    qsizetype lineLength_ = 0; // bytes of the current physical line so far
    char held_[2] = {};        // a left-out break at the end of a chunk, kept
    int heldLength_ = 0;       // until more bytes show it was not the last
    bool atEnd_ = false;
    bool failed_ = false;
};
