#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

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
    struct Cut
    {
        qsizetype offset; // of a left-out break in the chunk
        qsizetype length; // 1, or 2 for CR LF
    };

    bool readChunk();

    QIODevice &device_;
    QByteArray buffer_;
    const char *pos_ = nullptr; // the part of the chunk not handed out yet
    const char *end_ = nullptr;
    std::vector<Cut> cuts_;
    size_t nextCut_ = 0;
    qsizetype lineLength_ = 0; // bytes of the physical line the chunk ends in
    char held_[2] = {};        // a left-out break at the end of a chunk, kept
    int heldLength_ = 0;       // until more bytes show it was not the last
    bool atEnd_ = false;
    bool failed_ = false;
};
