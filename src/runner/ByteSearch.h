#pragma once

// Finding the first byte of a small fixed set in a run of bytes: the inner
// loop of the log scanner. With SSE2 sixteen bytes are tested at a time.

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ByteSearch {

// The first byte in [p, end) that is one of Bytes or, when BlankPairs is
// set, a blank that follows a blank (before is the byte read just before
// p); end when there is none.
template <bool BlankPairs, char... Bytes>
const char *findFirst(const char *p, const char *end, char before)
{
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi8(' ');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, _mm_set1_epi8(Bytes)))), ...);
        unsigned mask = unsigned(_mm_movemask_epi8(hits));
        if constexpr (BlankPairs) {
            const unsigned blanks = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank)));
            mask |= blanks & ((blanks << 1) | (before == ' ' ? 1u : 0u));
            before = p[15];
        }
        if (mask != 0)
            return p + std::countr_zero(mask);
        p += 16;
    }
#endif
    for (; p != end; ++p) {
        const char c = *p;
        if (((c == Bytes) || ...))
            return p;
        if constexpr (BlankPairs) {
            if (c == ' ' && before == ' ')
                return p;
            before = c;
        }
    }
    return end;
}

// Calls f with a pointer to every byte in [p, end) that is one of Bytes, in
// order, until f returns false.
template <char... Bytes, typename F>
void forEach(const char *p, const char *end, F &&f)
{
#if defined(__SSE2__)
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, _mm_set1_epi8(Bytes)))), ...);
        for (unsigned mask = unsigned(_mm_movemask_epi8(hits)); mask != 0; mask &= mask - 1)
            if (!f(p + std::countr_zero(mask)))
                return;
        p += 16;
    }
#endif
    for (; p != end; ++p)
        if (((*p == Bytes) || ...) && !f(p))
            return;
}

} // namespace ByteSearch
