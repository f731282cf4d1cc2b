// The #if/#else/#endif walk over any reader of a text: a buffer held whole,
// or the editor's plain text read outwards from the place in pieces. The
// reader gives the byte at a position (0 outside the text) and the two
// lexical tests of lexical.h there:
//   char operator[](int pos) const;
//   bool InsideComment(int pos);   // IsInsideComment(text + pos, text)
//   bool InsideString(int pos);    // IsInsideString(text + pos, text)
#pragma once

#include <cstring>

namespace directive_walk {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The offset of the word behind the "#" when the "#" at pos starts a
// conditional directive line, else -1.
template <class Text>
int WordAt(Text& text, int length, int pos)
{
    int i = pos - 1;
    while (i >= 0 && IsBlank(text[i]))
        --i;
    if (i >= 0 && text[i] != '\r' && text[i] != '\n')
        return -1;
    int w = pos + 1;
    while (w < length && IsBlank(text[w]))
        ++w;
    if (w >= length || (text[w] != 'i' && text[w] != 'e'))
        return -1;
    if (text.InsideComment(pos) || text.InsideString(pos))
        return -1;
    return w;
}

template <class Text>
int Next(Text& text, int length, int pos, int direction)
{
    if (direction > 0) {
        for (int i = pos + 1; i < length; ++i) {
            if (text[i] != '#')
                continue;
            const int w = WordAt(text, length, i);
            if (w >= 0)
                return w;
        }
    } else {
        for (int i = pos - 1; i >= 0; --i) {
            if (text[i] != '#')
                continue;
            const int w = WordAt(text, length, i);
            if (w >= 0)
                return w;
        }
    }
    return -1;
}

template <class Text>
int Matching(Text& text, int length, int pos, const char* target, int direction)
{
    if (!target || std::strlen(target) < 2 || pos < 0 || pos > length)
        return -1;
    int line = pos;
    while (line > 0 && text[line - 1] != '\r' && text[line - 1] != '\n')
        --line;
    int hash = line;
    while (hash < length && (IsBlank(text[hash]) || text[hash] == '\r'))
        ++hash;
    if (hash >= length || text[hash] != '#')
        return -1;
    // Forward walks start behind this directive, backward ones before it.
    int at = hash;
    int count = 1;
    for (;;) {
        const int w = Next(text, length, at, direction);
        if (w < 0)
            return -1;
        const char a = text[w], b = w + 1 < length ? text[w + 1] : 0;
        if (a == target[0] && b == target[1] && !(target[1] == 'l' && count != 1)) {
            if (--count == 0)
                return w;
        } else if (a == 'i' && b == 'f') {
            count += direction > 0 ? 1 : -1;
        } else if (a == 'e' && b == 'n') {
            count += direction > 0 ? -1 : 1;
        }
        if (count == 0)
            return w;
        // Continue from the "#" of the directive just judged.
        at = w;
        while (at > 0 && text[at] != '#')
            --at;
    }
}

} // namespace directive_walk
