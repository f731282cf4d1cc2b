// What the last parse of a document's C text leaves for the next one: the
// text, its functions and the bodies the parse passed over. A save after a
// few keys typed inside one function's body changes nothing the parse
// reads outside that body, so the next branch is the last one with the
// lines below the change moved; any other change parses the whole text.
//
// The change is found by comparing the two texts (their common start and
// end), and kept to what provably leaves the parse's answer as it was: the
// lines it touches, before and after, lie inside one body and hold no
// brace, no "#", no comment mark "/*" or "*/", no backslash at a line's end
// and no word "class"; the text has no LF. Such lines end in the lexical
// state they start in, cannot end the body elsewhere and name no class.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "editor/browser/function_branch.h"

class CFunctionListMemo {
public:
    // The C branch of text (as BuildFunctionBranch makes it); the memo keeps
    // the text, text gets the last one's room.
    FunctionBranch Update(std::string& text, DocumentId document, const std::string& path);
    // Whether the last Update took the last branch rather than a parse.
    bool Reused() const { return m_reused; }

private:
    bool Reuse(const std::string& now);

    std::string m_text;
    DocumentId m_document;
    std::string m_path;
    std::vector<FoundCFunction> m_found;
    std::vector<std::pair<size_t, size_t>> m_bodies;
    bool m_valid = false; // m_found and m_bodies are the parse of m_text
    bool m_reused = false;
};
