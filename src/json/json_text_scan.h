#pragma once
// Scanning runs of ordinary characters: most of a reply is the characters of names and
// strings between their quotes, and finding where such a run ends is the parser's
// commonest step. Eight code units are compared at a time where the processor allows.

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace melvanto::json_chars {

// The first code unit in [from, end) that is `a`, `b` or `c`, or `end`.
inline const char16_t* FindStop(const char16_t* from, const char16_t* end, char16_t a, char16_t b,
                                char16_t c) noexcept {
    const char16_t* p = from;
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    const __m128i vc = _mm_set1_epi16(static_cast<short>(c));
    for (; end - p >= 8; p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, va), _mm_cmpeq_epi16(units, vb)),
                         _mm_cmpeq_epi16(units, vc));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0) return p + std::countr_zero(mask) / 2;
    }
#endif
    while (p != end && *p != a && *p != b && *p != c)
        ++p;
    return p;
}

// The first code unit in [from, end) that is `a` or `b`, or `end`.
inline const char16_t* FindStop(const char16_t* from, const char16_t* end, char16_t a,
                                char16_t b) noexcept {
    return FindStop(from, end, a, b, b);
}

} // namespace melvanto::json_chars
