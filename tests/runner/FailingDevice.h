/*
 * Serves its bytes as a sequential device until failAt; after that, each read sets an error string
 * and returns -1, and writes always return -1.
 */
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

// A device that gives its data up to a given byte and then fails to read.
class FailingDevice : public QIODevice {
public:
    FailingDevice(QByteArray data, qint64 failAt)
        : data_(std::move(data)), failAt_(failAt)
    {
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (position_ >= failAt_) {
            setErrorString(QStringLiteral("simulated read error"));
            return -1;
        }
        // A read takes the least of what was asked, the bytes left before failAt and the bytes
        // left in data, so it returns 0 if data runs out first.
        const qint64 n = std::min({ maxSize, failAt_ - position_, qint64(data_.size()) - position_ });
        std::memcpy(data, data_.constData() + position_, size_t(n));
        position_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 failAt_;
    qint64 position_ = 0;
};
