// The class of every byte of a C-like text, found by one forward pass of the
// lexer, so that the scans of one text ask "code, comment or literal?" in
// constant time instead of searching back for comment delimiters at each
// question.
//
// The forward pass is the compiler's view as the lexer knows it; the
// backward searches of lexical.h approximate it from a position without a
// pass. Scans that are handed a map use it; without one they fall back to
// those searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/syntax/lexer.h"

class CLexMap {
public:
    // Classifies [text, text + length); the text must stay in place while the
    // map is used.
    CLexMap(const char* text, size_t length);
    // The classes that a pass over a whole text gave, for the bytes
    // [text, text + length) that stand at position at of that text: the
    // classes of an open document as its lexical model has them, handed
    // over with a copy of its text. known must reach at + length.
    CLexMap(const char* text, size_t length, const CLexRuns& known, size_t at = 0);

    const char* Text() const { return m_text; }
    size_t Length() const { return m_length; }
    // The class of the byte at pos, which lies inside the text.
    LexClass At(const char* pos) const
    {
        const size_t at = static_cast<size_t>(pos - m_text);
        if (!m_bytes.empty())
            return static_cast<LexClass>(m_bytes[at]);
        // The last change at or before the position: from the one in force
        // at its block's start, on through the few in the block (one after
        // the block's changes lies beyond it, the last one beyond the text).
        const size_t block = at >> kBlockShift;
        size_t i = m_blockFirst[block];
        if (i != m_blockFirst[block + 1])
            while (m_changes[i + 1] <= at)
                ++i;
        return static_cast<LexClass>(m_changeClass[i]);
    }
    bool IsCode(const char* pos) const { return At(pos) == kLexCode; }

private:
    // Adds a change at pos unless the class goes on; false when the
    // changes are too many to be the smaller form.
    bool AddChange(size_t pos, LexClass c, int& last);
    // The sentinel and the blocks' first changes, once the changes stand.
    void IndexChanges();
    // The classes are kept as the places where they change: a text of
    // source has few, and a map of a large text then costs a small part of
    // the text, where a class for every byte cost as much as the text
    // again (the functions bar's list of a large file made one at every
    // parse). A text whose class changes all the time keeps a byte each.
    static const unsigned kBlockShift = 9;
    const char* m_text;
    size_t m_length = 0;
    std::vector<uint32_t> m_changes;     // positions, rising, the first 0
    std::vector<uint8_t> m_changeClass;  // the class from each on
    std::vector<uint32_t> m_blockFirst;  // per block: the change in force at its start
    std::vector<unsigned char> m_bytes;  // the class of every byte, when kept so
};

// The tests of lexical.h, answered from the map when one is given (and pos
// lies in its text), else by the backward searches.
bool IsInsideComment(const CLexMap* map, const char* pos, const char* floor);
bool IsInsideString(const CLexMap* map, const char* pos, const char* floor);

// The bracket finders of lexical.h with the map: brackets in literals never
// count, with skipComments those in comments do not either. Without a map,
// or for a bracket the map does not classify as code, they are the finders
// of lexical.h.
const char* FindOpeningBracket(const CLexMap* map, const char* pos, bool skipComments, const char* floor);
const char* FindClosingBracket(const CLexMap* map, const char* pos, bool skipComments, const char* floor,
                               const char* end);
