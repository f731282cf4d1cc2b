// Brace targets on the caret's line and their partners.
#include "editor/syntax/brace_goto.h"

#include <algorithm>
#include <string>

#include "editor/syntax/lex_map.h"
#include "editor/syntax/plain_lex.h"

void PrepareBraceGoto(const CColorEditCore& core, BraceGotoState& state, bool suppressComments)
{
    const CTextState& s = core.State();
    // Nothing changes while a selection exists or the core has no buffers.
    if (s.selStart != s.selEnd || !s.HasBuffers())
        return;
    const int caret = s.selStart;
    // The caret's line of the file in its own characters: a bracket on an
    // earlier row of a wrapped line stands on it too, and a row break or a
    // tab's fill is no character.
    const FilePlace place = core.PlaceAt(caret);
    const std::string line = core.FileLineText(place.line);
    // The column is clamped to the line's last character, so a caret at the line end looks at the
    // byte before it. An empty line gives -1 and neither loop runs.
    const int column = std::min(place.column, static_cast<int>(line.size()) - 1);
    auto offsetOf = [&](int col) { return core.OffsetAt(FilePlace{place.line, col}); };
    state.brace.direction = 0;
    state.brace.offset = caret;
    if (!suppressComments) {
        // i > 0 leaves the line's first byte out of the brace search. The search starts at the
        // byte at the caret's column and runs backwards.
        for (int i = column; i > 0; --i) {
            if (line[i] == '{') {
                state.brace.direction = 1;
                // An opening brace's target is just behind it, a closing one's on it;
                // GoToMatchingBrace relies on this.
                state.brace.offset = offsetOf(i + 1);
                break;
            }
            if (line[i] == '}') {
                state.brace.direction = -1;
                state.brace.offset = offsetOf(i);
                break;
            }
        }
    }
    // This loop includes index 0. When no bracket is found, state.bracket keeps its previous
    // direction and offset.
    for (int i = column; i >= 0; --i) {
        const char c = line[i];
        if (c == '(' || c == '[' || c == '{') {
            state.bracket.direction = 1;
            state.bracket.offset = offsetOf(i + 1);
            break;
        }
        if (c == ')' || c == ']' || c == '}') {
            state.bracket.direction = -1;
            state.bracket.offset = offsetOf(i);
            break;
        }
    }
}

int GoToMatchingBrace(CColorEditCore& core, const BraceGotoState& state, int direction, bool suppressComments,
                      CTextLex* lex)
{
    if (!core.State().HasBuffers())
        return -1;
    const int length = PlainLength(core);
    int hit = -1;
    // For direction +1, at - 1 is the opening bracket itself, so at must lie in [1, length]. For
    // -1, at is the closing bracket and must lie in [0, length).
    const int at = core.PlainAt(state.bracket.offset).Value();
    if (direction > 0 && at >= 1 && at <= length)
        hit = PlainClosingBracket(core, at - 1, suppressComments, lex);
    else if (direction < 0 && at >= 0 && at < length)
        hit = PlainOpeningBracket(core, at, suppressComments, lex);
    if (hit < 0)
        return -1;
    // The plain position found is turned back into an offset of the core, and the selection is
    // made empty there.
    const int offset = core.OffsetAt(PlainPos(hit));
    core.SetSel(offset, offset, true, true);
    return offset;
}
