#include "LogReader.h"

#include "ByteSearch.h"

#include <QIODevice>

#include <cstring>

LogReader::LogReader(QIODevice &device)
    : device_(device)
{
    buffer_.resize(ChunkSize);
}

bool LogReader::readChunk()
{
    const qint64 got = device_.read(buffer_.data(), ChunkSize);
    if (got <= 0) {
        failed_ = got < 0;
        atEnd_ = true;
        return false;
    }
    pos_ = buffer_.constData();
    end_ = pos_ + got;
    if (heldLength_ > 0) {
        // A CR held from the last chunk and the LF that starts this one are
        // one break.
        if (heldLength_ == 1 && held_[0] == '\r' && *pos_ == '\n') {
            held_[1] = '\n';
            heldLength_ = 2;
            ++pos_;
        }
        if (pos_ != end_)
            heldLength_ = 0; // more follows, so the break goes
    }
    return true;
}

// The next LF or CR from `from` on, or nullptr. Log lines are short, so
// this runs once every few dozen bytes.
const char *LogReader::findBreak(const char *from) const
{
    const char *found = ByteSearch::findFirst<false, '\n', '\r'>(from, end_, 0);
    return found == end_ ? nullptr : found;
}

// Hands out the bytes between the left-out breaks as they are in the
// buffer, without copying them.
QByteArrayView LogReader::next()
{
    for (;;) {
        if (pos_ == end_) {
            if (atEnd_ || !readChunk()) {
                if (failed_ || heldLength_ == 0)
                    return {};
                // The break after the last line stays.
                const qsizetype length = heldLength_;
                heldLength_ = 0;
                return QByteArrayView(held_, length);
            }
            continue;
        }
        const char *start = pos_;
        while (pos_ != end_) {
            const char *brk = findBreak(pos_);
            if (!brk) {
                lineLength_ += end_ - pos_;
                pos_ = end_;
                break;
            }
            lineLength_ += brk - pos_;
            pos_ = brk + 1;
            if (lineLength_ != WrapWidth) {
                lineLength_ = 0;
                continue;
            }
            lineLength_ = 0;
            held_[0] = *brk;
            heldLength_ = 1;
            if (*brk == '\r' && pos_ != end_ && *pos_ == '\n') {
                held_[1] = '\n';
                heldLength_ = 2;
                ++pos_;
            }
            if (pos_ != end_)
                heldLength_ = 0;
            if (brk != start)
                return QByteArrayView(start, brk - start);
            start = pos_;
        }
        if (pos_ != start)
            return QByteArrayView(start, pos_ - start);
    }
}
