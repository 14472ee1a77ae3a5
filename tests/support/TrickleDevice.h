#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

// A sequential device that hands out its bytes at most `piece` at a time,
// so readers are tried on every way their input can arrive in parts.
class TrickleDevice : public QIODevice {
public:
    TrickleDevice(const QByteArray &data, qint64 piece) : data_(data), piece_(piece) { }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min({ maxSize, piece_, qint64(data_.size()) - position_ });
        std::memcpy(data, data_.constData() + position_, size_t(n));
        position_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 piece_;
    qint64 position_ = 0;
};
