// Line colouring: writes colour indexes of a template into the attribute
// bytes of a text core. Block and line comments first, in the template's
// comment colour, then every keyword in its own colour, never over comment.
//
// The syntax-aware control colours only what it is about to paint: from the
// line of the first change (its paint start) to the end of the visible page.
#pragma once

#include "editor/editctl/edit_core.h"
#include "editor/syntax/plain_lex.h"
#include "editor/syntax/syntax_template.h"

// The bytes of text that a colouring reads at a time (see ColorizeRange).
constexpr int kColourPiece = 1 << 20;

// Colours [start, end) of the core's text; start -1 means the first visible
// line (m_nTopOffset), end -1 the end of the visible page. Result -1 when
// the resolved start is not below the end, else 0. Without a template the
// range is only cleared to colour 0. The text is read as plain text (its own
// characters), so a row break never cuts a comment mark; the colours go
// back onto the laid-out bytes (a tab's fill and a soft break take the
// colour of the character before them). Whether the range starts inside a
// comment is answered by the text's model (LexFor: the one given, else the
// document's, else one pass over the plain text before the range).
// A range longer than piece bytes is coloured a piece of whole file lines
// at a time (a line longer than a piece is one piece): the colouring reads
// a plain copy of its range with the colours beside it, which for a large
// text in one piece is a passing copy several times the text's size. The
// colours are the same either way.
int ColorizeRange(CColorEditCore& core, const CSyntaxTemplate* tmpl, int start, int end,
                  CTextLex* lex = nullptr, int piece = kColourPiece);

// The keyword pass alone, over [start, end), keeping comment colour.
void ColorizeKeywords(CColorEditCore& core, const CSyntaxTemplate* tmpl, int start, int end);

// The colouring before a paint: when colouring is on (the owner's "Syntax"),
// colours from the start of the line that holds paintStart (-1: from the
// first visible line) to the end of the visible page. Returns the paint
// start moved to the start of its display row (-1 stays -1). The paint start is the first
// offset changed since the last paint.
int RecolourForPaint(CColorEditCore& core, const CSyntaxTemplate* tmpl, bool colouring, int paintStart,
                     CTextLex* lex = nullptr);

// The attribute byte that marks comment for a template (the low byte of its
// comment value), or -1 when the template colours no comments.
int CommentAttribute(const CSyntaxTemplate* tmpl);
