#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;

// How the bytes of a database become text.
enum class TBibEncoding {
    Utf8, // invalid sequences become U+FFFD
    Latin1,
};

// One token of a database. A value part (kind 0) that was delimited keeps
// its opening delimiter in Delimiter and the text between the delimiters in
// Text; a bare word or the concatenation operator " # " has Delimiter 0.
struct TToken {
    enum Kind {
        ValuePart = 0,
        EntryType = 1,
        Name = 2,
        EndOfInput = 3
    };

    int Kind = EndOfInput;
    QString Text;
    char Delimiter = 0;
    qint64 At = 0; // byte offset of the '@' of an entry type
};

// Splits a database into tokens. It reads its input through a fixed window
// of bytes, so a file of any size takes the same memory. Only ASCII bytes
// steer it; the text of a token is decoded from the runs of bytes it keeps,
// which never split a character.
class TBibTokenizer {
public:
    enum State {
        ExpectName = 0,
        ExpectValue = 1,
        BetweenEntries = 2
    };

    // Reads from device in chunks of chunkSize bytes.
    TBibTokenizer(QIODevice *device, TBibEncoding encoding, qsizetype chunkSize = 65536);
    // Reads bytes that stay valid while the tokenizer lives.
    TBibTokenizer(QByteArrayView bytes, TBibEncoding encoding);

    TToken Next();

    State state() const { return state_; }
    void setState(State state) { state_ = state; }

    // Bytes consumed so far.
    qint64 offset() const { return chunkOffset_ + (pos_ - chunkBegin_); }

    // Called with the share of total read (in percent) once per 300 bytes.
    void setProgress(qint64 total, std::function<void(int)> progress);

private:
    bool fill();
    bool atEnd();
    void readUntil(unsigned char stopBit, QString *out, bool breakIsBlank = false);
    void appendText(QString *out, const char *from, const char *to) const;
    void reportProgress();

    QIODevice *device_ = nullptr;
    TBibEncoding encoding_;
    std::vector<char> buffer_;
    qsizetype carry_ = 0; // bytes held back so no chunk splits a character
    const char *chunkBegin_ = nullptr;
    const char *pos_ = nullptr;
    const char *end_ = nullptr;
    qint64 chunkOffset_ = 0;
    State state_ = BetweenEntries;

    std::function<void(int)> progress_;
    qint64 progressTotal_ = 0;
    qint64 nextProgress_ = 0;
};
