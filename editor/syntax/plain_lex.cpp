// The plain text of a core and the classes of it.
#include "editor/syntax/plain_lex.h"

#include <algorithm>
#include <vector>

std::string PlainSlice(const CColorEditCore& core, int from, int to)
{
    if (!core.State().HasBuffers())
        return std::string();
    return core.Plain().Slice(PlainPos(from), PlainPos(to));
}

int PlainLength(const CColorEditCore& core)
{
    return core.State().HasBuffers() ? core.Plain().Length() : 0;
}

const CLexRuns& CTextLex::Runs(const CColorEditCore& core)
{
    const CTextState& s = core.State();
    if (!m_runs || m_state != &s || m_version != s.version || m_length != s.length) {
        m_runs = std::make_unique<CLexRuns>();
        CLexRuns& runs = *m_runs;
        ForPlainPieces(core, 0, PlainLength(core),
                       [&](const char* piece, int n, int have, int at) { runs.Feed(piece, n, have, at); });
        m_state = &s;
        m_version = s.version;
        m_length = s.length;
    }
    return *m_runs;
}

LexClass PlainClassAt(const CColorEditCore& core, PlainPos pos, CTextLex* lex)
{
    if (lex)
        return lex->Runs(core).At(pos.Value());
    // One pass up to the position, no further (the last piece carries the
    // byte behind it for a two-byte delimiter).
    LexState state;
    LexClass cls = kLexCode;
    const int at = pos.Value();
    if (at < 0 || at >= PlainLength(core))
        return kLexCode;
    ForPlainPieces(core, 0, at + 1, [&](const char* piece, int n, int have, int) {
        for (int i = 0; i < n; ++i)
            cls = LexStep(state, piece + i, piece + std::max(n, have));
    });
    return cls;
}

bool PlainInComment(const CColorEditCore& core, PlainPos pos, CTextLex* lex)
{
    return IsLexComment(PlainClassAt(core, pos, lex));
}
