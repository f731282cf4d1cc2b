// Going to the place a diagnostic names: which open document is meant, and
// where the caret goes in it.
#pragma once

#include "editor/editctl/text_lines.h"

#include <string>
#include <vector>

class CColorEditCore;

namespace diag {

// The index of the open document that the name means, or -1. Every "/" of
// the name counts as "\\". With fullPath the whole name is compared with each
// path (case ignored), and also the name's short form when one is given;
// otherwise only the parts after the last "\\" are compared. The first match
// in the list wins.
int FindDocument(const std::string& name, const std::vector<std::string>& paths, bool fullPath,
                 const std::string& shortName = std::string());

// Selects the target in an editor's text: from the file place, length
// characters of the file (-1: to the line end). A line before the first or
// after the last goes to the first or last line, a column beyond the line
// to its end, a length beyond the text to its end: the caret never leaves
// the text. The column counts the file's own bytes, as tools and searches
// count them, whatever tab layout and word wrap the editor shows. Returns
// the place the selection starts at.
FilePlace SelectTarget(CColorEditCore& editor, FilePlace place, int length);

} // namespace diag
