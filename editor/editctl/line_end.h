// What ends a line of a file: a line feed, a carriage return followed by a
// line feed (one line end), or a carriage return alone. The editor's loader
// makes its lines by this rule, the output pane turns captured text into
// its lines by it, and find in files counts the lines of a file on disk by
// it, so that a place one of them names is the place the others show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace line_end {

const uint8_t kLF = 10;
const uint8_t kCR = 13;

// A byte that begins or is a line end.
inline bool is_end_byte(uint8_t b)
{
    return b == kLF || b == kCR;
}

// The length of the line end that begins with the byte at p[i] (a CR or an
// LF), the data ending at n: 2 for CR LF, 1 for an LF or a CR alone. A CR
// at the last byte of data that goes on later (more false) cannot be told
// yet: 0.
inline size_t length_at(const uint8_t* p, size_t i, size_t n, bool more = false)
{
    if (p[i] != kCR)
        return 1;
    if (i + 1 < n)
        return p[i + 1] == kLF ? 2 : 1;
    return more ? 0 : 1;
}

// The line ends that begin in [from, to) of data starting at begin: every
// CR, and every LF that does not follow a CR (the byte before from is
// looked at when it lies at or after begin). So the line of the byte at
// to is 1 + count(begin, begin, to), whatever the line ends are.
inline size_t count(const uint8_t* begin, const uint8_t* from, const uint8_t* to)
{
    size_t n = 0;
    const uint8_t* p = from;
    // The first byte alone: the one before it may lie outside the data.
    if (p < to) {
        n += *p == kCR || (*p == kLF && (p == begin || p[-1] != kCR));
        ++p;
    }
#if defined(__SSE2__)
    // Sixteen bytes at a time, each lane counting in a byte, summed before
    // it could overflow.
    const __m128i lf = _mm_set1_epi8(static_cast<char>(kLF));
    const __m128i cr = _mm_set1_epi8(static_cast<char>(kCR));
    const __m128i zero = _mm_setzero_si128();
    while (to - p >= 16) {
        const ptrdiff_t blocks = (to - p) / 16 < 255 ? (to - p) / 16 : 255;
        __m128i counts = zero;
        for (ptrdiff_t b = 0; b < blocks; ++b, p += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
            const __m128i ends = _mm_or_si128(
                _mm_cmpeq_epi8(x, cr), _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(x, lf)));
            counts = _mm_sub_epi8(counts, ends);
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        n += static_cast<size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    }
#endif
    for (; p < to; ++p)
        n += *p == kCR || (*p == kLF && p[-1] != kCR);
    return n;
}

inline size_t count(const char* begin, const char* from, const char* to)
{
    return count(reinterpret_cast<const uint8_t*>(begin), reinterpret_cast<const uint8_t*>(from),
                 reinterpret_cast<const uint8_t*>(to));
}

} // namespace line_end
