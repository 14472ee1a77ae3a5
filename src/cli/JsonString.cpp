#include "cli/JsonString.h"

#include <QString>

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

char *escapeOne(char *o, unsigned char c)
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
const char *escapeBlock(char *&o, const char *p, int valid, __m128i &seen)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    seen = _mm_or_si128(seen, v);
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
    const int plain = std::countr_zero(mask);
    o = escapeOne(o + plain, static_cast<unsigned char>(p[plain]));
    return p + plain + 1;
}
#endif

// Copies the bytes with '"', '\\' and control characters escaped, and
// clears ascii when a byte is not ASCII. The output has room for sixteen
// bytes more than it needs.
char *escaped(char *o, QByteArrayView utf8, bool &ascii)
{
    const char *p = utf8.data();
    const char *const end = p + utf8.size();
#if defined(__SSE2__)
    __m128i seen = _mm_setzero_si128();
    while (end - p >= 16)
        p = escapeBlock(o, p, 16, seen);
    if (p != end) {
        // The short rest goes through a padded copy, so it takes the same
        // way; most strings of a record are shorter than a block.
        alignas(16) char rest[32] = {};
        const qsizetype n = end - p;
        std::memcpy(rest, p, size_t(n));
        for (const char *q = rest; q != rest + n;)
            q = escapeBlock(o, q, int(rest + n - q), seen);
    }
    ascii = _mm_movemask_epi8(seen) == 0;
#else
    ascii = true;
    for (; p != end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        ascii = ascii && c < 0x80;
        if (c >= 0x20 && c != '"' && c != '\\')
            *o++ = char(c);
        else
            o = escapeOne(o, c);
    }
#endif
    return o;
}

} // namespace

namespace JsonString {

char *write(char *o, QByteArrayView utf8)
{
    char *const start = o;
    *o++ = '"';
    bool ascii = true;
    o = escaped(o, utf8, ascii);
    if (!ascii && !utf8.isValidUtf8()) {
        bool unused;
        o = escaped(start + 1, QString::fromUtf8(utf8).toUtf8(), unused);
    }
    *o++ = '"';
    return o;
}

void append(std::string &out, QStringView text)
{
    // One pass from UTF-16 to escaped UTF-8: encoding first and escaping
    // the bytes after costs half as much again on a large database.
    const size_t start = out.size();
    out.resize(start + room(size_t(text.size())));
    char *o = out.data() + start;
    *o++ = '"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            if (c >= 0x20 && c != u'"' && c != u'\\')
                *o++ = char(c);
            else
                o = escapeOne(o, static_cast<unsigned char>(c));
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i].unicode());
        else if (QChar::isSurrogate(c))
            code = 0xFFFD;
        if (code < 0x800) {
            *o++ = char(0xC0 | (code >> 6));
        } else if (code < 0x10000) {
            *o++ = char(0xE0 | (code >> 12));
            *o++ = char(0x80 | ((code >> 6) & 0x3F));
        } else {
            *o++ = char(0xF0 | (code >> 18));
            *o++ = char(0x80 | ((code >> 12) & 0x3F));
            *o++ = char(0x80 | ((code >> 6) & 0x3F));
        }
        *o++ = char(0x80 | (code & 0x3F));
    }
    *o++ = '"';
    out.resize(size_t(o - out.data()));
}

} // namespace JsonString
