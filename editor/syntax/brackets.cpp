// Bracket partners, bracket and brace balances, the enclosing class name.
#include <cstring>
#include <vector>

#include "editor/syntax/lexical.h"
#include "editor/syntax/lexer.h"

// A byte that is no closing bracket gets 0, which callers take as "not a bracket".
static char OpeningPartner(char c)
{
    switch (c) {
    case ')': return '(';
    case ']': return '[';
    case '}': return '{';
    default: return 0;
    }
}

static char ClosingPartner(char c)
{
    switch (c) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    default: return 0;
    }
}

// Code bytes always count and comment bytes count unless skipComments is set; any other class
// never counts.
static bool Counts(LexClass c, bool skipComments)
{
    return c == kLexCode || (!skipComments && IsLexComment(c));
}

const char* FindClosingBracket(const char* pos, bool skipComments, const char* floor, const char* end)
{
    if (!pos || !floor || pos < floor)
        return nullptr;
    const char same = *pos;
    const char partner = ClosingPartner(same);
    if (!partner)
        return nullptr;
    // Without an end, the scan runs to the text's terminating 0 byte.
    if (!end)
        end = pos + std::strlen(pos);
    // The lexical state at pos comes from the floor. The opening bracket is stepped over so that
    // the state fits pos + 1.
    LexState s = LexStateBefore(pos, floor);
    LexStep(s, pos, end);
    // Only brackets of the same kind nest. In "(a(b)c)", depth goes 1, 2, 1, 0, and the last ')'
    // is returned.
    int depth = 1;
    for (const char* p = pos + 1; p < end; ++p) {
        const LexClass c = LexStep(s, p, end);
        if (!Counts(c, skipComments))
            continue;
        if (*p == same)
            ++depth;
        else if (*p == partner && --depth == 0)
            return p;
    }
    return nullptr;
}

const char* FindOpeningBracket(const char* pos, bool skipComments, const char* floor)
{
    if (!pos || !floor || pos <= floor)
        return nullptr;
    const char same = *pos;
    const char partner = OpeningPartner(same);
    if (!partner)
        return nullptr;
    // Line by line backwards: each line is classified forwards from its
    // start, in the state that the comments above it leave there.
    BlockCommentTracker tracker(floor);
    std::vector<LexClass> classes;
    int depth = 1;
    const char* lineEnd = pos; // exclusive
    for (;;) {
        const char* line = LexLineStart(lineEnd, floor);
        LexState s;
        if (tracker.StartsInBlockComment(line))
            s.cls = kLexBlockComment;
        classes.resize(lineEnd - line);
        LexScan(line, lineEnd, lineEnd + 1, s, [&](const char* p, LexClass c) { classes[p - line] = c; });
        for (const char* p = lineEnd; p-- > line;) {
            if (!Counts(classes[p - line], skipComments))
                continue;
            if (*p == same)
                ++depth;
            else if (*p == partner && --depth == 0)
                return p;
        }
        // The line that starts at or before the floor is the last one searched.
        if (line <= floor)
            return nullptr;
        lineEnd = line - 1;
    }
}

int CountBraceBalance(const char* pos, int length)
{
    if (!pos || length <= 0)
        return 0;
    // The region is the length bytes that end at pos, inclusive. It is lexed from a fresh state,
    // so its first byte is taken to be code.
    const char* from = pos - length + 1;
    int balance = 0;
    LexScan(from, pos + 1, AheadLimit(pos), LexState(), [&](const char* p, LexClass c) {
        if (c != kLexCode)
            return;
        if (*p == '{')
            ++balance;
        else if (*p == '}')
            --balance;
    });
    return balance;
}

int CountBracketBalance(const char* from, const char* to, char bracket, const char* floor)
{
    if (!from || !floor || from < floor)
        return 0;
    if (!to)
        to = from + std::strlen(from);
    const char partner = ClosingPartner(bracket);
    int balance = 0;
    // The state at from is that of one pass from the floor.
    const LexState before = LexScan(floor, from, from + 1, LexState(), [](const char*, LexClass) {});
    LexScan(from, to, to + 1, before,
            [&](const char* p, LexClass c) {
                if (c != kLexCode)
                    return;
                if (*p == bracket)
                    ++balance;
                else if (partner && *p == partner)
                    --balance;
            });
    return balance;
}

// Only ASCII letters, digits and '_' count as word bytes.
static bool IsWordByte(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

const char* FindLastClassName(const char* limit, std::string& name, const char* from)
{
    name.clear();
    if (!limit || !from || limit <= from)
        return nullptr;
    const char* last = nullptr;
    LexScan(from, limit, limit, LexState(), [&](const char* p, LexClass c) {
        // The whole keyword must fit before limit and stand as a whole word in code. The last such
        // match wins.
        if (c != kLexCode || *p != 'c' || limit - p < 5 || std::memcmp(p, "class", 5) != 0)
            return;
        if (p > from && IsWordByte(p[-1]))
            return;
        if (p + 5 < limit && IsWordByte(p[5]))
            return;
        last = p;
    });
    // When no keyword is found, the result is null and name stays empty.
    if (!last)
        return nullptr;
    name = ClassNameAfter(last);
    return last;
}

std::string ClassNameAfter(const char* keyword)
{
    const char* p = keyword + 5;
    // Bytes below '!' (blanks, tabs and line ends) are skipped, and the 0 byte stops the walk.
    // "class Shape {" gives "Shape", and "class {" gives an empty name.
    while (*p && static_cast<unsigned char>(*p) < '!')
        ++p;
    const char* start = p;
    while (IsWordByte(*p))
        ++p;
    return std::string(start, p);
}
