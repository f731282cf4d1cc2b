// Counting and finding line breaks fast: eight bytes at a time, because the
// line of an offset is looked up after every keystroke in texts of many
// megabytes.
#pragma once

#include <cstdint>
#include <cstring>

#include "editor/editctl/text_state.h"

namespace break_count {

inline uint64_t load8(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Number of zero bytes in a word (exact, no carries between bytes).
inline int zero_bytes(uint64_t x)
{
    const uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    uint64_t y = (x & low7) + low7;
    y = ~(y | x | low7);
    // One bit per zero byte at bit 7; the multiplication sums the bytes.
    return static_cast<int>(((y >> 7) * 0x0101010101010101ULL) >> 56);
}

// Whether a word holds a byte below 14, as every byte counted here is (CR,
// tab, tab fill, soft break). Most words of a text hold none: they are
// passed with this one test.
inline bool has_low_byte(uint64_t w)
{
    // The borrow of a byte below 14 may mark bytes above it too, never
    // one when there is none.
    return ((w - 0x0E0E0E0E0E0E0E0EULL) & ~w & 0x8080808080808080ULL) != 0;
}

inline int breaks_in_word(uint64_t w, bool wrap)
{
    if (!has_low_byte(w))
        return 0;
    int n = zero_bytes(w ^ 0x0D0D0D0D0D0D0D0DULL);
    if (wrap)
        n += zero_bytes(w ^ 0x0202020202020202ULL);
    return n;
}

inline bool is_break(uint8_t b, bool wrap)
{
    return b == kCarriageReturn || (wrap && b == kSoftBreak);
}

// Bytes equal to b in t[0, n).
inline int count_byte(const uint8_t* t, int n, uint8_t b)
{
    const uint64_t pattern = 0x0101010101010101ULL * b;
    int k = 0, i = 0;
    for (; i + 8 <= n; i += 8)
        k += zero_bytes(load8(t + i) ^ pattern);
    for (; i < n; ++i)
        k += t[i] == b;
    return k;
}

// The bytes of t[0, n) that the store counts per chunk: CRs, soft breaks,
// tab fill bytes and tabs, in one pass.
struct Kinds {
    int cr = 0, soft = 0, fill = 0, tab = 0;
};
inline Kinds count_kinds(const uint8_t* t, int n)
{
    Kinds k;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t w = load8(t + i);
        if (!has_low_byte(w))
            continue;
        k.cr += zero_bytes(w ^ 0x0D0D0D0D0D0D0D0DULL);
        k.soft += zero_bytes(w ^ 0x0202020202020202ULL);
        k.fill += zero_bytes(w ^ 0x0101010101010101ULL);
        k.tab += zero_bytes(w ^ 0x0909090909090909ULL);
    }
    for (; i < n; ++i) {
        k.cr += t[i] == kCarriageReturn;
        k.soft += t[i] == kSoftBreak;
        k.fill += t[i] == kFillByte;
        k.tab += t[i] == kTab;
    }
    return k;
}

// Tab fill bytes and soft breaks in t[0, n): the layout bytes.
inline int count_layout(const uint8_t* t, int n)
{
    int k = 0, i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t w = load8(t + i);
        if (has_low_byte(w))
            k += zero_bytes(w ^ 0x0101010101010101ULL) + zero_bytes(w ^ 0x0202020202020202ULL);
    }
    for (; i < n; ++i)
        k += t[i] == kFillByte || t[i] == kSoftBreak;
    return k;
}

// Line breaks in t[from, to).
inline int count(const uint8_t* t, int from, int to, bool wrap)
{
    int n = 0, i = from;
    for (; i + 8 <= to; i += 8)
        n += breaks_in_word(load8(t + i), wrap);
    for (; i < to; ++i)
        n += is_break(t[i], wrap);
    return n;
}

// Offset behind the n-th line break in t[from, to) (n >= 1), or -1 when
// there are fewer; *found gets the number of breaks seen then.
inline int after_nth(const uint8_t* t, int from, int to, int n, bool wrap, int* found)
{
    int seen = 0, i = from;
    for (; i + 8 <= to; i += 8) {
        int k = breaks_in_word(load8(t + i), wrap);
        if (seen + k >= n)
            break;
        seen += k;
    }
    for (; i < to; ++i) {
        if (is_break(t[i], wrap) && ++seen == n) {
            *found = seen;
            return i + 1;
        }
    }
    *found = seen;
    return -1;
}

} // namespace break_count
