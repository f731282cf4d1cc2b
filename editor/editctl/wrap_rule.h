// The wrap rule: where the display line that starts at a character of a
// line ends. Wrapping the whole text and wrapping again after an edit both
// ask this one rule, so that an edit leaves the soft breaks exactly where a
// wrap of the whole text would put them.
//
// A display line takes characters while they fit into the wrap column (a
// tab as wide as its tab stop makes it). When the rest of the line fits, the
// line ends there: the last display line of a line may fill the column, so
// no break stands behind the last character (a save that writes soft breaks
// as line breaks then writes what it read). Otherwise the break goes before
// the first character that does not fit, or, between words, before the
// nearest blank or tab at or in front of it (which then begins the next
// display line), unless there is none behind the line's first character.
// A character wider than the column by itself still makes a display line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/editctl/text_state.h"

namespace wrap_rule {

// Columns a character takes at a column.
inline int Width(uint8_t b, int col, int tabWidth)
{
    return b == kTab ? tabWidth - col % tabWidth : 1;
}

inline bool BreaksBefore(uint8_t b)
{
    return b == kBlank || b == kTab;
}

const size_t kRestFits = static_cast<size_t>(-1);

// The display line starts at character p of a line, at column startCol
// (0 but where an edit keeps the characters in front of it). have(k) tells
// whether the line has a character k (it may read more of the line), at(k)
// is its byte. The result is the character that begins the next display
// line, or kRestFits; *overflow gets the first character that did not fit
// (or the number of characters when all did).
template <class Have, class At>
size_t NextBreak(size_t p, int startCol, int width, bool onWords, int tabWidth, Have have, At at,
                 size_t* overflow = nullptr)
{
    int col = startCol;
    size_t j = p;
    while (have(j)) {
        const int n = Width(at(j), col, tabWidth);
        if (col + n > width)
            break;
        col += n;
        ++j;
    }
    if (overflow)
        *overflow = j;
    if (!have(j))
        return kRestFits;
    // At the column; a character that does not fit at the start of a
    // display line still goes into it, unless characters in front of the
    // line keep its start (then it begins the next one).
    size_t brk = j > p ? j : startCol > 0 ? p : p + 1;
    if (onWords) {
        size_t k = j;
        while (k > p && !BreaksBefore(at(k)))
            --k;
        if (k > p)
            brk = k;
    }
    // Nothing behind the break: the rest fits after all.
    return have(brk) ? brk : kRestFits;
}

} // namespace wrap_rule
