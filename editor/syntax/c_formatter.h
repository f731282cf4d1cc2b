// The C source formatter: re-lays out a whole C or C++ text. It breaks lines
// after statements and around braces, then indents brace levels, bodies of
// control statements without braces, preprocessor branches, continued
// function arguments and switch branches, with the tab width as the unit.
//
// The text is the file's text: CR ends a line and a tab is one byte 9,
// which the formatter turns into the blanks up to the next tab stop of its
// line (tab fill bytes 1 and soft breaks 2, should a text still hold them,
// are dropped). It only inserts line ends and blanks and removes blanks and
// tabs: every other byte keeps its place in the order of the text.
#pragma once

#include <cstddef>
#include <string>

#include "editor/editctl/edit_core.h"

// Messages of a refused run (caption kAlignRefusedCaption).
extern const char* const kAlignMoreOpening; // "There exist more opening {-braces then closing"
extern const char* const kAlignMoreClosing; // "There exist more closing {-braces then opening"
extern const char* const kAlignRefusedCaption; // "Syntaxalign no possible"

// Where a run shows how far it got: a status text per step, and a position
// within a range (bytes for the line breaks, lines for the indentation).
class CAlignProgress {
public:
    virtual ~CAlignProgress() = default;
    virtual void Status(const char* text) = 0;
    virtual void Range(size_t max) = 0;
    virtual void Position(size_t pos) = 0;
};

enum align_result {
    ALIGN_DONE = 0,
    ALIGN_MORE_OPENING, // refused: the text is unchanged
    ALIGN_MORE_CLOSING, // refused: the text is unchanged
};

// Formats text in place. progress may be null. Braces in comments, strings
// and character literals do not count for the balance check.
align_result AlignCSyntax(std::string& text, int tabWidth, CAlignProgress* progress);

// The file's text of an editor (its lines without tab fill and soft breaks,
// which only lay it out) formatted into text.
align_result AlignCSyntax(const CColorEditCore& core, std::string& text, CAlignProgress* progress);

// Formats the editor's text in place: the formatted text replaces the old
// one as one edit, one undo step (one Undo brings back the text before, the
// older steps stay valid), and the marks in the text (bookmarks) stay with
// their words. The text is left alone when the run is refused or changes
// nothing; else the selection is left empty at the start.
align_result FormatCText(CColorEditCore& core, CAlignProgress* progress);
