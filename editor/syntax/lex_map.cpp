#include "editor/syntax/lex_map.h"

#include "editor/syntax/lexical.h"

CLexMap::CLexMap(const char* text, size_t length) : m_text(text), m_length(length)
{
    // Changes beyond a tenth of the text make the byte map the smaller.
    const size_t most = length / 10 + 16;
    LexState s;
    const char* end = text + length;
    int last = -1;
    for (const char* p = text; p < end; ++p) {
        const LexClass c = LexStep(s, p, end);
        if (static_cast<int>(c) == last)
            continue;
        last = c;
        if (m_changes.size() == most)
            break;
        m_changes.push_back(static_cast<uint32_t>(p - text));
        m_changeClass.push_back(static_cast<uint8_t>(c));
    }
    if (m_changes.size() == most) {
        std::vector<uint32_t>().swap(m_changes);
        std::vector<uint8_t>().swap(m_changeClass);
        m_bytes.resize(length);
        s = LexState();
        unsigned char* out = m_bytes.data();
        for (const char* p = text; p < end; ++p)
            *out++ = LexStep(s, p, end);
        return;
    }
    if (m_changes.empty()) {
        m_changes.push_back(0);
        m_changeClass.push_back(kLexCode);
    }
    // A sentinel behind the text, and each block's change in force at its
    // start (one more block for the look-up's upper end).
    m_changes.push_back(UINT32_MAX);
    m_changeClass.push_back(kLexCode);
    const size_t blocks = (length >> kBlockShift) + 2;
    m_blockFirst.resize(blocks);
    size_t i = 0;
    for (size_t b = 0; b < blocks; ++b) {
        const uint64_t start = static_cast<uint64_t>(b) << kBlockShift;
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
    if (!Covers(map, pos) || !floor || floor < map->Text())
        return FindOpeningBracket(pos, skipComments, floor);
    if (pos <= floor)
        return nullptr;
    const char same = *pos;
    const char partner = OpeningPartner(same);
    if (!partner)
        return nullptr;
    int depth = 1;
    for (const char* p = pos; p-- > floor;)
        if (PartnerAt(map, p, same, partner, skipComments, depth))
            return p;
    return nullptr;
}
