// The plain text of a core and the classes of it.
#include "editor/syntax/plain_lex.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/syntax/lex_map.h"
#include "editor/syntax/lexical.h"
#include "editor/syntax/text_tools.h"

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

std::string SelectedPlain(const CColorEditCore& core)
{
    const CTextState& s = core.State();
    const int a = std::min(s.selStart, s.selEnd), b = std::max(s.selStart, s.selEnd);
    return PlainSlice(core, core.PlainOffset(a), core.PlainOffset(b));
}

void CTextLex::Follow(const CColorEditCore& core)
{
    const CTextState& s = core.State();
    if (m_runs && m_state == &s && m_version == s.version && m_length == s.length)
        return;
    m_runs = std::make_unique<CLexRuns>();
    m_state = &s;
    m_version = s.version;
    m_length = s.length;
}

void CTextLex::Edited(const CColorEditCore& core, int at, uint32_t before)
{
    const CTextState& s = core.State();
    if (!m_runs || m_state != &s || m_version != before)
        return;
    // The byte in front of the edit looked at the first one it changed.
    m_runs->Truncate(at - 1);
    m_version = s.version;
    m_length = s.length;
}

void CTextLex::Extend(const CColorEditCore& core, int to)
{
    CLexRuns& runs = *m_runs;
    if (to <= runs.Length())
        return;
    ForPlainPieces(core, runs.Length(), to,
                   [&](const char* piece, int n, int have, int at) { runs.Feed(piece, n, have, at); });
}

const CLexRuns& CTextLex::Runs(const CColorEditCore& core)
{
    Follow(core);
    Extend(core, PlainLength(core));
    return *m_runs;
}

LexClass CTextLex::ClassAt(const CColorEditCore& core, int pos)
{
    Follow(core);
    if (pos < 0)
        return kLexCode;
    // A step ahead at a time, so that rising questions cost one pass (and
    // a question after an edit classifies little more than it needs).
    if (pos >= m_runs->Length())
        Extend(core, std::min(PlainLength(core), std::max(pos + 1, m_runs->Length() + (1 << 12))));
    return m_runs->At(pos);
}

LexClass PlainClassAt(const CColorEditCore& core, PlainPos pos, CTextLex* lex)
{
    if (lex)
        return lex->ClassAt(core, pos.Value());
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

namespace {

int PlainOf(const CColorEditCore& core, int offset)
{
    return core.PlainOffset(offset);
}

int OffsetOf(const CColorEditCore& core, int plain)
{
    return plain < 0 ? -1 : core.OffsetOfPlain(plain);
}

// The plain position where the file line holding a plain position starts.
int PlainLineStart(const CColorEditCore& core, int plain)
{
    return core.PlainLineStart(core.FileLineAt(PlainPos(plain))).Value();
}

} // namespace

bool TextInComment(const CColorEditCore& core, int offset, CTextLex* lex)
{
    return PlainInComment(core, core.PlainAt(offset), lex);
}

bool TextInString(const CColorEditCore& core, int offset)
{
    const int at = PlainOf(core, offset);
    const int line = PlainLineStart(core, at);
    const std::string text = PlainSlice(core, line, at + 2);
    if (at - line >= static_cast<int>(text.size()))
        return false;
    return IsInsideString(text.c_str() + (at - line), text.c_str());
}

bool TextIsPreprocessorLine(const CColorEditCore& core, int offset)
{
    const int at = PlainOf(core, offset);
    const int line = PlainLineStart(core, at);
    const std::string text = PlainSlice(core, line, at + 1);
    if (at - line >= static_cast<int>(text.size()) && at - line > 0)
        return false;
    return IsPreprocessorLine(text.c_str() + std::min<size_t>(at - line, text.size()), text.c_str());
}

int TextBracketBalance(const CColorEditCore& core, int from, int to, char bracket)
{
    const int a = PlainOf(core, from);
    const int b = to < 0 ? PlainLength(core) : PlainOf(core, std::max(to, from));
    // From the text start: the state at from comes from everything before.
    const std::string text = PlainSlice(core, 0, b);
    if (a > static_cast<int>(text.size()))
        return 0;
    return CountBracketBalance(text.c_str() + a, text.c_str() + text.size(), bracket, text.c_str());
}

int TextFindCommentOpen(const CColorEditCore& core, int from, int to)
{
    const int a = PlainOf(core, std::max(from, 0));
    const int b = to < 0 ? PlainLength(core) : PlainOf(core, to);
    const int line = PlainLineStart(core, a);
    const std::string text = PlainSlice(core, line, b + 1);
    const int hit = FindCommentOpen(a - line, b - line, text.c_str());
    return hit < 0 ? -1 : OffsetOf(core, hit + line);
}

int TextFindCommentClose(const CColorEditCore& core, int from, int to)
{
    const int a = PlainOf(core, std::max(from, 0));
    const int b = to < 0 ? PlainLength(core) : PlainOf(core, to);
    const std::string text = PlainSlice(core, a, b + 1);
    const int hit = FindCommentClose(0, b - a, text.c_str());
    return hit < 0 ? -1 : OffsetOf(core, hit + a);
}

int TextFindLastCommentOpen(const CColorEditCore& core, int position, int lowerBound)
{
    const int at = PlainOf(core, position);
    const std::string text = PlainSlice(core, 0, at + 2);
    const int hit = FindLastCommentOpen(std::min(at, static_cast<int>(text.size()) - 1),
                                        PlainOf(core, std::max(lowerBound, 0)), text.c_str());
    return OffsetOf(core, hit);
}

int TextFindLastCommentClose(const CColorEditCore& core, int position, int lowerBound)
{
    const int at = PlainOf(core, position);
    const std::string text = PlainSlice(core, 0, at + 1);
    const int hit = FindLastCommentClose(std::min(at, static_cast<int>(text.size())),
                                         PlainOf(core, std::max(lowerBound, 0)), text.c_str());
    return OffsetOf(core, hit);
}

int TextBracketPartner(const CColorEditCore& core, int offset, bool skipComments)
{
    const std::string text = PlainSlice(core, 0, PlainLength(core));
    const int at = PlainOf(core, offset);
    if (at < 0 || at >= static_cast<int>(text.size()))
        return -1;
    const char* t = text.c_str();
    const CLexMap map(t, text.size());
    const char* p = FindClosingBracket(&map, t + at, skipComments, t, t + text.size());
    if (!p)
        p = FindOpeningBracket(&map, t + at, skipComments, t);
    return p ? OffsetOf(core, static_cast<int>(p - t)) : -1;
}

int TextEnclosingBracket(const CColorEditCore& core, int offset, char open, bool skipComments)
{
    const char close = open == '(' ? ')' : open == '[' ? ']' : open == '{' ? '}' : 0;
    if (!close)
        return -1;
    const int to = PlainOf(core, std::max(offset, 0));
    const std::string text = PlainSlice(core, 0, to + 1);
    const char* t = text.c_str();
    const int n = std::min(to, static_cast<int>(text.size()));
    // The brackets still open at the position, found in one pass.
    std::vector<int> opened;
    LexScan(t, t + n, t + text.size(), LexState{}, [&](const char* p, LexClass c) {
        if (IsLexLiteral(c) || (skipComments && IsLexComment(c)))
            return;
        if (*p == open)
            opened.push_back(static_cast<int>(p - t));
        else if (*p == close && !opened.empty())
            opened.pop_back();
    });
    return opened.empty() ? -1 : OffsetOf(core, opened.back());
}

char TextCharAt(const CColorEditCore& core, int offset)
{
    if (!core.State().HasBuffers())
        return 0;
    return static_cast<char>(core.Plain().At(core.PlainAt(offset)));
}

int NearestOnLine(const CColorEditCore& core, int caret, const char* set, bool skipFirst, char* found)
{
    if (!core.State().HasBuffers())
        return -1;
    const FilePlace place = core.PlaceAt(caret);
    const std::string line = core.FileLineText(place.line);
    const int column = std::min(place.column, static_cast<int>(line.size()) - 1);
    for (int i = column; i >= (skipFirst ? 1 : 0); --i) {
        if (!std::strchr(set, line[static_cast<size_t>(i)]) || !line[static_cast<size_t>(i)])
            continue;
        if (found)
            *found = line[static_cast<size_t>(i)];
        return core.OffsetAt(FilePlace{place.line, i});
    }
    return -1;
}

int TextFindMatchingDirective(const CColorEditCore& core, int pos, const char* target, int direction)
{
    const std::string text = PlainSlice(core, 0, PlainLength(core));
    const int hit = FindMatchingDirective(PlainOf(core, pos), text.c_str(), static_cast<int>(text.size()), target,
                                          direction);
    return OffsetOf(core, hit);
}

int TextDirectiveOnLine(const CColorEditCore& core, int offset, char& a, char& b)
{
    a = b = 0;
    if (!core.State().HasBuffers())
        return -1;
    const FileLine line = core.FileLineAt(offset);
    const std::string text = core.FileLineText(line);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i >= text.size() || text[i] != '#')
        return -1;
    size_t w = i + 1;
    while (w < text.size() && (text[w] == ' ' || text[w] == '\t'))
        ++w;
    a = w < text.size() ? text[w] : 0;
    b = w + 1 < text.size() ? text[w + 1] : 0;
    return core.OffsetAt(FilePlace{line, static_cast<int>(i)});
}
