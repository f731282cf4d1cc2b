// Clean-ups of declaration texts: blanks made uniform, line comments removed.
#include <cstring>

#include "editor/syntax/lexical.h"
#include "editor/syntax/lexer.h"

// Compacts the bytes in place and returns the new length: a tab becomes a blank, LF becomes CR,
// and a blank is dropped when the byte last written is a blank, so "a\t\tb" (4 bytes) becomes "a
// b" and 3 is returned.
static int NormalizeBytes(char* text, int length)
{
    int out = 0;
    for (int i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\t')
            c = ' ';
        else if (c == '\n')
            c = '\r';
        if (c == ' ' && out > 0 && text[out - 1] == ' ')
            continue;
        text[out++] = c;
    }
    return out;
}

void NormalizeBlanks(std::string& text)
{
    text.resize(NormalizeBytes(&text[0], static_cast<int>(text.size())));
}

int NormalizeBlanks(char* text)
{
    if (!text)
        return 0;
    const int length = NormalizeBytes(text, static_cast<int>(std::strlen(text)));
    // The compacted length never exceeds strlen, so the terminator lands inside the original
    // string.
    text[length] = '\0';
    return length;
}

int StripLineComments(char* text, int length)
{
    if (!text || length <= 0)
        return 0;
    const char* end = text + length;
    int out = 0;
    // Each byte reported with a class other than line comment is copied to the front, so the kept
    // text closes up in place.
    LexScan(text, end, end, LexState(), [&](const char* p, LexClass c) {
        if (c != kLexLineComment)
            text[out++] = *p;
    });
    // The terminator is written only when bytes were removed, so a buffer of exactly length bytes
    // is never written past.
    if (out < length)
        text[out] = '\0';
    return out;
}

void StripLineComments(std::string& text)
{
    text.resize(StripLineComments(&text[0], static_cast<int>(text.size())));
}
