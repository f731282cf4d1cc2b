// Export of a document as a web page that looks like the editor: its
// background, its font face, the colour of every character and, on request,
// line numbers, in one preformatted block.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editctl/edit_core.h"
#include "editor/syntax/syntax_template.h"

// The colours last written during an export; kHtmlPageStart at the page
// start and kHtmlLineStart at each numbered line, neither a valid colour, so
// that the next character always writes its tags.
const uint32_t kHtmlPageStart = 0x80000000u;
const uint32_t kHtmlLineStart = 0xFFFFFFFFu;

// The tags that switch to the colours of an attribute byte: a font element
// when the text colour changed, a span when the background changed, both
// opened and never closed. Updates the last colours; empty when neither
// changed.
std::string HtmlColorTags(const CColorEditCore& core, uint8_t attr, uint32_t& lastText, uint32_t& lastBack);

// "&" to "&amp;", then "<" and ">" of plain text (the file's own
// characters); a CR becomes LF and a tab the blanks up to its tab stop,
// counted in the file's columns (however the editor wraps the line), so the
// columns stay those of the file. column is the file column of text[0] and
// is moved along.
void AppendHtmlText(std::string& out, const char* text, int length, int tabWidth, int& column);

// Writes the page for the core's text to path through a temporary and a
// rename. Coloured (the owner's "Syntax" on), the whole text is coloured
// with tmpl first and written in its colours; else in the colours of its
// first character. fontFace is the face name of the editor's font. false,
// with the reason in *why, when the file could not be written; no page is then left
// behind and an existing file keeps its contents.
bool ExportHtml(CColorEditCore& core, const CSyntaxTemplate* tmpl, bool coloured, const std::string& path,
                bool withLineNumbers, const std::string& fontFace, std::string* why = nullptr);
