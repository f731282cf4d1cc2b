// The notation of the line tool tests: a text with "|" where the caret
// stands and "^" where the anchor (the selection end) stands.
#pragma once

#include <string>

struct MarkedText {
    std::string text;
    int caret = 0;
    int anchor = 0; // the caret's place when no "^" is given
};

inline MarkedText ReadMarks(const std::string& notation)
{
    MarkedText m;
    int caret = -1, anchor = -1;
    for (char c : notation) {
        if (c == '|')
            caret = static_cast<int>(m.text.size());
        else if (c == '^')
            anchor = static_cast<int>(m.text.size());
        else
            m.text += c;
    }
    m.caret = caret < 0 ? 0 : caret;
    m.anchor = anchor < 0 ? m.caret : anchor;
    return m;
}
