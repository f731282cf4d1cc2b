// Remembers where block comments stand in a large text, so that colouring
// a screen does not search back through the whole text for a "/*".
//
// The index keeps the scanner state at every 64 KB of the plain text (the
// text's own characters, no tab fill, no soft breaks), found by one forward
// scan and extended only as far as a query needs. Positions are plain
// positions. An edit makes the checkpoints behind its first changed
// position stale; the owner reports that position, and a change of the text
// that was not reported (another view edited it) drops every checkpoint.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "editor/syntax/lexer.h"

class CColorEditCore;

class CCommentIndex {
public:
    // True when the byte at pos lies inside a block comment opened before
    // it. version is the text's change counter (CTextState::version).
    bool InsideBlockComment(const char* text, int length, uint32_t version, int pos);

    // The scanner state just before pos (the same walk).
    LexState StateBefore(const char* text, int length, uint32_t version, int pos);
    // The same on the plain text of an editor's text, read in pieces: the
    // state before the plain position pos.
    LexState StateBefore(const CColorEditCore& core, int pos);

    // The text before the plain position from is unchanged; what follows
    // may have changed.
    void TextChanged(int from);
    // The same, told right after the edit that made the text's version
    // `version`: a later edit that nobody reported drops every checkpoint
    // even before the next question.
    void TextChanged(int from, uint32_t version);

private:
    static const int kStep = 1 << 16;
    // The walk, with scan giving the state after [from, to) from the state
    // before it.
    typedef std::function<LexState(int from, int to, LexState state)> Scan;
    LexState Walk(int length, uint32_t version, int pos, const Scan& scan);
    std::vector<LexState> m_states; // m_states[k]: the state before offset k * kStep
    bool m_haveVersion = false;
    bool m_changeReported = false;
    bool m_haveReportedVersion = false;
    uint32_t m_reportedVersion = 0; // the version a report covers, when told
    uint32_t m_version = 0;
};
