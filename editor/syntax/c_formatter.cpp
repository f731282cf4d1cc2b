/*
 * Re-lays out C text through a fixed sequence of passes over one Doc. The Doc pairs the caller's
 * string with a lexical class per byte, so passes act only on code and leave comments and literals
 * alone. AlignCSyntax first refuses texts whose code braces do not balance. It then expands tabs,
 * strips blanks, breaks lines after ';' and around multi-line blocks, strips again, and indents
 * brace levels, preprocessor branches, continued arguments and switch branches. Each pass changes
 * the text and must leave the classes matching it, by Relex or by Insert. FormatCText writes a
 * changed result back to the editor as one undo step.
 */
#include "editor/syntax/c_formatter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/syntax/lexer.h"
#include "editor/syntax/plain_edits.h"

const char* const kAlignMoreOpening = "There exist more opening {-braces then closing";
const char* const kAlignMoreClosing = "There exist more closing {-braces then opening";
const char* const kAlignRefusedCaption = "Syntaxalign no possible";

namespace {

const size_t npos = std::string::npos;

// The text with the lexical class of every byte.
class Doc {
public:
    // A tab width of zero or less falls back to a unit of 4. The progress sink may be null, and
    // the Status, Range and Position wrappers check for that.
    Doc(std::string& text, int tabWidth, CAlignProgress* progress)
        : t(text), m_unit(tabWidth > 0 ? tabWidth : 4), m_progress(progress)
    {
    }

    // t refers to the caller's string, so every pass edits it in place. c holds one class per byte
    // of t and is valid only after Relex, or where Insert has kept it aligned.
    std::string& t;
    std::vector<LexClass> c;

    // A literal whose line ends in an escaping backslash goes on in the
    // next line (the compiler joins the two): its line end and the next
    // line's bytes are the literal's, and no pass may move them.
    void Relex()
    {
        c.assign(t.size(), kLexCode);
        LexState state;
        const char* const end = t.data() + t.size();
        for (const char* p = t.data(); p < end; ++p) {
            const size_t i = static_cast<size_t>(p - t.data());
            // With an escape pending at a line-end byte, that byte joins the literal. The escape
            // stays pending only for a CR followed by LF, so the LF joins too. The next line's
            // bytes then go to LexStep still in the literal's class.
            if (IsLexLiteral(state.cls) && state.escape && IsLineEndByte(*p)) {
                c[i] = state.cls;
                state.escape = *p == '\r' && p + 1 < end && p[1] == '\n';
                continue;
            }
            c[i] = LexStep(state, p, end);
        }
    }
    // The three class tests return false past the end, so callers may probe i + 1 without a bound
    // check.
    bool Code(size_t i) const { return i < t.size() && c[i] == kLexCode; }
    bool Comment(size_t i) const { return i < t.size() && IsLexComment(c[i]); }
    bool Literal(size_t i) const { return i < t.size() && IsLexLiteral(c[i]); }
    // The line at s goes on with a literal of the line above.
    bool ContinuesLiteral(size_t s) const { return s > 0 && Literal(s - 1) && t[s - 1] == '\r'; }
    int Unit() const { return m_unit; }

    void Status(const char* s)
    {
        if (m_progress)
            m_progress->Status(s);
    }
    void Range(size_t n)
    {
        if (m_progress)
            m_progress->Range(n);
    }
    void Position(size_t n)
    {
        if (m_progress)
            m_progress->Position(n);
    }

    // Lines end at CR alone. LineEnd returns t.size() on the last line, and LineStart returns 0 on
    // the first.
    size_t LineStart(size_t i) const
    {
        while (i > 0 && t[i - 1] != '\r')
            --i;
        return i;
    }
    size_t LineEnd(size_t i) const
    {
        size_t e = t.find('\r', i);
        return e == npos ? t.size() : e;
    }
    // Inserts n bytes ch at pos; the new bytes take the class of the byte
    // they stand before.
    void Insert(size_t pos, size_t n, char ch)
    {
        // The classes are updated without a relex. The new bytes copy the class of the byte at
        // pos, or take code at the end of the text, so later class lookups stay in step.
        LexClass k = pos < c.size() ? c[pos] : kLexCode;
        t.insert(pos, n, ch);
        c.insert(c.begin() + static_cast<std::ptrdiff_t>(pos), n, k);
    }
    // Inserts single bytes at many positions at once (ascending order).
    void InsertMany(const std::vector<size_t>& at, char ch)
    {
        if (at.empty())
            return;
        // Positions must ascend, since each one is copied up to from. For example, {3, 7} with
        // '\r' turns "abcdefgh" into "abc\rdefg\rh". A full relex follows because line ends change
        // the literal continuations.
        std::string out;
        out.reserve(t.size() + at.size());
        size_t from = 0;
        for (size_t p : at) {
            out.append(t, from, p - from);
            out += ch;
            from = p;
        }
        out.append(t, from, npos);
        t.swap(out);
        Relex();
    }

    // "/*", "//" or a backslash follows, blanks and stray "/" skipped.
    bool CommentAhead(size_t i) const
    {
        while (i < t.size()) {
            char ch = t[i];
            if (ch == ' ') {
                ++i;
                continue;
            }
            // A backslash counts as well, so a line continuation is never split from its line.
            if (ch == '\\')
                return true;
            if (ch == '/') {
                if (i + 1 < t.size() && (t[i + 1] == '/' || t[i + 1] == '*'))
                    return true;
                ++i;
                continue;
            }
            return false;
        }
        return false;
    }

    // Partners of the braces in code, both ways.
    std::vector<size_t> MatchBraces() const
    {
        // A stack pairs code braces only. A stray '}' is ignored, and an unclosed '{' keeps npos.
        std::vector<size_t> partner(t.size(), npos);
        std::vector<size_t> open;
        for (size_t i = 0; i < t.size(); ++i) {
            if (!Code(i))
                continue;
            if (t[i] == '{')
                open.push_back(i);
            else if (t[i] == '}' && !open.empty()) {
                partner[i] = open.back();
                partner[open.back()] = i;
                open.pop_back();
            }
        }
        return partner;
    }

    bool HasLineEndBetween(size_t a, size_t b) const
    {
        // Searches the range [a, b), so a must not lie after b. Callers pass a brace and then its
        // later partner.
        return std::memchr(t.data() + a, '\r', b - a) != nullptr;
    }

private:
    int m_unit;
    CAlignProgress* m_progress;
};

// Tabs become the blanks up to their stop (the text is the file's own
// characters: no tab fill, no soft breaks); a tab in a string or character
// literal is the literal's own byte and stays.
void ExpandTabs(Doc& d)
{
    d.Relex();
    std::string out;
    out.reserve(d.t.size());
    size_t col = 0;
    const std::string& t = d.t;
    for (size_t i = 0; i < t.size(); ++i) {
        const char ch = t[i];
        if (ch == '\t' && !d.Literal(i)) {
            // The blank count reaches the next stop. With unit 4 at column 6, 2 blanks are added.
            // A tab kept in a literal counts as one column, and col restarts after each CR.
            const size_t n = static_cast<size_t>(d.Unit()) - col % static_cast<size_t>(d.Unit());
            out.append(n, ' ');
            col += n;
            continue;
        }
        out += ch;
        col = ch == '\r' ? 0 : col + 1;
    }
    d.t.swap(out);
}

// Leading blanks of every line that starts in code, and trailing blanks of
// every line, go.
void StripLines(Doc& d)
{
    // Runs a relex first because ExpandTabs swaps in new text without one.
    d.Relex();
    std::string out;
    out.reserve(d.t.size());
    size_t s = 0;
    const std::string& t = d.t;
    // The test uses <= so that a final empty line after a trailing CR is still visited. A CR is
    // written only where one was read, so the count of lines stays the same.
    while (s <= t.size()) {
        size_t e = d.LineEnd(s);
        size_t b = s;
        // Blanks classed as comment are kept, so leading blanks inside a block comment that goes
        // on from an earlier line survive. Trailing blanks go unless they belong to a literal.
        while (b < e && t[b] == ' ' && !d.Comment(b) && !d.Literal(b))
            ++b;
        size_t x = e;
        while (x > b && t[x - 1] == ' ' && !d.Literal(x - 1))
            --x;
        out.append(t, b, x - b);
        if (e < t.size())
            out += '\r';
        s = e + 1;
    }
    d.t.swap(out);
    d.Relex();
}

bool InsideParenthesesOnLine(const Doc& d, size_t i)
{
    // A positive count of code parens before i means i lies inside parentheses opened on this
    // line, as at the first ';' of "for (i = 0; i < n; ++i)". Otherwise a ')' after i that no '('
    // opened first means the parentheses were opened on an earlier line.
    int depth = 0;
    for (size_t k = d.LineStart(i); k < i; ++k)
        if (d.Code(k))
            depth += d.t[k] == '(' ? 1 : d.t[k] == ')' ? -1 : 0;
    if (depth > 0)
        return true;
    int after = 0;
    for (size_t k = i + 1, e = d.LineEnd(i); k < e; ++k)
        if (d.Code(k)) {
            after += d.t[k] == ')' ? 1 : d.t[k] == '(' ? -1 : 0;
            if (after > 0)
                return true;
        }
    return false;
}

// Only blanks stand between the line's start and i: a break before i
// would leave an empty line behind.
bool StartsLine(const Doc& d, size_t i)
{
    while (i > 0 && d.t[i - 1] == ' ')
        --i;
    return i == 0 || d.t[i - 1] == '\r';
}

void BreakAfterSemicolons(Doc& d)
{
    d.Status("Insert line breaks after colons...");
    d.Range(d.t.size());
    d.Relex();
    std::vector<size_t> at;
    // A ';' at the very end gets no break. Blanks after a ';' go to the start of the new line, and
    // the second StripLines removes them.
    for (size_t i = 0; i + 1 < d.t.size(); ++i) {
        if (d.t[i] != ';' || !d.Code(i))
            continue;
        d.Position(i);
        if (d.t[i + 1] == '\r' || d.CommentAhead(i + 1) || InsideParenthesesOnLine(d, i))
            continue;
        at.push_back(i + 1);
    }
    d.InsertMany(at, '\r');
}

void BreakAroundOpeningBraces(Doc& d)
{
    d.Status("Insert line breaks after { - braces...");
    d.Range(d.t.size());
    std::vector<size_t> partner = d.MatchBraces();
    std::vector<size_t> at;
    for (size_t i = 0; i < d.t.size(); ++i) {
        if (d.t[i] != '{' || !d.Code(i) || partner[i] == npos)
            continue;
        d.Position(i);
        size_t close = partner[i];
        // A block whose braces share a line is jumped over as a whole, so no brace inside it is
        // broken either.
        if (!d.HasLineEndBetween(i, close)) {
            i = close; // a block on one line stays as it is
            continue;
        }
        // "if (x) {" on a multi-line block becomes "if (x) " and "{" on separate lines. A break
        // follows the '{' unless a line end or a comment comes next.
        if (!StartsLine(d, i))
            at.push_back(i);
        if (i + 1 < d.t.size() && d.t[i + 1] != '\r' && !d.CommentAhead(i + 1))
            at.push_back(i + 1);
    }
    d.InsertMany(at, '\r');
}

void BreakAroundClosingBraces(Doc& d)
{
    d.Status("Insert line breaks after } - braces...");
    d.Range(d.t.size());
    std::vector<size_t> partner = d.MatchBraces();
    std::vector<size_t> at;
    for (size_t i = 0; i < d.t.size(); ++i) {
        // Only braces that close multi-line blocks are handled, which is the same set the opening
        // pass broke.
        if (d.t[i] != '}' || !d.Code(i) || partner[i] == npos || !d.HasLineEndBetween(partner[i], i))
            continue;
        d.Position(i);
        if (!StartsLine(d, i))
            at.push_back(i);
        if (i + 1 >= d.t.size() || d.t[i + 1] == '\r' || d.CommentAhead(i + 1))
            continue;
        size_t k = i + 1;
        while (k < d.t.size() && d.t[k] == ' ')
            ++k;
        // A ';' after the brace, as in "};", stays on its line. Any other follower moves to a new
        // line, so "} else" is split in two.
        if (k < d.t.size() && d.t[k] == ';')
            continue;
        at.push_back(i + 1);
    }
    d.InsertMany(at, '\r');
}

// The bounds [start, end) exclude the CR, and they hold only until the text next changes.
struct Line {
    size_t start;
    size_t end;
};

std::vector<Line> Lines(const Doc& d)
{
    // The result always holds at least one line, and a trailing CR adds a final empty one.
    std::vector<Line> lines;
    size_t s = 0;
    for (;;) {
        size_t e = d.LineEnd(s);
        lines.push_back({s, e});
        if (e >= d.t.size())
            break;
        s = e + 1;
    }
    return lines;
}

// The first of the control words whose body may go without braces, as
// " word" in code, or npos.
bool HasControlWord(const std::string& line, const std::vector<LexClass>& cls)
{
    struct Word {
        const char* text;
        const char* follow; // bytes that may follow; "" for the line end too
        bool lineEnd;
    } words[] = {{" while", " (", false}, {" do", " ", true}, {" else", " ", true}, {" if", " (", false},
                 {" for", " (", false}};
    for (const Word& w : words) {
        size_t n = std::strlen(w.text);
        for (size_t at = line.find(w.text); at != npos; at = line.find(w.text, at + 1)) {
            // Each word needs a blank before it, and its first letter must be code. The byte after
            // it must be in follow, or the line must end there when lineEnd allows it. For
            // example, " if(" and a final " else" match, but " iffy" does not.
            if (cls[at + 1] != kLexCode)
                continue;
            size_t after = at + n;
            if (after >= line.size() ? w.lineEnd : std::strchr(w.follow, line[after]) != nullptr)
                return true;
        }
    }
    return false;
}

// The line without its trailing comment and the blanks, "/", "*" and
// backslashes before it: ends with ";" when the statement ends there.
bool EndsStatement(const std::string& line, const std::vector<LexClass>& cls)
{
    size_t e = line.size();
    // Comment bytes, blanks, backslashes, '/' and '*' are stripped from the end. For example, "x =
    // 1; // one" ends a statement, while a line that is only a comment does not.
    while (e > 0 && (IsLexComment(cls[e - 1]) || line[e - 1] == ' ' || line[e - 1] == '\\' ||
                     line[e - 1] == '/' || line[e - 1] == '*'))
        --e;
    return e > 0 && line[e - 1] == ';';
}

void IndentBraceLevels(Doc& d)
{
    d.Status("Indent brace levels...");
    d.Relex();
    std::vector<size_t> partner = d.MatchBraces();
    std::vector<Line> lines = Lines(d);
    d.Range(lines.size());
    std::vector<int> extra(lines.size() + 1, 0);
    std::string out;
    out.reserve(d.t.size() * 2);
    // level counts the open multi-line blocks. Only braces at a line start move it, which the
    // break passes have ensured for every such block. A '}' lowers the level before its own line
    // is indented, and a '{' raises it only for the lines after it.
    int level = 0;
    const std::string unit(static_cast<size_t>(d.Unit()), ' ');
    for (size_t i = 0; i < lines.size(); ++i) {
        d.Position(i);
        const Line& l = lines[i];
        bool opens = l.start < l.end && d.t[l.start] == '{' && d.Code(l.start);
        bool closes = l.start < l.end && d.t[l.start] == '}' && d.Code(l.start);
        if (closes && level > 0)
            --level;
        // Both terms count in tab-width units of blanks, and lines start bare because of
        // StripLines.
        int units = extra[i] + (level > 0 ? level : 0);
        if (opens && partner[l.start] != npos && d.HasLineEndBetween(l.start, partner[l.start]))
            ++level;
        std::string text(d.t, l.start, l.end - l.start);
        std::vector<LexClass> cls(d.c.begin() + static_cast<std::ptrdiff_t>(l.start),
                                  d.c.begin() + static_cast<std::ptrdiff_t>(l.end));
        std::string indented;
        // Empty lines and lines that go on with a literal get no blanks.
        for (int u = 0; u < units && !text.empty() && !d.ContinuesLiteral(l.start); ++u)
            indented += unit;
        // The added blanks copy the line's first class, so that icls stays index-aligned with
        // indented for HasControlWord.
        std::vector<LexClass> icls(indented.size(), cls.empty() ? kLexCode : cls[0]);
        indented += text;
        icls.insert(icls.end(), cls.begin(), cls.end());
        // A control statement whose body goes without braces: the body's
        // lines get one unit more.
        if (!text.empty() && HasControlWord(indented, icls)) {
            size_t cur = i;
            std::string curText = indented;
            std::vector<LexClass> curCls = icls;
            for (;;) {
                if (cur + 1 >= lines.size())
                    break;
                const Line& next = lines[cur + 1];
                if (next.start < next.end && d.t[next.start] == '{' && !d.Literal(next.start))
                    break;
                if (EndsStatement(curText, curCls))
                    break;
                ++extra[cur + 1];
                ++cur;
                if (!(next.end - next.start >= 2 && d.t[next.start] == '/' &&
                      (d.t[next.start + 1] == '/' || d.t[next.start + 1] == '*')))
                    break;
                curText.assign(d.t, next.start, next.end - next.start);
                curCls.assign(d.c.begin() + static_cast<std::ptrdiff_t>(next.start),
                              d.c.begin() + static_cast<std::ptrdiff_t>(next.end));
            }
        }
        out += indented;
        if (l.end < d.t.size())
            out += '\r';
    }
    d.t.swap(out);
    d.Relex();
}

// Adds units at the starts of the marked lines (empty lines stay empty).
void AddUnits(Doc& d, const std::vector<Line>& lines, const std::vector<int>& units)
{
    std::string out;
    out.reserve(d.t.size() * 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (units[i] > 0 && l.end > l.start && !d.ContinuesLiteral(l.start))
            out.append(static_cast<size_t>(units[i] * d.Unit()), ' ');
        out.append(d.t, l.start, l.end - l.start);
        if (l.end < d.t.size())
            out += '\r';
    }
    d.t.swap(out);
    d.Relex();
}

size_t FindInCode(const Doc& d, const char* word, size_t from)
{
    // Returns the first occurrence at or after from whose first byte is code, or npos.
    for (size_t at = d.t.find(word, from); at != npos; at = d.t.find(word, at + 1))
        if (d.Code(at))
            return at;
    return npos;
}

size_t LineIndex(const std::vector<Line>& lines, size_t pos)
{
    // Finds the last line whose start is at or before pos by binary search. The lines must be in
    // order. With starts {0, 5, 9}, a pos of 7 gives 1.
    size_t lo = 0, hi = lines.size();
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        if (lines[mid].start <= pos)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

void IndentPreprocessorBranches(Doc& d)
{
    d.Status("Indent preprocessor switches...");
    std::vector<Line> lines = Lines(d);
    d.Range(lines.size());
    // Units are gathered against the line list taken before any change and applied once by
    // AddUnits, so the indexes stay valid. "#if" also matches "#ifdef" and "#ifndef".
    std::vector<int> units(lines.size(), 0);
    size_t pos = 0;
    bool done = false;
    while (!done) {
        size_t cur = FindInCode(d, "#if", pos);
        if (cur == npos)
            break;
        for (;;) {
            size_t els = FindInCode(d, "#els", cur + 1);
            size_t endif = FindInCode(d, "#endif", cur + 1);
            if (els == npos && endif == npos) {
                done = true;
                break;
            }
            // Each "#if" or "#els" is paired with the first "#els" or "#endif" after it, and the
            // lines strictly between them gain one unit. For example, "#if A", "x;", "#else",
            // "y;", "#endif" indents only "x;" and "y;".
            size_t next = std::min(els, endif);
            size_t a = LineIndex(lines, cur), b = LineIndex(lines, next);
            for (size_t k = a + 1; k < b; ++k)
                ++units[k];
            d.Position(b);
            if (next == endif) {
                pos = endif + 6;
                break;
            }
            cur = next;
        }
    }
    AddUnits(d, lines, units);
}

size_t MatchParen(const Doc& d, size_t open)
{
    // Counts only code parens from open onward. The result is npos when the ')' never comes.
    int depth = 0;
    for (size_t i = open; i < d.t.size(); ++i) {
        if (!d.Code(i))
            continue;
        if (d.t[i] == '(')
            ++depth;
        else if (d.t[i] == ')' && --depth == 0)
            return i;
    }
    return npos;
}

void AlignArguments(Doc& d)
{
    d.Status("Align function arguments...");
    d.Range(d.t.size());
    size_t i = 0;
    while (i < d.t.size()) {
        // Scanning resumes after each handled ')' line, so a '(' nested inside an aligned call is
        // not visited again.
        size_t open = npos;
        for (size_t k = i; k < d.t.size(); ++k)
            if (d.t[k] == '(' && d.Code(k)) {
                open = k;
                break;
            }
        if (open == npos)
            break;
        d.Position(open);
        size_t close = MatchParen(d, open);
        if (close == npos)
            break;
        size_t openEnd = d.LineEnd(open);
        if (close < openEnd) {
            i = open + 1;
            continue;
        }
        size_t first = open + 1;
        while (first < openEnd && d.t[first] == ' ')
            ++first;
        bool onlyBlanks = first >= openEnd;
        size_t closeLineStart = d.LineStart(close);
        bool closeStartsLine = true;
        for (size_t k = closeLineStart; k < close; ++k)
            if (d.t[k] != ' ')
                closeStartsLine = false;
        // target is the column of the first argument after '('. For example, "foo(a," followed by
        // "b);" gives target 4, so 4 blanks go before "b". When nothing follows the '(' on its
        // line, the target is one unit instead.
        size_t target = onlyBlanks ? static_cast<size_t>(d.Unit()) : first - d.LineStart(open);
        // The lines after the "(" up to the ")" line.
        size_t s = openEnd + 1;
        while (s <= close) {
            bool last = d.LineEnd(s) >= close;
            // When '(' ends its line and ')' starts its own line, that ')' line is left as it is.
            if (last && onlyBlanks && closeStartsLine)
                break;
            size_t lead = 0;
            while (s + lead < d.t.size() && d.t[s + lead] == ' ')
                ++lead;
            size_t e = d.LineEnd(s);
            // Blanks are only ever added, never removed, to bring a line up to target. Insert
            // keeps the classes aligned, and close moves by the number of blanks inserted.
            if (lead < target && s + lead < e && !d.ContinuesLiteral(s)) {
                d.Insert(s, target - lead, ' ');
                close += target - lead;
            }
            e = d.LineEnd(s);
            if (last || e >= d.t.size())
                break;
            s = e + 1;
        }
        size_t closeEnd = d.LineEnd(close);
        i = closeEnd < d.t.size() ? closeEnd + 1 : d.t.size();
    }
}

int IndentLevel(const Doc& d, size_t pos)
{
    // Counts the run of blanks ending at pos and divides it by the unit. For example, 8 blanks at
    // unit 4 give 2. The result is -1 when pos is not a blank.
    if (pos >= d.t.size() || d.t[pos] != ' ')
        return -1;
    size_t n = 0;
    while (n <= pos && d.t[pos - n] == ' ')
        ++n;
    return static_cast<int>(n) / d.Unit();
}

// The next " case " or " default" label before bound: the position after
// its leading blank.
size_t FindNextCase(const Doc& d, size_t from, size_t bound)
{
    size_t best = npos;
    for (size_t at = d.t.find(" case ", from); at != npos && at < bound; at = d.t.find(" case ", at + 1))
        if (d.Code(at + 1)) {
            best = at + 1;
            break;
        }
    // A " default" is taken only when a blank or ':' follows it, it lies before any "case" already
    // found, and its first letter is not comment.
    for (size_t at = d.t.find(" default", from); at != npos && at < bound && at + 1 < best;
         at = d.t.find(" default", at + 1)) {
        size_t after = at + 8;
        if (!d.Comment(at + 1) && after < d.t.size() && (d.t[after] == ' ' || d.t[after] == ':')) {
            best = at + 1;
            break;
        }
    }
    return best;
}

bool IsSwitchAt(const Doc& d, size_t at)
{
    // The word must be code, stand after a blank, and be followed by a blank or '('.
    return at > 0 && d.t[at - 1] == ' ' && d.Code(at) && at + 6 < d.t.size() &&
        (d.t[at + 6] == ' ' || d.t[at + 6] == '(');
}

// Indents one switch block; returns the position after its "}", or npos.
size_t IndentSwitchBlock(Doc& d, size_t at, int depth)
{
    size_t brace = npos;
    for (size_t k = at + 6; k < d.t.size(); ++k)
        if (d.t[k] == '{' && d.Code(k)) {
            brace = k;
            break;
        }
    if (brace == npos)
        return npos;
    std::vector<size_t> partner = d.MatchBraces();
    // Without a partner brace, the block runs to the end of the text.
    size_t close = partner[brace] == npos ? d.t.size() : partner[brace];
    size_t cur = brace + 1;
    for (;;) {
        size_t label = FindNextCase(d, cur, close);
        if (label == npos)
            break;
        // The branch ends at the first "break" outside a literal whose indentation is no deeper
        // than the label's. A break nested deeper, for example inside a loop, does not end it.
        // Without such a break, the branch runs to the '}'.
        int level = IndentLevel(d, label - 1);
        size_t end = npos;
        for (size_t b = d.t.find("break", label); b != npos && b < close; b = d.t.find("break", b + 1)) {
            if (d.Literal(b))
                continue;
            if (IndentLevel(d, b - 1) <= level) {
                end = b;
                break;
            }
        }
        if (end == npos)
            end = close;
        // The first body line: after the label's line, past empty lines and
        // comments; a label that shares the body hands it on.
        size_t body = npos;
        bool braced = false;
        for (size_t s = d.LineEnd(label) + 1; s < d.t.size() && s <= end;) {
            size_t e = d.LineEnd(s);
            size_t k = s;
            while (k < e && d.t[k] == ' ')
                ++k;
            if (k == e || d.Comment(k)) {
                s = e + 1;
                continue;
            }
            // A label directly followed by another label shares its body, so the later label takes
            // over.
            if (d.t.compare(k, 5, "case ") == 0) {
                label = k;
                s = e + 1;
                continue;
            }
            braced = d.t[k] == '{';
            body = s;
            break;
        }
        // A body that opens with '{' is not shifted. Otherwise every non-empty line from the body
        // through the line holding end gains one unit.
        if (body != npos && !braced) {
            size_t endLineEnd = d.LineEnd(std::min(end, d.t.size()));
            size_t s = body;
            size_t added = 0;
            // The bound grows by the blanks already inserted, so the line holding end is still
            // reached.
            while (s <= endLineEnd + added && s < d.t.size()) {
                size_t e = d.LineEnd(s);
                if (e > s && !d.ContinuesLiteral(s)) {
                    d.Insert(s, static_cast<size_t>(d.Unit()), ' ');
                    added += static_cast<size_t>(d.Unit());
                    e += static_cast<size_t>(d.Unit());
                }
                s = e + 1;
            }
            end += added;
            close += added;
            // Nested switches inside the branch.
            if (depth < 64)
                for (size_t n = d.t.find("switch", body); n != npos && n < end; n = d.t.find("switch", n + 1)) {
                    if (!IsSwitchAt(d, n))
                        continue;
                    size_t before = d.t.size();
                    size_t after = IndentSwitchBlock(d, n, depth + 1);
                    size_t grown = d.t.size() - before;
                    end += grown;
                    close += grown;
                    if (after == npos)
                        break;
                    n = after;
                }
        }
        // Skips the five letters of "break" before the next label search.
        cur = end + 5;
        if (cur >= close)
            break;
    }
    return close < d.t.size() ? close + 1 : d.t.size();
}

void IndentSwitchBranches(Doc& d)
{
    d.Status("Indent switch/case-branches...");
    d.Range(d.t.size());
    for (size_t at = d.t.find("switch"); at != npos && at < d.t.size(); at = d.t.find("switch", at + 1)) {
        if (!IsSwitchAt(d, at))
            continue;
        d.Position(at);
        size_t after = IndentSwitchBlock(d, at, 0);
        if (after == npos)
            break;
        // Resumes after the block's '}', so switches already handled inside it are not indented
        // twice.
        at = after - 1;
    }
}

} // namespace

align_result AlignCSyntax(std::string& text, int tabWidth, CAlignProgress* progress)
{
    Doc d(text, tabWidth, progress);
    d.Relex();
    // Only code braces count. Any imbalance refuses the run before any pass has changed the text.
    int balance = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (d.Code(i))
            balance += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
    if (balance > 0)
        return ALIGN_MORE_OPENING;
    if (balance < 0)
        return ALIGN_MORE_CLOSING;

    d.Range(text.size());
    // The order matters. Blank stripping must come after the breaks and before the indents, which
    // build on zero leading blanks. The switch pass reads the indentation the earlier passes left.
    ExpandTabs(d);
    StripLines(d);
    BreakAfterSemicolons(d);
    BreakAroundOpeningBraces(d);
    BreakAroundClosingBraces(d);
    StripLines(d);
    IndentBraceLevels(d);
    IndentPreprocessorBranches(d);
    AlignArguments(d);
    IndentSwitchBranches(d);
    // Labels need no pass: the passes before leave no blanks before them.
    d.Status("Align labels..");
    d.Status("");
    return ALIGN_DONE;
}

align_result AlignCSyntax(const CColorEditCore& core, std::string& text, CAlignProgress* progress)
{
    // The editor's plain text is copied into text and formatted with the editor's tab width.
    text = PlainText(core);
    return AlignCSyntax(text, core.GetTabWidth(), progress);
}

align_result FormatCText(CColorEditCore& core, CAlignProgress* progress)
{
    const std::string before = PlainText(core);
    std::string text = before;
    const align_result result = AlignCSyntax(text, core.GetTabWidth(), progress);
    if (result != ALIGN_DONE)
        return result;
    // An unchanged result returns without any edit, so no empty undo step is recorded.
    if (text == before)
        return ALIGN_DONE; // laid out already: no edit, nothing to undo
    // The whole text is selected and the result is inserted between BeginUndoStep and EndUndoStep,
    // which is what makes it a single undo step.
    core.SetSel(0, core.GetTextLength(), false, false);
    core.BeginUndoStep();
    // The tabs the formatter kept (in literals) stay tabs whatever the
    // user's "expand tabs".
    int length = static_cast<int>(text.size());
    core.InsertText(reinterpret_cast<const uint8_t*>(text.data()), length, nullptr,
                    kInsertExpandTabs | kInsertRecordUndo | kInsertTabsStay);
    core.EndUndoStep();
    core.SetSel(0, 0, false, false);
    return ALIGN_DONE;
}
