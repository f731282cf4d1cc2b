#include "editor/tools/search_match.h"

#include "editor/editctl/break_count.h"
#include "editor/editctl/line_end.h"
#include "editor/syntax/lexical.h"
#include "editor/tools/search_request.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const ptrdiff_t kLongLine = 32767;
const size_t kLongLineShown = 40;

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsWordByte(unsigned char c)
{
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

CSearchPattern::CSearchPattern(const char* text, size_t length, uint32_t flags) : flags_(flags)
{
    const bool matchCase = (flags & kSearchMatchCase) != 0;
    for (int c = 0; c < 256; ++c) {
        const unsigned char b = static_cast<unsigned char>(c);
        // Upper- and lower-case forms of an ASCII letter differ in bit 0x20 only.
        fold_[c] = !matchCase && IsAsciiLetter(b) ? static_cast<unsigned char>(b | 0x20) : b;
    }
    if (!text || length == 0)
        return;
    folded_.resize(length);
    for (size_t i = 0; i < length; ++i)
        folded_[i] = static_cast<char>(fold_[static_cast<unsigned char>(text[i])]);

    const uint64_t ones = 0x0101010101010101ULL;
    const unsigned char first = static_cast<unsigned char>(folded_[0]);
    const unsigned char last = static_cast<unsigned char>(folded_[length - 1]);
    first_ = first * ones;
    last_ = last * ones;
    // A folded letter is the lower-case one: setting bit 0x20 of a byte
    // gives it when the byte is that letter in either case (and turns a few
    // other bytes into it too; the whole comparison sorts those out).
    firstFold_ = !matchCase && IsAsciiLetter(first) ? 0x20 * ones : 0;
    lastFold_ = !matchCase && IsAsciiLetter(last) ? 0x20 * ones : 0;
}

bool CSearchPattern::Matches(const char* p) const
{
    const size_t length = folded_.size();
    for (size_t i = 0; i < length; ++i) {
        if (fold_[static_cast<unsigned char>(p[i])] != static_cast<unsigned char>(folded_[i]))
            return false;
    }
    return true;
}

// The first window at or after p (starting before last) that holds the text.
const char* CSearchPattern::FindCandidate(const char* p, const char* last) const
{
    const size_t back = folded_.size() - 1;
#if defined(__SSE2__)
    // Sixteen windows at a time where the processor has SSE2.
    const __m128i first = _mm_set1_epi8(static_cast<char>(first_));
    const __m128i lastByte = _mm_set1_epi8(static_cast<char>(last_));
    const __m128i firstFold = _mm_set1_epi8(static_cast<char>(firstFold_));
    const __m128i lastFold = _mm_set1_epi8(static_cast<char>(lastFold_));
    for (; last - p >= 16; p += 16) {
        const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), firstFold);
        const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + back)), lastFold);
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, lastByte))));
        for (; mask != 0; mask &= mask - 1) {
            const char* candidate = p + __builtin_ctz(mask);
            if (Matches(candidate))
                return candidate;
        }
    }
#endif
    const uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    // Eight windows at a time: a byte of z is zero where a window starts with
    // the text's first byte and ends with its last byte (folded as asked).
    for (; last - p >= 8; p += 8) {
        const uint8_t* u = reinterpret_cast<const uint8_t*>(p);
        const uint64_t z = ((break_count::load8(u) | firstFold_) ^ first_) |
                           ((break_count::load8(u + back) | lastFold_) ^ last_);
        // Bit 7 of each byte that is zero (exact: no carries between bytes).
        if (~(((z & low7) + low7) | z | low7) == 0)
            continue;
        for (int i = 0; i < 8; ++i) {
            if (Matches(p + i))
                return p + i;
        }
    }
    for (; p < last; ++p) {
        if (Matches(p))
            return p;
    }
    return nullptr;
}

const char* CSearchPattern::Find(const char* from, const char* begin, const char* end) const
{
    return Find(from, begin, end, end);
}

const char* CSearchPattern::Find(const char* from, const char* begin, const char* end, const char* limit,
                                 const char** next) const
{
    if (next)
        *next = limit > from ? limit : from;
    const size_t length = folded_.size();
    if (!from || length == 0 || from < begin || end < from || static_cast<size_t>(end - from) < length)
        return nullptr;
    const char* last = end - length + 1; // candidates start before this
    if (limit < last)
        last = limit;
    if (last <= from)
        return nullptr;
    const char* p = from;
    for (;;) {
        const char* candidate = FindCandidate(p, last);
        if (!candidate) {
            if (next && p > *next)
                *next = p; // a rejected word reached past the limit
            return nullptr;
        }
        p = candidate;
        if (flags_ & kSearchWholeWords) {
            const bool before = p > begin && IsWordByte(static_cast<unsigned char>(p[-1]));
            const bool after = p + length < end && IsWordByte(static_cast<unsigned char>(p[length]));
            if (before || after) {
                p += length;
                continue;
            }
        }
        if ((flags_ & kSearchSkipComments) && IsInsideComment(p, begin)) {
            ++p;
            continue;
        }
        return p;
    }
}

const char* FindSearchText(const char* from, const char* begin, const char* end, const char* text,
                           size_t length, uint32_t flags)
{
    if (!text || length == 0)
        return nullptr;
    return CSearchPattern(text, length, flags).Find(from, begin, end);
}

void CLineCounter::Reset(const char* begin)
{
    begin_ = counted_ = lineStart_ = begin;
    line_ = 1;
}

void CLineCounter::Locate(const char* pos, int* line, int* column)
{
    if (pos < counted_)
        Reset(begin_); // asked about an earlier place: count again from the start
    // Line ends by the editor's rule: LF, CR LF or a CR alone.
    const int lines = static_cast<int>(line_end::count(begin_, counted_, pos));
    line_ += lines;
    // The line starts behind the last line end before pos, when there is
    // one since the last position asked about.
    for (const char* q = pos; q > counted_; --q) {
        if (line_end::is_end_byte(static_cast<uint8_t>(q[-1]))) {
            lineStart_ = q;
            break;
        }
    }
    counted_ = pos;
    *line = line_;
    *column = static_cast<int>(pos - lineStart_) + 1;
}

void HitLineText(const char* hit, const char* data, const char* dataEnd, const char** text, size_t* length)
{
    const char* start = hit;
    while (start > data && !line_end::is_end_byte(static_cast<uint8_t>(start[-1])))
        --start;
    // In binary data a zero byte before the hit would cut the hit off its
    // own line: the text then starts behind it.
    for (const char* p = hit; p > start; --p) {
        if (p[-1] == '\0') {
            start = p;
            break;
        }
    }
    const char* end = hit;
    while (end < dataEnd && !line_end::is_end_byte(static_cast<uint8_t>(*end)) && *end != '\0')
        ++end;
    // The stretch counts the line end before the line as well.
    *length = static_cast<size_t>(end - start);
    if (static_cast<ptrdiff_t>(*length) + 1 >= kLongLine)
        *length = kLongLineShown;
    *text = start;
}
