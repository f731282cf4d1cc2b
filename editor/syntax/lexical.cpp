// String, comment and preprocessor tests and the comment delimiter searches.
#include "editor/syntax/lexical.h"

#include <algorithm>
#include <cstring>

#include "editor/syntax/lexer.h"

bool IsInsideString(const char* pos, const char* floor)
{
    if (!pos || !floor || pos < floor)
        return false;
    // The string test looks at the position's own line only, as a string
    // literal cannot span a line end.
    return IsLexLiteral(LexClassOnLine(pos, floor, AheadLimit(pos)));
}

bool IsInsideComment(const char* pos, const char* floor)
{
    if (!pos || !floor || pos < floor)
        return false;
    return IsLexComment(LexClassAt(pos, floor, AheadLimit(pos)));
}

bool IsPreprocessorLine(const char* pos, const char* floor)
{
    if (!pos || !floor || pos < floor)
        return false;
    const char* p = pos;
    while (p > floor && !IsLineEndByte(p[-1]))
        --p;
    while (p < pos && (*p == ' ' || *p == '\t'))
        ++p;
    return *p == '#';
}

int FindLastCommentOpen(int offset, int lowerBound, const char* buffer)
{
    if (!buffer)
        return -1;
    const int lower = std::max(lowerBound, 0);
    int i = offset;
    while (i >= lower) {
        while (i >= lower && !(buffer[i] == '/' && buffer[i + 1] == '*'))
            --i;
        if (i < lower)
            return -1;
        const LexClass c = LexClassOnLine(buffer + i, buffer, buffer + i + 2);
        if (c == kLexLineComment) {
            // Behind "//": nothing more on this line opens a comment; go on
            // with the end of the line before.
            i = static_cast<int>(LexLineStart(buffer + i, buffer) - buffer) - 1;
            continue;
        }
        if (IsLexLiteral(c)) {
            --i;
            continue;
        }
        return i;
    }
    return -1;
}

// Whether a "*/" lies in a string is judged by double quotes alone: comment
// text continued from a line above often holds apostrophes, which must not
// hide the closer. Quotes next to a single quote ('"') and escaped quotes
// do not count.
static bool OddQuotesBefore(const char* pos, const char* floor)
{
    int count = 0;
    for (const char* p = LexLineStart(pos, floor); p < pos; ++p) {
        if (*p != '"')
            continue;
        if (p > floor && (p[-1] == '\'' || p[-1] == '\\'))
            continue;
        if (p[1] == '\'')
            continue;
        ++count;
    }
    return count & 1;
}

int FindLastCommentClose(int offset, int lowerBound, const char* buffer)
{
    if (!buffer)
        return -1;
    const int lower = std::max(lowerBound, 0);
    for (int i = offset - 2; i >= lower; --i) {
        if (!(buffer[i] == '*' && buffer[i + 1] == '/'))
            continue;
        if (OddQuotesBefore(buffer + i, buffer))
            continue;
        return i;
    }
    return -1;
}

// Where the class of a byte of the line that holds pos is read from, for a
// search that starts at from: the line's start, or the byte behind the last
// "*/" in front of from on the line, where the search knows code to begin
// (a comment it saw close, the line begun inside one opened above).
static const char* ScanStartFor(const char* pos, const char* buffer, int from)
{
    const char* line = LexLineStart(pos, buffer);
    for (int k = from - 2; k >= static_cast<int>(line - buffer); --k)
        if (buffer[k] == '*' && buffer[k + 1] == '/')
            return buffer + k + 2;
    return line;
}

int FindCommentOpen(int from, int to, const char* buffer)
{
    if (!buffer)
        return -1;
    for (int i = std::max(from, 0); i < to; ++i) {
        if (buffer[i] == '\0')
            return -1;
        if (!(buffer[i] == '/' && buffer[i + 1] == '*'))
            continue;
        const char* start = ScanStartFor(buffer + i, buffer, from);
        LexState s = LexScan(start, buffer + i, buffer + i + 1, LexState(), [](const char*, LexClass) {});
        const LexClass c = LexStep(s, buffer + i, buffer + i + 2);
        if (c == kLexLineComment) {
            while (i < to && buffer[i] && !IsLineEndByte(buffer[i]))
                ++i;
            continue;
        }
        if (IsLexLiteral(c))
            continue;
        return i;
    }
    return -1;
}

int FindCommentClose(int from, int to, const char* buffer)
{
    // The search starts inside a comment, where no literal exists: the first
    // "*/" closes it.
    if (!buffer)
        return -1;
    for (int i = std::max(from, 0); i < to; ++i) {
        if (buffer[i] == '\0')
            return -1;
        if (buffer[i] == '*' && buffer[i + 1] == '/')
            return i;
    }
    return -1;
}
