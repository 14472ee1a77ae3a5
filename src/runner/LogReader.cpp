#include "LogReader.h"

#include "ByteSearch.h"

#include <QIODevice>

LogReader::LogReader(QIODevice &device)
    : device_(device)
{
    buffer_.resize(ChunkSize);
    cuts_.reserve(ChunkSize / WrapWidth + 1);
}

// Reads the next chunk and finds the breaks to leave out of it, in one
// pass over its line ends.
bool LogReader::readChunk()
{
    const qint64 got = device_.read(buffer_.data(), ChunkSize);
    if (got <= 0) {
        failed_ = got < 0;
        atEnd_ = true;
        return false;
    }
    const char *const data = buffer_.constData();
    pos_ = data;
    end_ = data + got;
    cuts_.clear();
    nextCut_ = 0;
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

    qsizetype lineStart = (pos_ - data) - lineLength_; // may lie before the chunk
    qsizetype skipTo = 0;                               // past the LF of a left-out CR LF
    ByteSearch::forEach<'\n', '\r'>(pos_, end_, [&](const char *brk) {
        const qsizetype at = brk - data;
        if (at < skipTo)
            return true;
        const qsizetype length = at - lineStart;
        lineStart = at + 1;
        if (length != WrapWidth)
            return true;
        const qsizetype breakLength = *brk == '\r' && brk + 1 != end_ && brk[1] == '\n' ? 2 : 1;
        cuts_.push_back({ at, breakLength });
        if (brk + breakLength == end_) {
            held_[0] = brk[0];
            held_[1] = breakLength == 2 ? brk[1] : '\0';
            heldLength_ = int(breakLength);
        }
        lineStart = skipTo = at + breakLength;
        return true;
    });
    lineLength_ = got - lineStart;
    return true;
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
        if (nextCut_ == cuts_.size()) {
            const QByteArrayView piece(pos_, end_ - pos_);
            pos_ = end_;
            return piece;
        }
        const Cut &cut = cuts_[nextCut_];
        const char *const cutAt = buffer_.constData() + cut.offset;
        if (pos_ != cutAt) {
            const QByteArrayView piece(pos_, cutAt - pos_);
            pos_ = cutAt;
            return piece;
        }
        pos_ = cutAt + cut.length;
        ++nextCut_;
    }
}
