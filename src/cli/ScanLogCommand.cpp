// tavrel-cli scan-log FILE.log: the entries of a LaTeX or BibTeX log, one
// JSON object per line, in scan order.
#include "CliCommon.h"
#include "Commands.h"

#include "LogScanner.h"

#include <QFile>

#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>
#include <algorithm>

namespace {

// Writes the entries as QJsonDocument's compact form would (keys in its
// order, the same escapes), straight from the log's bytes: a log can hold
// hundreds of thousands of entries, and building JSON objects of them
// costs many times the scan itself. Bytes that are not valid UTF-8 take
// the way through QString, so they become U+FFFD exactly as elsewhere.
class JsonLinesWriter
{
public:
    JsonLinesWriter()
        : buffer_(FlushSize * 2)
    {
    }
    ~JsonLinesWriter() { flush(); }

    void write(const LogEntryView &entry)
    {
        const QLatin1StringView type = LogCategoryCaption(entry.category);
        // Room for the worst case: every byte escaped as \u00XX, and a
        // replaced byte takes three.
        const size_t worst
                = 6 * size_t(entry.file.size() + entry.lineText.size() + entry.path.size() + entry.text.size() + type.size())
                + 64 + 16;
        if (used_ + worst > buffer_.size()) {
            flush();
            if (worst > buffer_.size())
                buffer_.resize(worst);
        }
        char *o = buffer_.data() + used_;
        o = literal(o, "{\"file\":");
        o = string(o, entry.file);
        o = literal(o, ",\"line\":");
        o = string(o, entry.lineText);
        o = literal(o, ",\"path\":");
        o = string(o, entry.path);
        o = literal(o, ",\"text\":");
        o = string(o, entry.text);
        o = literal(o, ",\"type\":");
        o = string(o, QByteArrayView(type.data(), type.size()));
        o = literal(o, "}\n");
        used_ = size_t(o - buffer_.data());
        if (used_ >= FlushSize)
            flush();
    }

    void flush()
    {
        std::fwrite(buffer_.data(), 1, used_, stdout);
        used_ = 0;
    }

private:
    static constexpr size_t FlushSize = 64 * 1024;

    template <size_t N>
    static char *literal(char *o, const char (&text)[N])
    {
        std::memcpy(o, text, N - 1);
        return o + N - 1;
    }

    static char *string(char *o, QByteArrayView utf8)
    {
        *o++ = '"';
        if (utf8.isValidUtf8()) {
            o = escaped(o, utf8);
        } else {
            const QByteArray fixed = QString::fromUtf8(utf8).toUtf8();
            o = escaped(o, fixed);
        }
        *o++ = '"';
        return o;
    }

    static char *escapeOne(char *o, unsigned char c)
    {
        static constexpr char hex[] = "0123456789abcdef";
        *o++ = '\\';
        switch (c) {
        case '"':
        case '\\':
            *o++ = char(c);
            break;
        case '\b':
            *o++ = 'b';
            break;
        case '\f':
            *o++ = 'f';
            break;
        case '\n':
            *o++ = 'n';
            break;
        case '\r':
            *o++ = 'r';
            break;
        case '\t':
            *o++ = 't';
            break;
        default:
            *o++ = 'u';
            *o++ = '0';
            *o++ = '0';
            *o++ = hex[c >> 4];
            *o++ = hex[c & 0xf];
        }
        return o;
    }

#if defined(__SSE2__)
    // Copies the first `valid` of the sixteen bytes at p up to and including
    // the first that needs an escape, and returns where it stopped. Sixteen
    // bytes can always be read at p and written at o.
    static const char *escapeBlock(char *&o, const char *p, int valid)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i special
                = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                               _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1f)), v));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o), v);
        unsigned mask = unsigned(_mm_movemask_epi8(special));
        if (valid < 16)
            mask &= (1u << valid) - 1;
        if (mask == 0) {
            o += valid;
            return p + valid;
        }
        const int plain = __builtin_ctz(mask);
        o = escapeOne(o + plain, static_cast<unsigned char>(p[plain]));
        return p + plain + 1;
    }
#endif

    // Copies the bytes with '"', '\\' and control characters escaped. The
    // output has room for sixteen bytes more than it needs.
    static char *escaped(char *o, QByteArrayView utf8)
    {
        const char *p = utf8.data();
        const char *const end = p + utf8.size();
#if defined(__SSE2__)
        while (end - p >= 16)
            p = escapeBlock(o, p, 16);
        if (p != end) {
            // The short rest goes through a padded copy, so it takes the
            // same way; most strings of an entry are shorter than a block.
            alignas(16) char rest[32] = {};
            const qsizetype n = end - p;
            std::memcpy(rest, p, size_t(n));
            for (const char *q = rest; q != rest + n;)
                q = escapeBlock(o, q, int(rest + n - q));
        }
#else
        for (; p != end; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c >= 0x20 && c != '"' && c != '\\')
                *o++ = char(c);
            else
                o = escapeOne(o, c);
        }
#endif
        return o;
    }

    std::vector<char> buffer_;
    size_t used_ = 0;
};

} // namespace

int runScanLog(const QStringList &arguments)
{
    if (arguments.size() != 1 || arguments.first().startsWith(u'-'))
        return Cli::usageError(QStringLiteral("usage: tavrel-cli scan-log FILE.log"));
    const QString path = arguments.first();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Cli::inputError(path + QStringLiteral(": ") + file.errorString());

    JsonLinesWriter writer;
    LogScanner scanner;
    const bool read = scanner.scan(file, LogScanner::ViewSink([&writer](const LogEntryView &entry) {
                                       writer.write(entry);
                                   }));
    writer.flush();
    std::fflush(stdout);
    if (!read)
        return Cli::inputError(LogReadErrorText(path));
    return Cli::Success;
}
