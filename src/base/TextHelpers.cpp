/*
 * Small text helpers for file names, digit extraction and line splitting, plus a UTF-8 check that
 * reads a device in 64 KiB chunks, so a file of any size is tested without being held whole.
 */
#include "base/TextHelpers.h"

#include <QByteArray>
#include <QIODevice>

#include <cstring>

QString StripExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot);
}

QString DefaultExtension(const QString &name, const QString &ext)
{
    qsizetype separator = name.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    // Only the part after the last separator is searched for a dot, so "dir.x/file" still gets
    // ext. On Windows a backslash also counts as a separator.
    separator = qMax(separator, name.lastIndexOf(QLatin1Char('\\')));
#endif
    return name.indexOf(QLatin1Char('.'), separator + 1) < 0 ? name + ext : name;
}

namespace {
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

int DigitsToInt(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && !isAsciiDigit(text.at(first)))
        ++first;
    qsizetype last = text.size() - 1;
    while (last >= first && !isAsciiDigit(text.at(last)))
        --last;
    // Example: "(-12)" narrows to "12" and gives 12. In "1a2" the "a" stays inside, so toInt fails
    // and 0 comes back, as it also does on overflow.
    if (first > last)
        return 0;
    bool ok = false;
    const int value = text.mid(first, last - first + 1).toInt(&ok, 10);
    return ok ? value : 0;
}

bool IsValidUtf8(QIODevice &device)
{
    constexpr qsizetype chunk = 65536;
    QByteArray buffer;
    qsizetype carry = 0;
    for (;;) {
        buffer.resize(carry + chunk);
        const qint64 got = device.read(buffer.data() + carry, chunk);
        // At the end of input, or on a read error, the held-back bytes must stand alone. A
        // character cut off at the very end therefore fails.
        if (got <= 0)
            return QByteArrayView(buffer.constData(), carry).isValidUtf8();
        const qsizetype size = carry + qsizetype(got);
        // Hold back a character the chunk ends in the middle of.
        qsizetype tail = 0;
        // Continuation bytes are stepped over and the first lead byte decides. Example: a chunk
        // ending in E2 82 finds E2 at k=2, which needs 3 bytes, so tail=2 and both bytes wait at
        // the buffer's front for the next chunk.
        for (qsizetype k = 1; k <= 3 && k <= size; ++k) {
            const auto b = static_cast<unsigned char>(buffer[size - k]);
            if (b < 0x80)
                break;
            if (b >= 0xC0) {
                tail = (b >= 0xF0 ? 4 : b >= 0xE0 ? 3
                                                  : 2)
                        > k
                    ? k
                    : 0;
                break;
            }
        }
        if (!QByteArrayView(buffer.constData(), size - tail).isValidUtf8())
            return false;
        std::memmove(buffer.data(), buffer.constData() + size - tail, size_t(tail));
        carry = tail;
    }
}

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
            continue;
        lines.append(text.sliced(start, i - start).toString());
        // CR LF counts as one line end, so "a\r\n\nb\n" gives "a", "", "b".
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start).toString());
    return lines;
}
