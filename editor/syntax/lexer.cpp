// The byte classifier and the line-start state that the helpers build on.
#include "editor/syntax/lexer.h"

#include <algorithm>
#include <cstring>

#include "editor/syntax/lexical.h"

LexClass LexStep(LexState& s, const char* p, const char* end)
{
    const char c = *p;
    // At the last byte the lookahead is '\0', so a '/' or '*' there cannot start a two-byte mark.
    const char next = p + 1 < end ? p[1] : '\0';
    switch (s.cls) {
    case kLexCode:
        if (c == '/' && next == '/') {
            s.cls = kLexLineComment;
            return kLexLineComment;
        }
        if (c == '/' && next == '*') {
            s.cls = kLexBlockComment;
            s.opening = true;
            return kLexBlockComment;
        }
        if (c == '"') {
            s.cls = kLexString;
            s.escape = false;
            return kLexString;
        }
        if (c == '\'') {
            s.cls = kLexChar;
            s.escape = false;
            return kLexChar;
        }
        return kLexCode;
    case kLexLineComment:
        // The line-end byte ends the comment and is classed as code itself.
        if (IsLineEndByte(c)) {
            s.cls = kLexCode;
            return kLexCode;
        }
        return kLexLineComment;
    case kLexBlockComment:
        if (s.opening) {
            s.opening = false; // the "*" of "/*" never begins a "*/"
            return kLexBlockComment;
        }
        if (s.closing) {
            s.closing = false;
            s.cls = kLexCode;
            return kLexBlockComment;
        }
        if (c == '*' && next == '/')
            s.closing = true;
        return kLexBlockComment;
    case kLexString:
    case kLexChar: {
        const LexClass cls = s.cls;
        if (IsLineEndByte(c)) { // an unterminated literal ends with its line
            s.cls = kLexCode;
            s.escape = false;
            return kLexCode;
        }
        if (s.escape) {
            s.escape = false;
            return cls;
        }
        if (c == '\\') {
            s.escape = true;
            return cls;
        }
        // The closing quote itself is classed as code; only the opening quote and the body are
        // literal.
        if (c == (cls == kLexString ? '"' : '\'')) {
            s.cls = kLexCode;
            return kLexCode;
        }
        return cls;
    }
    }
    return kLexCode;
}

const char* LexLineStart(const char* pos, const char* floor)
{
    const char* p = pos;
    while (p > floor && !IsLineEndByte(p[-1]))
        --p;
    return p;
}

bool BlockCommentTracker::StartsInBlockComment(const char* lineStart)
{
    if (lineStart <= m_floor)
        return false;
    const int at = static_cast<int>(lineStart - m_floor);
    // A cached hit is still the last one below a lower query as long as it
    // lies below that query: nothing was found between it and the old one.
    if (!m_haveOpen || m_open > at - 1) {
        m_open = FindLastCommentOpen(at - 1, 0, m_floor);
        m_haveOpen = true;
    }
    if (m_open < 0)
        return false;
    if (!m_haveClose || m_close > at - 2) {
        m_close = FindLastCommentClose(at, 0, m_floor);
        m_haveClose = true;
    }
    return m_close < m_open + 2;
}

static bool StartsInBlockComment(const char* lineStart, const char* floor)
{
    return BlockCommentTracker(floor).StartsInBlockComment(lineStart);
}

LexState LexStateBefore(const char* pos, const char* floor)
{
    const char* line = LexLineStart(pos, floor);
    LexState s;
    // Only a block comment can be open at a line start, since literals and line comments end with
    // their line.
    if (StartsInBlockComment(line, floor))
        s.cls = kLexBlockComment;
    return LexScan(line, pos, pos + 1, s, [](const char*, LexClass) {});
}

LexClass LexClassAt(const char* pos, const char* floor, const char* end)
{
    LexState s = LexStateBefore(pos, floor);
    return LexStep(s, pos, end);
}

LexClass LexClassOnLine(const char* pos, const char* floor, const char* end)
{
    // Unlike LexClassAt, earlier lines are ignored and the line is taken to start in code.
    LexState s = LexScan(LexLineStart(pos, floor), pos, pos + 1, LexState(), [](const char*, LexClass) {});
    return LexStep(s, pos, end);
}

void CLexCursor::Reset(const char* begin, const char* end)
{
    m_begin = begin;
    m_end = end;
    m_next = begin;
    m_state = LexState();
    m_last = kLexCode;
}

LexClass CLexCursor::ClassAt(const char* p)
{
    if (!m_begin || p < m_begin || p >= m_end)
        return kLexCode;
    // m_last already holds the class of m_next - 1, so that byte is answered without a rescan; any
    // earlier byte restarts from m_begin.
    if (p < m_next - 1) {
        m_next = m_begin;
        m_state = LexState();
    }
    // Forward queries go on from where the last one stopped, so reading a text in order lexes each
    // byte once.
    while (m_next <= p)
        m_last = LexStep(m_state, m_next++, m_end);
    return m_last;
}

CLexRuns::CLexRuns(const char* text, int length)
{
    if (text && length > 0)
        Feed(text, length, length, 0);
}

void CLexRuns::Add(int pos, LexClass c)
{
    // Code bytes are not stored: runs cover only the other classes, and a gap between runs is
    // code.
    if (c == kLexCode)
        return;
    // A byte that directly continues the last run in the same class lengthens it instead of adding
    // a run.
    if (!m_runs.empty() && m_runs.back().end == pos && m_runs.back().cls == c)
        m_runs.back().end = pos + 1;
    else
        m_runs.push_back(Run{pos, pos + 1, c});
}

void CLexRuns::Feed(const char* piece, int n, int have, int at)
{
    // The lookahead may reach have bytes from piece, so the last byte of a piece still sees the
    // byte after it.
    const char* limit = piece + std::max(n, have);
    // Checkpoints are kept only when feeding on at the end, so they stay in rising order.
    const bool following = at == m_length;
    for (int i = 0; i < n; ++i) {
        // The state every kStateStep bytes: an edit makes the text be
        // classified again from the one in front of it.
        if (following && ((at + i) % kStateStep == 0 || i == 0))
            m_starts.emplace_back(at + i, m_state);
        Add(at + i, LexStep(m_state, piece + i, limit));
    }
    m_length = std::max(m_length, at + n);
}

void CLexRuns::FeedOn(const char* text, int length, int to)
{
    to = std::min(to, length);
    if (to > m_length)
        Feed(text + m_length, to - m_length, length - m_length, m_length);
}

CLexRuns ClassesGoneOn(const char* text, int length, CLexRuns known)
{
    // Runs longer than the text cannot belong to it, so classification starts over.
    if (known.Length() > length)
        known = CLexRuns();
    known.FeedOn(text, length, length);
    return known;
}

CLexRuns CLexRuns::CopyClasses() const
{
    // m_starts is not copied, so a Truncate of the copy below its length empties it.
    CLexRuns copy;
    copy.m_runs = m_runs;
    copy.m_state = m_state;
    copy.m_length = m_length;
    return copy;
}

void CLexRuns::Truncate(int pos)
{
    if (pos >= m_length)
        return;
    // The last piece that began at or before pos: the bytes in front of it
    // looked no further than its first byte.
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), pos,
                               [](int p, const std::pair<int, LexState>& s) { return p < s.first; });
    if (it == m_starts.begin()) {
        *this = CLexRuns();
        return;
    }
    --it;
    m_length = it->first;
    m_state = it->second;
    // The chosen checkpoint is erased too; the next Feed records it again at its first byte.
    m_starts.erase(it, m_starts.end());
    // Runs at or after the new end are dropped and one that crosses it is cut, so no run reaches
    // past m_length.
    while (!m_runs.empty() && m_runs.back().start >= m_length)
        m_runs.pop_back();
    if (!m_runs.empty() && m_runs.back().end > m_length)
        m_runs.back().end = m_length;
}

LexClass CLexRuns::At(int pos) const
{
    auto it = std::upper_bound(m_runs.begin(), m_runs.end(), pos,
                               [](int p, const Run& r) { return p < r.start; });
    // Example: with runs [5,9) and [20,30), At(10) finds the run at 5, and 10 lies past its end,
    // so it is code.
    if (it == m_runs.begin())
        return kLexCode;
    --it;
    return pos < it->end ? it->cls : kLexCode;
}

int CLexRuns::NextCode(int pos) const
{
    while (pos < m_length) {
        auto it = std::upper_bound(m_runs.begin(), m_runs.end(), pos,
                                   [](int p, const Run& r) { return p < r.start; });
        if (it == m_runs.begin())
            return pos;
        --it;
        if (pos >= it->end)
            return pos;
        // Runs of different classes may touch, so the walk goes on from the end of each until a
        // byte lies outside every run.
        pos = it->end;
    }
    return m_length;
}

std::pair<int, LexState> CLexRuns::KeptStateBefore(int pos) const
{
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), pos,
                               [](int p, const std::pair<int, LexState>& s) { return p < s.first; });
    if (it == m_starts.begin())
        return std::make_pair(0, LexState());
    return *(it - 1);
}
