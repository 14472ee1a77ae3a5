#include "runner/LogReader.h"

#include "runner/ByteSearch.h"

#include <QIODevice>

#include <cstring>

// Reads the next chunk and finds the breaks to leave out of it, in one
// pass over its line ends.
void LogReader::Unwrapper::fill(QIODevice &device, Chunk &chunk)
{
    if (chunk.bytes.size() < ChunkSize + Slack)
        chunk.bytes = QByteArray(ChunkSize + Slack, '\0');
    char *const data = chunk.bytes.data();
    chunk.cuts.clear();
    chunk.begin = 0;
    const qint64 got = device.read(data, ChunkSize);
    if (got <= 0) {
        chunk.last = true;
        chunk.failed = got < 0;
        // The break after the last line stays.
        chunk.end = chunk.failed ? 0 : heldLength_;
        std::memcpy(data, held_, size_t(chunk.end));
        heldLength_ = 0;
        return;
    }
    chunk.last = false;
    chunk.failed = false;
    chunk.end = got;
    if (heldLength_ > 0) {
        // A CR held from the last chunk and the LF that starts this one are
        // one break.
        if (heldLength_ == 1 && held_[0] == '\r' && data[0] == '\n') {
            held_[1] = '\n';
            heldLength_ = 2;
            chunk.begin = 1;
        }
        if (chunk.begin != got)
            heldLength_ = 0; // more follows, so the break goes
    }

    const char *const end = data + got;
    qsizetype lineStart = chunk.begin - lineLength_; // may lie before the chunk
    qsizetype skipTo = 0; // past the LF of a left-out CR LF
    ByteSearch::forEach<'\n', '\r'>(data + chunk.begin, end, [&](const char *brk) {
        const qsizetype at = brk - data;
        if (at < skipTo)
            return true;
        const qsizetype length = at - lineStart;
        lineStart = at + 1;
        if (length != WrapWidth)
            return true;
        const qsizetype breakLength = *brk == '\r' && brk + 1 != end && brk[1] == '\n' ? 2 : 1;
        chunk.cuts.push_back({ at, breakLength });
        if (brk + breakLength == end) {
            held_[0] = brk[0];
            held_[1] = breakLength == 2 ? brk[1] : '\0';
            heldLength_ = int(breakLength);
        }
        lineStart = skipTo = at + breakLength;
        return true;
    });
    lineLength_ = got - lineStart;
}

LogReader::ChunkQueue::ChunkQueue(QIODevice &device)
    : device_(device)
{
    for (Chunk &chunk : chunks_) {
        chunk.bytes = QByteArray(ChunkSize + Slack, '\0');
        chunk.cuts.reserve(ChunkSize / WrapWidth + 1);
    }
    thread_ = std::thread(&ChunkQueue::produce, this);
}

LogReader::ChunkQueue::~ChunkQueue()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// On the read-ahead thread. Once every slot is full it waits until half of
// them are free again, so the two threads wake each other seldom.
void LogReader::ChunkQueue::produce()
{
    for (bool waitForHalf = false;;) {
        int fillAt = 0;
        {
            std::unique_lock lock(mutex_);
            const auto free = [this] { return Slots - filled_ - (holding_ ? 1 : 0); };
            if (free() == 0)
                waitForHalf = true;
            changed_.wait(lock, [&] { return stop_ || free() >= (waitForHalf ? Slots / 2 : 1); });
            if (stop_)
                return;
            waitForHalf = false;
            fillAt = (takeAt_ + filled_) % Slots;
        }
        // The slot is the producer's alone until it is counted as filled.
        Chunk &chunk = chunks_[fillAt];
        unwrapper_.fill(device_, chunk);
        const bool last = chunk.last;
        {
            const std::lock_guard lock(mutex_);
            ++filled_;
        }
        changed_.notify_all();
        if (last)
            return;
    }
}

LogReader::Chunk &LogReader::ChunkQueue::take()
{
    std::unique_lock lock(mutex_);
    if (holding_) {
        holding_ = false;
        if (Slots - filled_ >= Slots / 2)
            changed_.notify_all();
    }
    changed_.wait(lock, [this] { return filled_ > 0; });
    Chunk &chunk = chunks_[takeAt_];
    takeAt_ = (takeAt_ + 1) % Slots;
    --filled_;
    holding_ = true;
    return chunk;
}

LogReader::LogReader(QIODevice &device, Mode mode)
    : device_(device)
{
    if (mode == Mode::ReadAhead)
        queue_ = std::make_unique<ChunkQueue>(device);
    else
        own_.cuts.reserve(ChunkSize / WrapWidth + 1);
}

LogReader::~LogReader() = default;

// Makes the next chunk the current one.
void LogReader::nextChunk()
{
    if (queue_) {
        chunk_ = &queue_->take();
    } else {
        unwrapper_.fill(device_, own_);
        chunk_ = &own_;
    }
    const char *const data = chunk_->bytes.constData();
    pos_ = data + chunk_->begin;
    end_ = data + chunk_->end;
    nextCut_ = 0;
    atEnd_ = chunk_->last;
    failed_ = chunk_->failed;
}

// Hands out the bytes between the left-out breaks as they are in the
// chunk, without copying them.
QByteArrayView LogReader::next()
{
    for (;;) {
        if (pos_ == end_) {
            if (atEnd_)
                return {};
            nextChunk();
            continue;
        }
        if (nextCut_ == chunk_->cuts.size()) {
            const QByteArrayView piece(pos_, end_ - pos_);
            pos_ = end_;
            return piece;
        }
        const Cut &cut = chunk_->cuts[nextCut_];
        const char *const cutAt = chunk_->bytes.constData() + cut.offset;
        if (pos_ != cutAt) {
            const QByteArrayView piece(pos_, cutAt - pos_);
            pos_ = cutAt;
            return piece;
        }
        pos_ = cutAt + cut.length;
        ++nextCut_;
    }
}
