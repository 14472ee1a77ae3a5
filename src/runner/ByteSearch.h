#pragma once

// Finding the bytes of a small fixed set in a run of bytes: the inner loops
// of the log scanner. With SSE2 sixteen bytes are tested at a time.

#include <QtGlobal>

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Where the compiler can make code for AVX2 beside the baseline, the
// searches take 32 bytes at a time on processors that have it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__AVX2__)
#define TAVREL_AVX2_DISPATCH 1
#define TAVREL_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>
#endif

namespace ByteSearch {

#if defined(TAVREL_AVX2_DISPATCH)
inline bool hasAvx2()
{
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return yes;
}

template <int Width, bool BlankPairs, char... Bytes>
TAVREL_AVX2 quint64 maskAvx2(const char *p, char before)
{
    quint64 mask = 0;
    quint64 blanks = 0;
    for (int block = 0; block < Width / 32; ++block) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32 * block));
        __m256i hits = _mm256_setzero_si256();
        ((hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(v, _mm256_set1_epi8(Bytes)))), ...);
        mask |= quint64(unsigned(_mm256_movemask_epi8(hits))) << (32 * block);
        if constexpr (BlankPairs)
            blanks |= quint64(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(' '))))) << (32 * block);
    }
    if constexpr (BlankPairs)
        mask |= blanks & (blanks << 1 | quint64(before == ' '));
    return mask;
}
#endif

// Bit i of the result is set when p[i] is one of Bytes or, when BlankPairs
// is set, a blank that follows a blank (before is the byte read just before
// p), for the Width bytes from p (16, 32, 48 or 64); all must be readable.
// One pass gives the places of every byte a loop has to look at in the
// window, so it walks them by bits instead of searching again after each.
template <int Width, bool BlankPairs, char... Bytes>
quint64 mask(const char *p, char before)
{
    static_assert(Width % 16 == 0 && Width >= 16 && Width <= 64);
#if defined(TAVREL_AVX2_DISPATCH)
    if constexpr (Width % 32 == 0) {
        if (hasAvx2())
            return maskAvx2<Width, BlankPairs, Bytes...>(p, before);
    }
#endif
    quint64 mask = 0;
    quint64 blanks = 0;
#if defined(__SSE2__)
    for (int block = 0; block < Width / 16; ++block) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * block));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, _mm_set1_epi8(Bytes)))), ...);
        mask |= quint64(unsigned(_mm_movemask_epi8(hits))) << (16 * block);
        if constexpr (BlankPairs)
            blanks |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))))) << (16 * block);
    }
#else
    for (int i = 0; i < Width; ++i) {
        const char c = p[i];
        if (((c == Bytes) || ...))
            mask |= quint64(1) << i;
        if constexpr (BlankPairs)
            if (c == ' ')
                blanks |= quint64(1) << i;
    }
#endif
    if constexpr (BlankPairs)
        mask |= blanks & (blanks << 1 | quint64(before == ' '));
    return mask;
}

// mask() for the bytes of a constant set (a std::array<char, N> or a
// std::string_view with static storage), so a set is written down once and
// both the searches and the lookup tables are made from it.
template <int Width, bool BlankPairs, const auto &Set>
quint64 maskOf(const char *p, char before)
{
    return [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        return mask<Width, BlankPairs, Set[I]...>(p, before);
    }
    (std::make_index_sequence<std::size(Set)>());
}

// A lookup table of a constant set of bytes.
template <const auto &Set>
constexpr auto table = [] {
    std::array<bool, 256> in {};
    for (const char c : Set)
        in[static_cast<unsigned char>(c)] = true;
    return in;
}();

// Calls f with a pointer to every byte in [p, end) that is one of Bytes, in
// order, until f returns false.
template <char... Bytes, typename F>
void forEach(const char *p, const char *end, F &&f)
{
#if defined(__SSE2__)
    const auto hitsIn = [](const char *block) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, _mm_set1_epi8(Bytes)))), ...);
        return unsigned(_mm_movemask_epi8(hits));
    };
    while (end - p >= 16) {
        for (unsigned mask = hitsIn(p); mask != 0; mask &= mask - 1)
            if (!f(p + std::countr_zero(mask)))
                return;
        p += 16;
    }
    if (p == end)
        return;
    // The rest, shorter than a block, goes through a padded copy: short
    // texts are common, and a byte at a time they cost most of the search.
    char rest[16] = {};
    std::memcpy(rest, p, size_t(end - p));
    for (unsigned mask = hitsIn(rest) & ((1u << (end - p)) - 1); mask != 0; mask &= mask - 1)
        if (!f(p + std::countr_zero(mask)))
            return;
#else
    for (; p != end; ++p)
        if (((*p == Bytes) || ...) && !f(p))
            return;
#endif
}

} // namespace ByteSearch
