// The text search that passes over hits in comments, beside the core's
// plain search. The core knows no scanner: which characters are comment is
// asked through ITextComments, which the lexical model of the text answers,
// so that a search reads the classes of the text it searches and nothing
// else of the syntax layer.
#pragma once

#include "editor/editctl/edit_core.h"

// Whether a plain position of a text lies in a comment, as one pass of the
// text from its start classifies it.
class ITextComments {
public:
    virtual bool InComment(PlainPos pos) = 0;

protected:
    ~ITextComments() = default;
};

// FindText (pattern, flags kFind..., from, to, select) when comments is
// null. Otherwise hits in comments are passed over: a forward search goes on
// one character behind such a hit, a backward one the pattern's length
// before it (none when that is before the text start). The first other hit
// is selected, by plain position as FindText selects it, when select is set
// (scrolled and redrawn), and its offset returned; -1 when there is none.
int FindTextSkipComments(CColorEditCore& core, const char* pattern, int flags, int from, int to, bool select,
                         ITextComments* comments);
