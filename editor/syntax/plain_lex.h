// The lexical view of an editor's text: the scanner of lexer.h run over the
// text's own characters (no tab fill, no soft breaks), with plain positions.
// What the text says never depends on where a row breaks: a "/*" cut by a
// soft break is still a comment mark, and the classes at each plain
// position are those of the same text unwrapped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/editctl/edit_core.h"
#include "editor/syntax/lexer.h"

// The plain text [from, to) (clamped to the text).
std::string PlainSlice(const CColorEditCore& core, int from, int to);
// The number of plain characters.
int PlainLength(const CColorEditCore& core);

// Calls f(piece, n, have, at) for the plain text [from, to) in pieces of at
// most 8 KB, each followed by the plain byte behind it where there is one
// (have is n or n + 1), as the scanner's two-byte delimiters need.
template <class F>
void ForPlainPieces(const CColorEditCore& core, int from, int to, F f)
{
    const int length = PlainLength(core);
    to = to < length ? to : length;
    const int kPiece = 8192;
    for (int at = from < 0 ? 0 : from; at < to; at += kPiece) {
        const int n = to - at < kPiece ? to - at : kPiece;
        const std::string piece = PlainSlice(core, at, at + n + 1);
        f(piece.c_str(), n, static_cast<int>(piece.size()), at);
    }
}

// The classes of a whole text in one pass, kept for as long as the text is
// unchanged: any number of questions about one version of the text cost
// one pass over it. Not shared between threads.
class CTextLex {
public:
    // The classes of the core's text as it is now.
    const CLexRuns& Runs(const CColorEditCore& core);

private:
    std::unique_ptr<CLexRuns> m_runs;
    const CTextState* m_state = nullptr;
    uint32_t m_version = 0;
    int m_length = -1;
};

// The class of the plain position; lex (may be null: one pass for this
// question alone) keeps the classes for the next question.
LexClass PlainClassAt(const CColorEditCore& core, PlainPos pos, CTextLex* lex = nullptr);
bool PlainInComment(const CColorEditCore& core, PlainPos pos, CTextLex* lex = nullptr);
