// Checkpoints every 64 KB, extended forwards on demand.
#include "editor/syntax/comment_index.h"

#include <algorithm>

#include "editor/syntax/plain_lex.h"

bool CCommentIndex::InsideBlockComment(const char* text, int length, uint32_t version, int pos)
{
    return StateBefore(text, length, version, pos).cls == kLexBlockComment;
}

LexState CCommentIndex::StateBefore(const char* text, int length, uint32_t version, int pos)
{
    // Without text the position is forced to 0, so Walk returns the initial state before scan
    // could read through the null pointer.
    if (!text)
        pos = 0;
    return Walk(length, version, pos, [&](int from, int to, LexState state) {
        return LexScan(text + from, text + to, text + length, state, [](const char*, LexClass) {});
    });
}

LexState CCommentIndex::StateBefore(const CColorEditCore& core, int pos)
{
    return Walk(PlainLength(core), core.State().version, pos, [&](int from, int to, LexState state) {
        ForPlainPieces(core, from, to, [&](const char* piece, int n, int have, int) {
            state = LexScan(piece, piece + n, piece + have, state, [](const char*, LexClass) {});
        });
        return state;
    });
}

LexState CCommentIndex::Walk(int length, uint32_t version, int pos, const Scan& scan)
{
    // A new version keeps the checkpoints only when a change was reported since the last walk and,
    // if that report carried a version, it is this one; any other change of version drops them
    // all.
    if (!m_haveVersion || version != m_version) {
        if (!m_changeReported || (m_haveReportedVersion && m_reportedVersion != version))
            m_states.clear();
        m_version = version;
        m_haveVersion = true;
    }
    // The report is used up by this walk, so a later version change that nobody reports clears
    // everything.
    m_changeReported = false;
    m_haveReportedVersion = false;
    if (pos <= 0)
        return LexState();
    pos = std::min(pos, length);
    if (m_states.empty())
        m_states.push_back(LexState());
    // Example: pos 150000 with kStep 65536 gives need 2, so checkpoints at 0, 65536 and 131072 are
    // made as needed and the last scan covers 131072 to 150000.
    const size_t need = static_cast<size_t>(pos / kStep);
    while (m_states.size() <= need) {
        const int from = static_cast<int>(m_states.size() - 1) * kStep;
        const int to = std::min(from + kStep, length);
        m_states.push_back(scan(from, to, m_states.back()));
    }
    const int from = static_cast<int>(need) * kStep;
    return scan(from, pos, m_states[need]);
}

void CCommentIndex::TextChanged(int fromOffset)
{
    if (fromOffset < 0)
        fromOffset = 0;
    // Checkpoint k depends on the text before k * kStep and on the byte at
    // k * kStep, which the scanner looks at to see a two-byte mark ("/*",
    // "*/") that starts right before it: an edit there makes it stale.
    const size_t keep = fromOffset == 0 ? 1 : static_cast<size_t>((fromOffset - 1) / kStep) + 1;
    // Example: an edit at 65536 keeps only checkpoint 0, since the lookahead byte of the one at
    // 65536 changed; an edit at 65537 keeps 2.
    if (m_states.size() > keep)
        m_states.resize(keep);
    m_changeReported = true;
}

void CCommentIndex::TextChanged(int fromOffset, uint32_t version)
{
    TextChanged(fromOffset);
    m_haveReportedVersion = true;
    m_reportedVersion = version;
}
