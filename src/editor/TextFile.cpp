#include "editor/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cstdint>
#include <cstring>
#include <utility>

// Every conversion here is one pass over raw bytes with memchr/memcpy for
// the long runs: a 20 MB document is decoded in a few milliseconds, and no
// QString or per-line object is made on the way.

namespace TextFile {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr qsizetype kBomSize = 3;

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above
// U+10FFFF. Runs of ASCII are skipped eight bytes at a time.
bool isValidUtf8(const unsigned char *p, const unsigned char *end)
{
    while (p < end) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        qsizetype need;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (end - p <= need)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (qsizetype i = 2; i <= need; ++i)
            if (!isContinuation(p[i]))
                return false;
        p += need + 1;
    }
    return true;
}

// The style of the first line break; a text without any gets the platform's.
LineEnd detectLineEnd(const char *p, qsizetype size)
{
    const char *lf = static_cast<const char *>(std::memchr(p, '\n', size));
    const qsizetype searchCr = lf ? lf - p : size;
    const char *cr = static_cast<const char *>(std::memchr(p, '\r', searchCr));
    if (cr)
        return (cr + 1 < p + size && cr[1] == '\n') ? LineEnd::CRLF : LineEnd::CR;
    if (lf)
        return LineEnd::LF;
    return newDocumentFormat().lineEnd;
}

// UTF-8 in, UTF-8 out, in place from byte `from` on (dropping what lies
// before it, the BOM): CR LF and lone CR become LF. The text only shrinks,
// so a buffer that nobody else shares needs no second allocation.
void normaliseUtf8(QByteArray &text, qsizetype from)
{
    char *data = text.data(); // detaches if shared
    char *w = data;
    const char *p = data + from;
    const char *end = data + text.size();
    while (p < end) {
        const char *cr = static_cast<const char *>(std::memchr(p, '\r', end - p));
        const char *stop = cr ? cr : end;
        std::memmove(w, p, stop - p);
        w += stop - p;
        if (!cr)
            break;
        *w++ = '\n';
        p = cr + 1;
        if (p < end && *p == '\n')
            ++p;
    }
    text.truncate(w - data);
}

// Latin-1 in, UTF-8 out, with the same line-break normalisation.
QByteArray latin1ToUtf8(const char *p, qsizetype size)
{
    QByteArray out(size * 2, Qt::Uninitialized);
    char *w = out.data();
    const auto *s = reinterpret_cast<const unsigned char *>(p);
    const auto *end = s + size;
    while (s < end) {
        const unsigned char c = *s++;
        if (c < 0x80) {
            if (c == '\r') {
                *w++ = '\n';
                if (s < end && *s == '\n')
                    ++s;
            } else {
                *w++ = static_cast<char>(c);
            }
        } else {
            *w++ = static_cast<char>(0xC0 | (c >> 6));
            *w++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.truncate(w - out.data());
    return out;
}

const char *lineEndBytes(LineEnd lineEnd, qsizetype &size)
{
    switch (lineEnd) {
    case LineEnd::CRLF:
        size = 2;
        return "\r\n";
    case LineEnd::CR:
        size = 1;
        return "\r";
    case LineEnd::LF:
        break;
    }
    size = 1;
    return "\n";
}

QByteArray encodeUtf8(const QByteArray &text, const Format &format)
{
    if (format.lineEnd == LineEnd::LF && !format.byteOrderMark)
        return text; // shared, no copy
    qsizetype eolSize = 0;
    const char *eol = lineEndBytes(format.lineEnd, eolSize);
    const char *p = text.constData();
    const char *end = p + text.size();
    qsizetype breaks = 0;
    if (eolSize > 1)
        for (const char *q = p; (q = static_cast<const char *>(std::memchr(q, '\n', end - q))); ++q)
            ++breaks;
    QByteArray out(text.size() + breaks * (eolSize - 1) + (format.byteOrderMark ? kBomSize : 0),
        Qt::Uninitialized);
    char *w = out.data();
    if (format.byteOrderMark) {
        std::memcpy(w, kBom, kBomSize);
        w += kBomSize;
    }
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', end - p));
        const char *stop = lf ? lf : end;
        std::memcpy(w, p, stop - p);
        w += stop - p;
        if (!lf)
            break;
        std::memcpy(w, eol, eolSize);
        w += eolSize;
        p = lf + 1;
    }
    return out;
}

// False when a character above U+00FF (or a byte that is no UTF-8) is met.
bool encodeLatin1(const QByteArray &text, LineEnd lineEnd, QByteArray &out)
{
    qsizetype eolSize = 0;
    const char *eol = lineEndBytes(lineEnd, eolSize);
    out = QByteArray(text.size() * eolSize, Qt::Uninitialized);
    char *w = out.data();
    const auto *s = reinterpret_cast<const unsigned char *>(text.constData());
    const auto *end = s + text.size();
    while (s < end) {
        const unsigned char c = *s++;
        if (c == '\n') {
            std::memcpy(w, eol, eolSize);
            w += eolSize;
        } else if (c < 0x80) {
            *w++ = static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && s < end && isContinuation(*s)) {
            *w++ = static_cast<char>(((c & 0x03) << 6) | (*s++ & 0x3F));
        } else {
            return false;
        }
    }
    out.truncate(w - out.data());
    return true;
}

// Bytes taken by the UTF-8 character that starts with c (1 for a stray byte).
qsizetype utf8CharSize(unsigned char c)
{
    if (c >= 0xF0 && c <= 0xF7)
        return 4;
    if (c >= 0xE0)
        return c <= 0xEF ? 3 : 1;
    if (c >= 0xC0)
        return 2;
    return 1;
}

} // namespace

Format newDocumentFormat()
{
    Format format;
#ifdef Q_OS_WIN
    format.lineEnd = LineEnd::CRLF;
#endif
    return format;
}

// A file with mixed line ends is read with all of them turned into LF and
// saved with the style of its first line break; such a file is the one case
// where opening and saving an unchanged text changes its bytes.
//
// Takes the bytes by value: read() hands over its buffer, which is then
// converted in place.
namespace {
Loaded decodeOwned(QByteArray bytes)
{
    Loaded loaded;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    const auto *begin = reinterpret_cast<const unsigned char *>(data);

    const bool hasBom = size >= kBomSize && std::memcmp(data, kBom, kBomSize) == 0;
    if (!isValidUtf8(begin, begin + size)) {
        loaded.format.encoding = Encoding::Latin1;
        loaded.format.lineEnd = detectLineEnd(data, size);
        loaded.utf8 = latin1ToUtf8(data, size);
        return loaded;
    }
    loaded.format.encoding = Encoding::Utf8;
    loaded.format.byteOrderMark = hasBom;
    const qsizetype from = hasBom ? kBomSize : 0;
    loaded.format.lineEnd = detectLineEnd(data + from, size - from);
    if (hasBom || std::memchr(data, '\r', size))
        normaliseUtf8(bytes, from);
    loaded.utf8 = std::move(bytes);
    return loaded;
}
} // namespace

Loaded decode(const QByteArray &bytes)
{
    return decodeOwned(bytes);
}

QByteArray encode(const QByteArray &utf8WithLf, Format &format)
{
    if (format.encoding == Encoding::Latin1) {
        QByteArray out;
        if (encodeLatin1(utf8WithLf, format.lineEnd, out))
            return out;
        format.encoding = Encoding::Utf8; // keep every character
        format.byteOrderMark = false;
    }
    return encodeUtf8(utf8WithLf, format);
}

bool read(const QString &path, Loaded &loaded, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    loaded = decodeOwned(std::move(bytes));
    return true;
}

namespace {

// What stopped a write, in the user's terms where the system's own report
// is vague ("Unknown error" from a full disk): the folder that is missing or
// closed, or the disk that is full, by name.
QString writeFailure(const QString &path, qint64 size, const QString &reported)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists())
        return QCoreApplication::translate("TextFile", "The folder %1 does not exist.").arg(folder);
    if (!folderInfo.isDir())
        return QCoreApplication::translate("TextFile", "%1 is not a folder.").arg(folder);
    if (!folderInfo.isWritable())
        return QCoreApplication::translate("TextFile", "The folder %1 may not be written to.").arg(folder);
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < size + 64 * 1024)
        return QCoreApplication::translate("TextFile", "The disk is full: %1 needs %2 bytes, %3 are free on %4.")
            .arg(QFileInfo(path).fileName())
            .arg(size)
            .arg(storage.bytesAvailable())
            .arg(storage.rootPath());
    return reported;
}

} // namespace

bool write(const QString &path, const QByteArray &bytes, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = writeFailure(path, bytes.size(), file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        error = writeFailure(path, bytes.size(), file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = writeFailure(path, bytes.size(), file.errorString());
        return false;
    }
    return true;
}

QByteArray removeSoftLineBreaks(const QByteArray &utf8WithLf)
{
    static const QByteArray marker = QByteArrayLiteral("%%@");
    qsizetype found = utf8WithLf.indexOf(marker);
    if (found < 0)
        return utf8WithLf;
    const qsizetype size = utf8WithLf.size();
    const char *data = utf8WithLf.constData();
    QByteArray out(size, Qt::Uninitialized);
    char *w = out.data();
    qsizetype from = 0;
    while (found >= 0) {
        std::memcpy(w, data + from, found - from);
        w += found - from;
        from = found + marker.size();
        if (from < size)
            from = qMin(size, from + utf8CharSize(static_cast<unsigned char>(data[from])));
        // The search goes on behind the deletion, so a marker formed by the
        // joined text is not looked at again.
        found = utf8WithLf.indexOf(marker, from);
    }
    std::memcpy(w, data + from, size - from);
    w += size - from;
    out.truncate(w - out.data());
    return out;
}

} // namespace TextFile
