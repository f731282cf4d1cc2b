/*
 * Finds Perl subs and Verilog modules, tasks, functions, named blocks, assigns and ports by plain
 * text search, then tests each hit for word bounds and comment or string state. Find gives raw
 * matches, WholeWordAt checks the bounds and InCodeAt checks the comment and quote state. The
 * Verilog scans get their classes from ClassesFor, which reuses the caller's classes or makes a
 * pass of its own. Block parsers file records into a CSymbolMap through FileBlock. The scans
 * inside a module read only the range InnerRange takes from the module record and append plain
 * records to a list.
 */
#include "editor/symbols/script_parsers.h"

#include <cstring>
#include <memory>

#include "editor/symbols/code_walk.h"
#include "editor/symbols/text_cleanup.h"
#include "editor/syntax/lex_map.h"
#include "editor/syntax/lexer.h"
#include "editor/syntax/lexical.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && IsBlank(*p))
        ++p;
    return p;
}

// The name that starts at p: up to a blank, line end or one of the stops.
std::string NameAt(const char* p, const char* end, const char* stops)
{
    const char* q = p;
    // A 0 byte also ends the name.
    while (q < end && *q && !IsBlank(*q) && *q != '\r' && *q != '\n' && !std::strchr(stops, *q))
        ++q;
    return std::string(p, q);
}

const char* Find(const char* from, const char* end, const char* word)
{
    size_t n = std::strlen(word);
    for (const char* p = from; p + n <= end; ++p) {
        // memchr jumps to the next byte equal to the word's first byte, and the loop's increment
        // passes a candidate that fails the compare. Rejecting matches inside longer words is left
        // to the callers.
        p = static_cast<const char*>(std::memchr(p, word[0], static_cast<size_t>(end - p)));
        if (!p || p + n > end)
            return nullptr;
        if (std::memcmp(p, word, n) == 0)
            return p;
    }
    return nullptr;
}

// Outside comments and double-quoted strings. A single quote is no literal
// here: Verilog writes sized numbers such as 1'b1. The comments are those of
// one pass over the text (classes).
// The classes of [text, upTo), the byte behind it looked at for a two-byte
// mark.
CLexRuns ClassesUpTo(const char* text, size_t length, const char* upTo)
{
    CLexRuns classes;
    const int n = static_cast<int>(upTo - text);
    // With upTo at text nothing is fed, and the classes stay empty.
    if (n > 0)
        classes.Feed(text, n, n + (static_cast<size_t>(n) < length ? 1 : 0), 0);
    return classes;
}

// The given classes when they reach upTo, else those of a pass of its own.
const CLexRuns& ClassesFor(const char* text, size_t length, const char* upTo, const CLexRuns* given, CLexRuns& own)
{
    // The returned reference may point into own, so the caller's own must outlive every use of the
    // result.
    if (given && given->Length() >= upTo - text)
        return *given;
    own = ClassesUpTo(text, length, upTo);
    return own;
}

bool InCodeAt(const char* p, const char* text, const CLexRuns& classes)
{
    if (classes.InsideComment(static_cast<int>(p - text)))
        return false;
    // Unescaped double quotes between the line start and p are counted, and an odd count puts p
    // inside a string. So in $display("a;b") the ';' is not code, and strings never span lines
    // here.
    int quotes = 0;
    for (const char* q = p; q > text && q[-1] != '\r' && q[-1] != '\n'; --q)
        if (q[-1] == '"' && !(q - 1 > text && q[-2] == '\\'))
            ++quotes;
    return quotes % 2 == 0;
}

bool WholeWordAt(const char* p, size_t n, const char* text, const char* end)
{
    // For example "module" inside "submodule" fails the left bound.
    return (p == text || !IsIdentChar(p[-1])) && (p + n >= end || !IsIdentChar(p[n]));
}

// Start of a zero-based line (the text end when there are fewer lines).
const char* LineStart(const char* text, size_t length, int line)
{
    const char* end = text + length;
    const char lineEnd = std::memchr(text, '\r', length) ? '\r' : '\n';
    const char* p = text;
    for (int i = 0; i < line && p < end; ++i) {
        const char* e = static_cast<const char*>(std::memchr(p, lineEnd, static_cast<size_t>(end - p)));
        p = e ? e + 1 : end;
    }
    return p;
}

// The lines strictly inside a module record: from the line after its first
// line up to the start of its last line (the one that holds "endmodule").
void InnerRange(const char* text, size_t length, const CSymbolInfo& module, const char*& from, const char*& to)
{
    from = LineStart(text, length, module.firstLine + 1);
    to = LineStart(text, length, module.lastLine);
}

// Files one block under its name; 1 when added, 0 for a duplicate.
int FileBlock(CSymbolMap& map, const std::string& name, int first, int last, int kind, DocumentId document,
              const std::string& path)
{
    auto r = std::make_unique<CSymbolInfo>();
    r->text = name;
    r->firstLine = first;
    r->lastLine = last;
    r->kind = kind;
    r->document = document;
    r->file = path;
    r->name = name;
    return map.AddSymbol(name, std::move(r)) ? 1 : 0;
}

} // namespace

int ParsePerlSubs(const char* text, size_t length, CSymbolMap& map, DocumentId document, const std::string& path,
                  const CLexMap* given)
{
    const char* end = text + length;
    CTextLineCounter lines(text, length);
    // One pass classifies the text: the string test of a hit and the
    // search for its block's end read its classes.
    std::unique_ptr<CLexMap> own;
    // The own map lives in the unique_ptr until return, and lex refers to whichever map is in use.
    if (!given)
        own = std::make_unique<CLexMap>(text, length);
    const CLexMap& lex = given ? *given : *own;
    int count = 0;
    const char* p = text;
    while ((p = Find(p, end, "sub")) != nullptr) {
        const char* after = p + 3;
        // A hit counts only as a whole word followed by a blank, outside preprocessor lines and
        // strings. A hit such as "subst" or "sub(" is skipped three bytes on.
        if ((p > text && IsIdentChar(p[-1])) || after >= end || !IsBlank(*after) ||
            IsPreprocessorLine(p, text) || IsInsideString(&lex, p, text)) {
            p += 3;
            continue;
        }
        const char* n = SkipBlanks(after, end);
        std::string name = NameAt(n, end, ";({");
        const char* brace = FindCodeChar(n, end, "{;");
        // The first code '{' or ';' after the name decides. A ';' first means "sub name;" and an
        // empty name means "sub {"; in both cases the scan resumes just past that byte.
        if (!brace || *brace == ';' || name.empty()) {
            p = brace ? brace + 1 : end; // a forward declaration or an anonymous sub
            continue;
        }
        const char* close = FindClosingBracket(&lex, brace, true, brace, end);
        // A brace with no match stops the whole scan, keeping the records filed so far.
        if (!close)
            return count;
        count += FileBlock(map, name, lines.LineOf(static_cast<size_t>(p - text)),
                           lines.LineOf(static_cast<size_t>(close - text)), kImagePerlSub, document, path);
        // Resuming after the opening brace, not the closing one, lets subs nested in the body be
        // found too.
        p = brace + 1;
    }
    return count;
}

int ParseVerilogBlocks(const char* text, size_t length, CSymbolMap& map, DocumentId document,
                       const std::string& path, const char* startWord, const char* endWord,
                       const CLexRuns* given)
{
    const char* end = text + length;
    const size_t sn = std::strlen(startWord);
    const size_t en = std::strlen(endWord);
    CLexRuns own;
    const CLexRuns& classes = ClassesFor(text, length, end, given, own);
    // Any start word other than module or task gets the function kind.
    const int kind = std::strcmp(startWord, "module") == 0 ? kImageVerilogModule
        : std::strcmp(startWord, "task") == 0              ? kImageVerilogTask
                                                           : kImageVerilogFunction;
    CTextLineCounter lines(text, length);
    int count = 0;
    const char* p = text;
    while ((p = Find(p, end, startWord)) != nullptr) {
        if (!WholeWordAt(p, sn, text, end) || !InCodeAt(p, text, classes)) {
            p += sn;
            continue;
        }
        // The name ends at a blank, line end, ';', '(' or '#', so "module top #(" gives "top".
        std::string name = NameAt(SkipBlanks(p + sn, end), end, ";(#");
        const char* stop = p + sn;
        const char* close = nullptr;
        // Nesting is not counted: the first end word in code after the start word closes the
        // block.
        while ((stop = Find(stop, end, endWord)) != nullptr) {
            if (WholeWordAt(stop, en, text, end) && InCodeAt(stop, text, classes)) {
                close = stop;
                break;
            }
            stop += en - 1;
        }
        // Without an end word the scan stops and returns what it has filed.
        if (!close)
            return count;
        // A nameless block is stepped over without a record.
        if (!name.empty())
            count += FileBlock(map, name, lines.LineOf(static_cast<size_t>(p - text)),
                               lines.LineOf(static_cast<size_t>(close - text)), kind, document, path);
        // The scan resumes after the end word, so start words inside the block are not searched.
        p = close + en;
    }
    return count;
}

void ParseVerilogNamedBlocks(const char* text, size_t length, const CSymbolInfo& module,
                             std::vector<CSymbolInfo>& list, const CLexRuns* given)
{
    const char *from, *to;
    InnerRange(text, length, module, from, to);
    CLexRuns own;
    const CLexRuns& classes = ClassesFor(text, length, to, given, own);
    CTextLineCounter lines(text, length);
    const char* p = from;
    while (p < to && (p = Find(p, to, "begin")) != nullptr) {
        if (!WholeWordAt(p, 5, text, to) || !InCodeAt(p, text, classes)) {
            p += 5;
            continue;
        }
        const char* q = SkipBlanks(p + 5, to);
        // Only a begin followed, after blanks, by ':' is a named block; a plain begin is passed
        // over.
        if (q >= to || *q != ':') {
            p += 5;
            continue;
        }
        q = SkipBlanks(q + 1, to);
        std::string name = NameAt(q, to, ";");
        const char* e = q;
        const char* close = nullptr;
        while ((e = Find(e, to, "end")) != nullptr) {
            char next = e + 3 < to ? e[3] : 0;
            // An end must be followed by a blank or line end, so "endcase", "endmodule" or an end
            // right at to never closes the block.
            if ((e == text || !IsIdentChar(e[-1])) && (next == ' ' || next == '\t' || next == '\r' ||
                                                       next == '\n') && InCodeAt(e, text, classes)) {
                close = e;
                break;
            }
            e += 3;
        }
        if (!close)
            return;
        CSymbolInfo r;
        r.text = name;
        r.firstLine = lines.LineOf(static_cast<size_t>(q - text));
        r.lastLine = lines.LineOf(static_cast<size_t>(close + 3 - text));
        list.push_back(r);
        // The scan goes on from the label, so named blocks nested inside this one are found as
        // well.
        p = q;
    }
}

void ParseVerilogAssigns(const char* text, size_t length, const CSymbolInfo& module, std::vector<CSymbolInfo>& list,
                         const CLexRuns* given)
{
    const char *from, *to;
    InnerRange(text, length, module, from, to);
    CLexRuns own;
    const CLexRuns& classes = ClassesFor(text, length, to, given, own);
    CTextLineCounter lines(text, length);
    const char* p = from;
    while (p < to && (p = Find(p, to, "assign")) != nullptr) {
        if (!WholeWordAt(p, 6, text, to) || !InCodeAt(p, text, classes)) {
            p += 6;
            continue;
        }
        const char* q = SkipBlanks(p + 6, to);
        // The target must start with an identifier byte. The name stops at a blank, '=' or ';', so
        // "assign y = a;" gives "y".
        if (q >= to || !IsIdentChar(*q)) {
            p += 6;
            continue;
        }
        std::string name = NameAt(q, to, "=;");
        const char* semi = q;
        // The search skips ';' bytes inside comments or strings and takes the first one in code;
        // with none before to, the whole scan ends.
        while ((semi = static_cast<const char*>(std::memchr(semi, ';', static_cast<size_t>(to - semi)))) &&
               !InCodeAt(semi, text, classes))
            ++semi;
        if (!semi)
            return;
        CSymbolInfo r;
        r.text = name;
        r.firstLine = lines.LineOf(static_cast<size_t>(q - text));
        r.lastLine = lines.LineOf(static_cast<size_t>(semi + 1 - text));
        list.push_back(r);
        p = semi + 1;
    }
}

void ParseVerilogPorts(const char* text, size_t length, const CSymbolInfo& module, std::vector<CSymbolInfo>& list,
                       int portKind, const CLexRuns* given)
{
    // Any kind other than 10 or 11 is taken as inout.
    const char* word = portKind == 10 ? "input" : portKind == 11 ? "output" : "inout";
    const size_t wn = std::strlen(word);
    const char *from, *to;
    InnerRange(text, length, module, from, to);
    CLexRuns own;
    const CLexRuns& classes = ClassesFor(text, length, to, given, own);
    CTextLineCounter lines(text, length);
    const char* p = from;
    while (p < to && (p = Find(p, to, word)) != nullptr) {
        const char* q = p + wn;
        if (!WholeWordAt(p, wn, text, to) || !InCodeAt(p, text, classes)) {
            p = q;
            continue;
        }
        q = SkipBlanks(q, to);
        // A port list starts with an identifier or a range bracket, as in "input [3:0] a".
        // Otherwise the scan goes on after the blanks.
        if (q >= to || !(IsIdentChar(*q) || *q == '[')) {
            p = q;
            continue;
        }
        // Every name of one declaration shares this first line.
        int firstLine = lines.LineOf(static_cast<size_t>(q - text));
        // Names up to each "," and the closing ";".
        for (;;) {
            std::string collected;
            const char* c = q;
            // Each name runs to the next ',' or ';' in code, with tabs and line ends turned into
            // spaces and trailing spaces dropped. So "input [3:0] a, b;" gives "[3:0] a" and then
            // "b".
            while (c < to && !((*c == ';' || *c == ',') && InCodeAt(c, text, classes))) {
                char ch = *c;
                collected += (ch == '\t' || ch == '\r' || ch == '\n') ? ' ' : ch;
                ++c;
            }
            if (c >= to)
                return; // the module ends inside the declaration
            while (!collected.empty() && collected.back() == ' ')
                collected.pop_back();
            CSymbolInfo r;
            r.text = collected;
            r.firstLine = firstLine;
            r.lastLine = lines.LineOf(static_cast<size_t>(c - text));
            list.push_back(r);
            if (*c == ';') {
                p = c + 1;
                break;
            }
            q = c + 1;
            while (q < to && (IsBlank(*q) || *q == '\r' || *q == '\n'))
                ++q;
        }
    }
}
