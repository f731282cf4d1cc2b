/*
 * Builds the byte classes of a text, either by lexing it or from runs that a whole-text pass
 * already found, and answers comment, literal and bracket questions from them. Classes are first
 * collected as change points; when these would pass about a tenth of the text, they are dropped
 * and a byte per character is kept instead. IndexChanges then adds a sentinel and a per-512-byte
 * block index, so At finds the change in force at a position in a few steps. The free functions
 * fall back to the searches of lexical.h when no map covers the position.
 */
#include "editor/syntax/lex_map.h"

#include <algorithm>

#include "editor/syntax/lexical.h"

// Changes beyond a tenth of the text make the byte map the smaller.
static size_t MostChanges(size_t length)
{
    // Example: a 1000-byte text may keep 116 changes; the 117th makes the map switch to bytes.
    return length / 10 + 16;
}

bool CLexMap::AddChange(size_t pos, LexClass c, int& last)
{
    // A byte of the class already in force adds no change.
    if (static_cast<int>(c) == last)
        return true;
    last = c;
    if (m_changes.size() == MostChanges(m_length))
        return false;
    m_changes.push_back(static_cast<uint32_t>(pos));
    m_changeClass.push_back(static_cast<uint8_t>(c));
    return true;
}

CLexMap::CLexMap(const char* text, size_t length) : m_text(text), m_length(length)
{
    LexState s;
    const char* end = text + length;
    int last = -1;
    bool fits = true;
    // The loop stops at the first failed add, so an overfull text is lexed at most twice.
    for (const char* p = text; p < end && fits; ++p)
        fits = AddChange(static_cast<size_t>(p - text), LexStep(s, p, end), last);
    if (!fits) {
        // Swapping with empty vectors frees the change lists' memory, which clear would keep.
        std::vector<uint32_t>().swap(m_changes);
        std::vector<uint8_t>().swap(m_changeClass);
        m_bytes.resize(length);
        s = LexState();
        unsigned char* out = m_bytes.data();
        for (const char* p = text; p < end; ++p)
            *out++ = LexStep(s, p, end);
        return;
    }
    IndexChanges();
}

CLexMap::CLexMap(const char* text, size_t length, const CLexRuns& known, size_t at)
    : m_text(text), m_length(length)
{
    const int from = static_cast<int>(at), to = static_cast<int>(at + length);
    int last = -1;
    bool fits = true;
    size_t code = 0; // where the code behind the last run starts
    known.ForRuns(from, to, [&](int start, int end, LexClass c) {
        const size_t s = static_cast<size_t>(start - from);
        // A gap between the previous run's end and this run's start is code, since the runs hold
        // only the other classes.
        if (s > code)
            fits = fits && AddChange(code, kLexCode, last);
        // Once an add fails, && skips every later one and fits stays false.
        fits = fits && AddChange(s, c, last);
        code = static_cast<size_t>(end - from);
    });
    if (code < length)
        fits = fits && AddChange(code, kLexCode, last);
    if (!fits) {
        std::vector<uint32_t>().swap(m_changes);
        std::vector<uint8_t>().swap(m_changeClass);
        // Every byte is code except those the runs cover.
        m_bytes.assign(length, kLexCode);
        known.ForRuns(from, to, [&](int start, int end, LexClass c) {
            std::fill(m_bytes.begin() + (start - from), m_bytes.begin() + (end - from), c);
        });
        return;
    }
    IndexChanges();
}

void CLexMap::IndexChanges()
{
    // An empty text still gets one code change at 0, so At has an entry to return.
    if (m_changes.empty()) {
        m_changes.push_back(0);
        m_changeClass.push_back(kLexCode);
    }
    // A sentinel behind the text, and each block's change in force at its
    // start (one more block for the look-up's upper end).
    m_changes.push_back(UINT32_MAX);
    m_changeClass.push_back(kLexCode);
    // Example: length 1000 gives 3 blocks; the last byte lies in block 1, and block 2 is the upper
    // bound that At reads as block + 1.
    const size_t blocks = (m_length >> kBlockShift) + 2;
    m_blockFirst.resize(blocks);
    size_t i = 0;
    for (size_t b = 0; b < blocks; ++b) {
        const uint64_t start = static_cast<uint64_t>(b) << kBlockShift;
        // i only moves forward, so all blocks are indexed in one pass over the changes.
        while (i + 1 < m_changes.size() && m_changes[i + 1] <= start)
            ++i;
        m_blockFirst[b] = static_cast<uint32_t>(i);
    }
}

static bool Covers(const CLexMap* map, const char* pos)
{
    return map && pos >= map->Text() && pos < map->Text() + map->Length();
}

bool IsInsideComment(const CLexMap* map, const char* pos, const char* floor)
{
    // Below floor or outside the map the backward search answers, as it would without a map.
    if (!Covers(map, pos) || pos < floor)
        return IsInsideComment(pos, floor);
    return IsLexComment(map->At(pos));
}

bool IsInsideString(const CLexMap* map, const char* pos, const char* floor)
{
    if (!Covers(map, pos) || pos < floor)
        return IsInsideString(pos, floor);
    return IsLexLiteral(map->At(pos));
}

static char OpeningPartner(char c)
{
    return c == ')' ? '(' : c == ']' ? '[' : c == '}' ? '{' : 0;
}

static char ClosingPartner(char c)
{
    return c == '(' ? ')' : c == '[' ? ']' : c == '{' ? '}' : 0;
}

// One byte of a bracket search from a bracket (same) for its partner: a
// counted bracket changes the depth; true at the partner that ends it.
static bool PartnerAt(const CLexMap* map, const char* p, char same, char partner, bool skipComments, int& depth)
{
    const char c = *p;
    if (c != same && c != partner)
        return false;
    const LexClass cls = map->At(p);
    if (IsLexLiteral(cls) || (skipComments && IsLexComment(cls)))
        return false;
    if (c == same) {
        ++depth;
        return false;
    }
    // Example: from "(" over "a(b))" the depth goes 2 at the inner "(", 1, then 0, and the second
    // ")" is returned.
    return --depth == 0;
}

const char* FindClosingBracket(const CLexMap* map, const char* pos, bool skipComments, const char* floor,
                               const char* end)
{
    // The finder of lexical.h lexes on from pos in the state its line gives
    // there; a bracket in code has the state the map was made with.
    if (!Covers(map, pos) || !floor || pos < floor || !map->IsCode(pos))
        return FindClosingBracket(pos, skipComments, floor, end);
    const char same = *pos;
    const char partner = ClosingPartner(same);
    if (!partner)
        return nullptr;
    const char* last = map->Text() + map->Length();
    // The walk never passes the map's end, whatever end the caller gives.
    if (!end || end > last)
        end = last;
    int depth = 1;
    for (const char* p = pos + 1; p < end; ++p)
        if (PartnerAt(map, p, same, partner, skipComments, depth))
            return p;
    return nullptr;
}

const char* FindOpeningBracket(const CLexMap* map, const char* pos, bool skipComments, const char* floor)
{
    // Without a floor, or with one below the map's text, the walk could leave the map, so
    // lexical.h answers.
    if (!Covers(map, pos) || !floor || floor < map->Text())
        return FindOpeningBracket(pos, skipComments, floor);
    // Nothing lies between floor and pos to search.
    if (pos <= floor)
        return nullptr;
    const char same = *pos;
    const char partner = OpeningPartner(same);
    if (!partner)
        return nullptr;
    int depth = 1;
    // p visits pos - 1 down to floor, floor included.
    for (const char* p = pos; p-- > floor;)
        if (PartnerAt(map, p, same, partner, skipComments, depth))
            return p;
    return nullptr;
}
