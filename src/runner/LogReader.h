#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QIODevice;

// Reads a TeX log in pieces of bounded size and undoes TeX's wrapping of
// long lines: TeX breaks its log output after 79 bytes (max_print_line), so
// the line break (LF, CR LF or CR) after every line of exactly 79 bytes is
// left out, except after the file's last line. Messages and file names that
// TeX broke come out whole.
//
// With ReadAhead a thread of the reader's own reads the device and finds
// the breaks while the caller scans what came before, a few chunks ahead
// at most. The device must then be left alone until the reader is gone.
class LogReader {
public:
    enum class Mode {
        Direct,
        ReadAhead
    };

    static constexpr int WrapWidth = 79;
    static constexpr qsizetype ChunkSize = 64 * 1024;
    // Bytes that can be read past the end of every piece next() gives (their
    // values mean nothing), so a search may look at whole blocks.
    static constexpr qsizetype Slack = 64;

    explicit LogReader(QIODevice &device, Mode mode = Mode::Direct);
    ~LogReader();
    LogReader(const LogReader &) = delete;
    LogReader &operator=(const LogReader &) = delete;

    // The next bytes of the joined log; empty at the end and after a read
    // error. The view stays valid until the next call.
    QByteArrayView next();

    bool failed() const { return failed_; }

private:
    struct Cut {
        qsizetype offset; // of a left-out break in the chunk
        qsizetype length; // 1, or 2 for CR LF
    };
    // A chunk as read, with the breaks to leave out of it. The last one
    // holds no bytes of the device, only the break after the last line if
    // that was left out of the chunk before.
    struct Chunk {
        QByteArray bytes;
        qsizetype begin = 0; // where the bytes to hand out start
        qsizetype end = 0;
        std::vector<Cut> cuts;
        bool last = false;
        bool failed = false;
    };

    // Reads the device chunk by chunk, keeping what one chunk tells about
    // the next: the length of the line it ends in and a break at its end.
    class Unwrapper {
    public:
        void fill(QIODevice &device, Chunk &chunk);

    private:
        qsizetype lineLength_ = 0; // bytes of the physical line the last chunk ended in
        char held_[2] = {}; // a left-out break at the end of the last chunk,
        int heldLength_ = 0; // kept until more bytes show it was not the last
    };

    // The chunks the read-ahead thread fills, handed over in order.
    class ChunkQueue {
    public:
        static constexpr int Slots = 8;

        ChunkQueue(QIODevice &device);
        ~ChunkQueue();
        // The next filled chunk; the one taken before is free again.
        Chunk &take();

    private:
        void produce();

        QIODevice &device_;
        Unwrapper unwrapper_;
        Chunk chunks_[Slots];
        int filled_ = 0; // chunks ready, starting at takeAt_
        int takeAt_ = 0;
        bool holding_ = false; // the consumer holds the chunk before takeAt_
        bool stop_ = false;
        std::mutex mutex_;
        std::condition_variable changed_;
        std::thread thread_;
    };

    void nextChunk();

    QIODevice &device_;
    Unwrapper unwrapper_;
    Chunk own_;
    std::unique_ptr<ChunkQueue> queue_;
    const Chunk *chunk_ = nullptr;
    const char *pos_ = nullptr; // the part of the chunk not handed out yet
    const char *end_ = nullptr;
    size_t nextCut_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};
