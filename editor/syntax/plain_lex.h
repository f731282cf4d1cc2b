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
#include "editor/editctl/text_document.h"
#include "editor/editctl/text_search.h"
#include "editor/syntax/lexer.h"

// The plain text [from, to) (clamped to the text).
std::string PlainSlice(const CColorEditCore& core, int from, int to);
// The number of plain characters.
int PlainLength(const CColorEditCore& core);
// The selected text's own characters (a stream selection).
std::string SelectedPlain(const CColorEditCore& core);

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

// The lexical model of a text: the classes of the whole text as one pass
// from its start gives them, kept across edits. A document keeps one
// (LexOf), told of every change of its text before any window hears of it,
// so that every window of the document, and everything that asks about an
// open text (colouring, brackets, #if, comments, search, export), reads the
// one answer. An edit keeps the classes in front of it and the rest is
// classified again as far as the questions need. A text with no document
// (a bare control's) keeps one that starts again when the text's version
// moves without an Edited report. Not shared between threads.
class CTextLex : public IDocumentWatcher {
public:
    CTextLex() = default;
    // The model that a document keeps (CTextDocument::Part).
    explicit CTextLex(CTextDocument& document);
    CTextLex(const CTextLex&) = delete;
    CTextLex& operator=(const CTextLex&) = delete;

    // The classes of the core's text as it is now.
    const CLexRuns& Runs(const CColorEditCore& core);
    // The class of one plain position: the pass goes only as far as the
    // questions about this version of the text have needed (a search from
    // the top that stops early reads no further).
    LexClass ClassAt(const CColorEditCore& core, int pos);
    // The scanner state just before the plain position pos.
    LexState StateBefore(const CColorEditCore& core, int pos);
    // The classes as far as the model has come, at least up to the plain
    // position atLeast (clamped to the text), with the state at their end:
    // what a thread that reads a copy of the text is handed, so that it
    // reads the model's classes and goes on with the same pass past them
    // (CLexRuns::FeedOn).
    CLexRuns Known(const CColorEditCore& core, int atLeast);
    // A text with no document: one edit changed it from the plain position
    // at on, and nothing else changed since it had the version before.
    void Edited(const CColorEditCore& core, int at, uint32_t before);
    // The document's changes (a document's model only).
    void DocumentChanged(CTextDocument& document, const TextDocumentEvent& event) override;
    // How far the kept classes reach from the text's start: after a change,
    // what the model kept in front of it.
    int Classified() const { return m_runs ? m_runs->Length() : 0; }

private:
    // Starts again when the text is another than the one classified.
    void Follow(const CColorEditCore& core);
    // Classifies the plain text up to (not including) to.
    void Extend(const CColorEditCore& core, int to);
    std::unique_ptr<CLexRuns> m_runs;
    const CTextState* m_state = nullptr;
    // A document's model: told of every change, it checks only that the
    // plain length is the one the changes told of.
    bool m_told = false;
    uint32_t m_version = 0;
    int m_length = -1;
};

// The model that the core's document keeps, null for a text with no
// document.
CTextLex* DocumentLex(const CColorEditCore& core);
// The model for a question about the core's text: the one given, else the
// document's, else own (made for the question).
CTextLex& LexFor(const CColorEditCore& core, CTextLex* given, CTextLex& own);

// The class of the plain position; lex (may be null: one pass for this
// question alone) keeps the classes for the next question.
LexClass PlainClassAt(const CColorEditCore& core, PlainPos pos, CTextLex* lex = nullptr);
bool PlainInComment(const CColorEditCore& core, PlainPos pos, CTextLex* lex = nullptr);

// The comment test of the searches (text_search.h), answered by the text's
// model (LexFor): rising questions extend its classes no further than the
// last one asked.
class CLexComments : public ITextComments {
public:
    explicit CLexComments(const CColorEditCore& core, CTextLex* lex = nullptr)
        : m_core(core), m_lex(LexFor(core, lex, m_own))
    {
    }
    bool InComment(PlainPos pos) override { return IsLexComment(m_lex.ClassAt(m_core, pos.Value())); }

private:
    const CColorEditCore& m_core;
    CTextLex m_own; // the model of a text with no document when none is given
    CTextLex& m_lex;
};

// --- the lexical helpers on an editor's text -------------------------------
// The tests of lexical.h on the core's text: offsets are those of the
// laid-out text (the caret's, the selection's), the answers those of the
// plain text, so a mark cut by a row break is still a mark and a tab's fill
// or a soft break is never a character.

// Inside a comment (one pass over the text, kept in lex when given).
bool TextInComment(const CColorEditCore& core, int offset, CTextLex* lex = nullptr);
// Inside a string or character literal (the text's model, as TextInComment).
bool TextInString(const CColorEditCore& core, int offset);
// The file line of the offset starts, after blanks and tabs, with "#".
bool TextIsPreprocessorLine(const CColorEditCore& core, int offset);
// CountBracketBalance over the laid-out range [from, to) (to -1: the end).
int TextBracketBalance(const CColorEditCore& core, int from, int to, char bracket);
// The comment delimiter searches of lexical.h; offsets in and out are
// laid-out offsets, -1 when none.
int TextFindCommentOpen(const CColorEditCore& core, int from, int to);
int TextFindCommentClose(const CColorEditCore& core, int from, int to);
int TextFindLastCommentOpen(const CColorEditCore& core, int position, int lowerBound);
int TextFindLastCommentClose(const CColorEditCore& core, int position, int lowerBound);
// The partner of the bracket at the offset: forwards for an opening one,
// backwards for a closing one; comments passed over with skipComments.
// -1 when none. The classes come from the text's model (LexFor).
int TextBracketPartner(const CColorEditCore& core, int offset, bool skipComments, CTextLex* lex = nullptr);
// The bracket finders of lex_map.h on the plain text, in plain positions
// (-1 when none): the closing partner of the opening bracket at at, read
// forwards; the opening partner of the closing bracket at at, read
// backwards. Brackets are classified as one pass from the text's start
// classifies them (a bracket that is not code itself, forwards, as its
// line and the comment searches back from it judge it).
int PlainClosingBracket(const CColorEditCore& core, int at, bool skipComments, CTextLex* lex = nullptr);
int PlainOpeningBracket(const CColorEditCore& core, int at, bool skipComments, CTextLex* lex = nullptr);
// The innermost pair of open/close around the offset: the offset of the
// opening bracket still open there, -1 when none. Read backwards from the
// offset, as TextBracketPartner reads: the cost grows with the distance to
// that bracket.
int TextEnclosingBracket(const CColorEditCore& core, int offset, char open, bool skipComments,
                         CTextLex* lex = nullptr);
// The character at an offset as the plain text has it (a tab's fill reads
// as the character behind it); 0 at the end.
char TextCharAt(const CColorEditCore& core, int offset);

// The nearest of the characters in set before the caret on its file line:
// from the character at the caret back to the line's first character
// (its second with skipFirst). Its offset (laid out), or -1; *found gets it.
int NearestOnLine(const CColorEditCore& core, int caret, const char* set, bool skipFirst, char* found = nullptr);

// The #if/#else/#endif walk of text_tools.h on the core's text: the offset
// of the directive name matching the one on the line of pos, or -1.
int TextFindMatchingDirective(const CColorEditCore& core, int pos, const char* target, int direction);
// The directive on the file line of the offset: the offset of its "#" and
// the two characters of its name behind it (after blanks); -1 when the line
// is none.
int TextDirectiveOnLine(const CColorEditCore& core, int offset, char& a, char& b);
