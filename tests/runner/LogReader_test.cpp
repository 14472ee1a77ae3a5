/*
 * Tests LogReader, which hands out a log in pieces with the breaks TeX puts after 79-byte lines
 * removed, in both Direct and ReadAhead modes. The cases cover ordinary breaks, breaks straddling
 * a chunk end, a device that fails mid-read, and a long log read ahead in full or dropped early.
 */
#include "runner/LogReader.h"

#include "FailingDevice.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

constexpr LogReader::Mode modes[] = { LogReader::Mode::Direct, LogReader::Mode::ReadAhead };

// The input is copied because QBuffer needs a non-const array. Pieces are read until an empty one
// marks the end.
QByteArray joined(const QByteArray &raw, LogReader::Mode mode)
{
    QByteArray input = raw;
    QBuffer device(&input);
    device.open(QIODevice::ReadOnly);
    LogReader reader(device, mode);
    QByteArray out;
    for (QByteArrayView piece; !(piece = reader.next()).isEmpty();)
        out += piece;
    EXPECT_FALSE(reader.failed());
    return out;
}

// Both ways of reading give the same bytes.
QByteArray joined(const QByteArray &raw)
{
    const QByteArray direct = joined(raw, LogReader::Mode::Direct);
    EXPECT_EQ(joined(raw, LogReader::Mode::ReadAhead), direct);
    return direct;
}

QByteArray line(int length, char fill = 'x')
{
    return QByteArray(length, fill);
}

TEST(LogReader, breakAfterA79ByteLineIsLeftOut)
{
    const QByteArray l79 = line(79);
    // Length counts from the previous line end, and a break is dropped only when text follows it.
    // In "79 bytes, LF, LF, next", the first LF goes and the second stays.
    const struct {
        const char *name;
        QByteArray raw, expected;
    } cases[] = {
        { "LF", l79 + "\nrest\n", l79 + "rest\n" },
        { "CR LF", l79 + "\r\nrest\r\n", l79 + "rest\r\n" },
        { "CR", l79 + "\rrest\r", l79 + "rest\r" },
        { "78 bytes stay", line(78) + "\nrest", line(78) + "\nrest" },
        { "80 bytes stay", line(80) + "\nrest", line(80) + "\nrest" },
        { "each wrapped line", l79 + "\n" + line(79, 'y') + "\nz\n", l79 + line(79, 'y') + "z\n" },
        { "a line ending in the empty line TeX adds", l79 + "\n\nnext", l79 + "\nnext" },
        { "length counts from the previous break", "ab\r\n" + l79 + "\nc", "ab\r\n" + l79 + "c" },
        { "not after the last line (LF)", "a\n" + l79 + "\n", "a\n" + l79 + "\n" },
        { "not after the last line (CR LF)", l79 + "\r\n", l79 + "\r\n" },
        { "no break at the end", l79, l79 },
        { "empty", QByteArray(), QByteArray() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(joined(c.raw), c.expected) << c.name;
}

// The reader takes the log in chunks; a break that straddles a chunk's end
// behaves as anywhere else.
TEST(LogReader, breaksAtTheEndOfAChunk)
{
    // Filler lines of 10 bytes up to a 79-byte line whose break starts at
    // the last byte of the first chunk.
    const qsizetype lineStart = LogReader::ChunkSize - 1 - 79;
    // For a ChunkSize of N, the 79-byte line fills bytes N-80 to N-2, so its break starts at byte
    // N-1, the last of the first chunk.
    QByteArray filler;
    while (filler.size() + 10 <= lineStart)
        filler += line(9, 'f') + '\n';
    // A final shorter line pads the filler to exactly lineStart bytes, which the assert checks.
    filler += line(lineStart - filler.size() - 1, 'g') + '\n';
    ASSERT_EQ(filler.size(), lineStart);
    const QByteArray head = filler + line(79);

    const struct {
        const char *name;
        QByteArray tail, expected;
    } cases[] = {
        { "CR | LF", "\r\nrest", "rest" },
        { "LF | more", "\nrest", "rest" },
        { "CR | end", "\r", "\r" },
        { "CR | LF end", "\r\n", "\r\n" },
        { "LF | end", "\n", "\n" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(joined(head + c.tail), head + c.expected) << c.name;
}

TEST(LogReader, reportsAReadError)
{
    for (const LogReader::Mode mode : modes) {
        // The device fails at byte 5, so "(./a." comes out before failed() turns true. Unbuffered
        // makes each read go straight to the device.
        FailingDevice device("(./a.tex\n", 5);
        device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        LogReader reader(device, mode);
        QByteArray out;
        for (QByteArrayView piece; !(piece = reader.next()).isEmpty();)
            out += piece;
        EXPECT_TRUE(reader.failed());
        EXPECT_EQ(out, QByteArray("(./a."));
    }
}

// A log many chunks long, with wrapped lines across chunk ends, comes out
// whole; and a reader left before the end stops its read-ahead thread.
TEST(LogReader, readAheadOverManyChunks)
{
    QByteArray raw;
    // Lines of 79, 80 and 81 bytes in turn, alternating LF and CR LF, until the log is 40 chunks
    // long. The break after every third line is dropped, so the output is shorter.
    for (int i = 0; raw.size() < 40 * LogReader::ChunkSize; ++i)
        raw += line(79 + i % 3, char('a' + i % 26)) + (i % 2 ? "\r\n" : "\n");
    const QByteArray got = joined(raw, LogReader::Mode::ReadAhead);
    EXPECT_EQ(got, joined(raw, LogReader::Mode::Direct));
    EXPECT_LT(got.size(), raw.size());

    QBuffer device(&raw);
    device.open(QIODevice::ReadOnly);
    {
        LogReader reader(device, LogReader::Mode::ReadAhead);
        EXPECT_FALSE(reader.next().isEmpty());
    }
    // The reader was destroyed after one piece, and the device was not read to its end, which
    // shows the read-ahead stopped.
    EXPECT_LT(device.pos(), raw.size());
}

} // namespace
