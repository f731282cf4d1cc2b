// syntax_bench [source folder]: prints how fast the syntax core colours and
// matches braces on real sources (googletest's by default).
//
// 1. A text of several MB made by joining every .cc and .h file below the
//    folder is coloured page by page (50 lines a page) as painting would
//    colour it: lines per second.
// 2. A function of about 1 MB (nested blocks, strings with braces, comments)
//    has its closing brace found from the opening one and back.
// 3. A 50 MB text: the colouring of one screen (60 lines) at its start, its
//    middle and its end, after the text changed and after scrolling.
//    On each of those screens, Goto Brace from the first "{" there to its
//    partner and back, and from half-way inside that block back to the
//    "{" of the innermost block there, and the #if walk from the first conditional there
//    to its #endif, with the control's kept classes (goal: under 5 ms for a
//    partner within the screen), with the growth of the peak memory.
// 4. Replace all in code only (comments skipped) in a text of 1 MB with a
//    hit in code and one in a comment on every line, as the editor does it:
//    each replacement keeps the classes in front of it.
#include <algorithm>
#include <chrono>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "editor/syntax/brace_goto.h"
#include "editor/syntax/lexical.h"
#include "editor/syntax/plain_lex.h"
#include "testing/kit/test_kit.h"
#include "editor/syntax/syntax_colorizer.h"
#include "editor/syntax/syntax_profile.h"
#include "editor/syntax/syntax_template.h"
#include "editor/tools/doc_search.h"

namespace {

class NoProfile : public CSyntaxProfile {
public:
    std::string GetString(const std::string&, const std::string&, const std::string& def) override { return def; }
    bool WriteString(const std::string&, const std::string&, const std::string&) override { return true; }
    bool EmptySection(const std::string&) override { return true; }
    bool HasSection(const std::string&) override { return false; }
    std::vector<std::string> GetKeys(const std::string&) override { return {}; }
};

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

std::string JoinTo(const std::vector<std::string>& sources, size_t size)
{
    std::string text;
    while (text.size() < size)
        for (const std::string& s : sources)
            text += s;
    for (char& c : text)
        if (c == '\n')
            c = '\r';
    return text;
}

void ColourPages(CColorEditCore& core, const CSyntaxTemplate* tmpl)
{
    const int lines = core.GetLineCount();
    // Page starts found once, outside the timing.
    std::vector<int> pages;
    for (int line = 0; line < core.FileLineCount(); line += 50)
        pages.push_back(core.FileLineStart(FileLine(line)));
    pages.push_back(core.GetTextLength());
    // With the lexical model the core's document keeps, as painting colours.
    CTextLex own;
    CTextLex& lex = LexFor(core, nullptr, own);
    const auto t0 = std::chrono::steady_clock::now();
    for (size_t p = 0; p + 1 < pages.size(); ++p)
        ColorizeRange(core, tmpl, pages[p], pages[p + 1], &lex);
    const double s = Seconds(t0);
    std::printf("colour page by page: %d lines, %.1f MB in %.3f s: %.0f lines/s, %.1f MB/s\n", lines,
                core.GetTextLength() / 1e6, s, lines / s, core.GetTextLength() / 1e6 / s);
}

// The whole text coloured in one call, as a view colours a file it opens,
// at growing sizes: the time per megabyte stays level (the keyword searches
// once started over for every hit, which made a large assembler file take
// a minute to open).
void ColourWholeTexts(const std::string& cText, const CSyntaxTemplate* c, const CSyntaxTemplate* assembler)
{
    std::string asmLines;
    while (asmLines.size() < (1u << 20))
        asmLines += "label:  mov a,#'\"' ; set it\r        .dc.b \"a;b\", 0\r        LJMP label ; x\r";
    std::printf("colour a whole text at once (goal: linear, the time per MB level):\n");
    for (const CSyntaxTemplate* tmpl : {c, assembler}) {
        for (size_t mb : {1u, 4u, 16u}) {
            std::string text;
            while (text.size() < (mb << 20))
                text += tmpl == c ? cText.substr(0, 1u << 20) : asmLines;
            CColorEditCore core;
            if (!core.SetText(text.c_str()))
                return;
            const auto t0 = std::chrono::steady_clock::now();
            ColorizeRange(core, tmpl, 0, core.GetTextLength());
            const double took = Seconds(t0);
            std::printf("  %-9s %3zu MB: %.3f s, %.3f s per MB\n", tmpl == c ? "C" : "assembler", mb, took,
                        took / static_cast<double>(mb));
        }
    }
}

void BraceMatch()
{
    std::string body;
    int block = 0;
    while (body.size() < (1u << 20)) {
        body += "  if (x" + std::to_string(block) + " > 0) {\r"
                "    s = \"} { not a brace\"; c = '{';\r"
                "    /* a } in a comment */ // and { here\r"
                "    for (i = 0; i < n; ++i) { a[i] = b[(i + 1) % n]; }\r"
                "  }\r";
        ++block;
    }
    const std::string text = "void big(void)\r{\r" + body + "}\r";
    const char* base = text.c_str();
    const char* open = base + text.find('{');
    const char* close = base + text.rfind('}');
    auto t0 = std::chrono::steady_clock::now();
    const char* found = FindClosingBracket(open, true, base);
    const double forward = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    const char* back = FindOpeningBracket(close, true, base);
    const double backward = Seconds(t0);
    std::printf("brace match across a %.2f MB function: forward %.2f ms (%s), backward %.2f ms (%s)\n",
                text.size() / 1e6, forward * 1e3, found == close ? "found" : "WRONG", backward * 1e3,
                back == open ? "found" : "WRONG");
}

// The peak of the memory in use so far, in kB (0 where unknown).
long PeakKilobytes()
{
#ifdef _WIN32
    return 0;
#else
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

// Goto Brace from the first "{" on the screen at the top line and back, and
// the #if walk from the first conditional on it or below, with the
// document's lexical model (warmed by the screen's paint).
void GotoOnScreen(CColorEditCore& core, CTextLex& lex, int line)
{
    const int from = core.GetLineOffset(line);
    // What follows the screen's top: the first brace in code that opens a
    // block at a line's end (one in a comment or a string has no partner
    // in code; a screen of comments has none at all).
    const std::string screen = PlainSlice(core, core.PlainOffset(from), core.PlainOffset(from) + (1 << 18));
    size_t brace = screen.find("{\r");
    for (; brace != std::string::npos; brace = screen.find("{\r", brace + 1)) {
        const int at = core.PlainOffset(from) + static_cast<int>(brace);
        LexState state = lex.StateBefore(core, at);
        const std::string here = PlainSlice(core, at, at + 2);
        if (LexStep(state, here.c_str(), here.c_str() + here.size()) == kLexCode)
            break;
    }
    if (brace == std::string::npos) {
        std::printf("  goto brace: no block in code near the screen\n");
        return;
    }
    const long peak = PeakKilobytes();
    BraceGotoState state;
    state.bracket.direction = 1;
    state.bracket.offset = core.OffsetOfPlain(core.PlainOffset(from) + static_cast<int>(brace) + 1);
    auto t0 = std::chrono::steady_clock::now();
    const int partner = GoToMatchingBrace(core, state, 1, true, &lex);
    const double forward = Seconds(t0);
    state.bracket.direction = -1;
    state.bracket.offset = partner;
    t0 = std::chrono::steady_clock::now();
    const int back = partner < 0 ? -1 : GoToMatchingBrace(core, state, -1, true, &lex);
    const double backward = Seconds(t0);
    const int distance = partner < 0 ? -1 : core.PlainOffset(partner) - core.PlainOffset(from) - static_cast<int>(brace);
    // The block around a place half-way to the partner: its "{" read back
    // from there (Goto Brace from inside a block).
    double enclosing = -1;
    bool enclosingFound = false;
    int enclosingBack = -1;
    if (partner >= 0) {
        const int inside = core.PlainOffset(from) + static_cast<int>(brace) + 1 + distance / 2;
        t0 = std::chrono::steady_clock::now();
        const int open = TextEnclosingBracket(core, core.OffsetOfPlain(inside), '{', true, &lex);
        enclosing = Seconds(t0);
        // The innermost block there: its "{" before the place, its "}" behind.
        const int shut = open < 0 ? -1 : TextBracketPartner(core, open, true, &lex);
        enclosingFound = open >= 0 && core.PlainOffset(open) < inside && core.PlainOffset(shut) >= inside;
        enclosingBack = open < 0 ? -1 : inside - core.PlainOffset(open);
    }
    // The first conditional at or below the screen, to its #endif.
    const int hash = core.FindText("#if", kFindForward | kFindMatchCase, from, -1, false);
    double directive = -1;
    int span = -1;
    if (hash >= 0) {
        t0 = std::chrono::steady_clock::now();
        const int endif = TextFindMatchingDirective(core, hash, "endif", 1);
        directive = Seconds(t0);
        span = endif < 0 ? -1 : core.PlainOffset(endif) - core.PlainOffset(hash);
    }
    std::printf("  goto brace at %d KB below the screen's top: partner %d bytes on %.3f ms, back %.3f ms (%s); from "
                "half-way inside back to the \"{\" of the block there, %d bytes back, %.3f ms (%s); #if to its #endif %d bytes on "
                "%.3f ms; peak memory +%ld KB  (goal: under 5 ms)\n",
                static_cast<int>(brace / 1024), distance, forward * 1e3, backward * 1e3, back == core.OffsetOfPlain(core.PlainOffset(from) + static_cast<int>(brace)) ? "found" : "WRONG",
                enclosingBack, enclosing * 1e3, enclosingFound ? "found" : "WRONG", span, directive * 1e3, PeakKilobytes() - peak);
}

void ScreenOfLargeFile(const std::vector<std::string>& sources, const CSyntaxTemplate* tmpl, bool blockComments)
{
    std::string text = JoinTo(sources, 50u << 20);
    // Without block comments the search for an opener above the screen runs
    // back to the text start: the slowest case.
    if (!blockComments)
        for (size_t p = text.find("/*"); p != std::string::npos; p = text.find("/*", p))
            text[p + 1] = ' ';
    CTextDocument document;
    CColorEditCore core;
    core.AttachDocument(&document);
    if (!core.SetText(text.c_str())) {
        std::printf("50 MB text: out of memory\n");
        return;
    }
    core.m_nVisibleLines = 60;
    const int lines = core.GetLineCount();
    const struct {
        const char* where;
        int line;
    } places[] = {{"start", 0}, {"middle", lines / 2}, {"end", lines - 60}};
    // The document keeps the lexical model; the first paint after loading
    // builds it as far as the screen.
    CTextLex& lex = *DocumentLex(core);
    for (const auto& p : places) {
        core.SetTopLine(p.line);
        auto t0 = std::chrono::steady_clock::now();
        RecolourForPaint(core, tmpl, true, -1, &lex);
        const double first = Seconds(t0);
        // Typing on the screen: a character inserted in its middle, then the
        // paint from that line.
        const int runs = 20;
        double typed = 0;
        for (int i = 0; i < runs; ++i) {
            const int at = core.GetLineOffset(p.line + 30);
            core.SetSel(at, at, false, false);
            core.InsertChar('x', 0, false);
            t0 = std::chrono::steady_clock::now();
            RecolourForPaint(core, tmpl, true, at, &lex);
            typed += Seconds(t0);
        }
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i)
            RecolourForPaint(core, tmpl, true, -1, &lex);
        const double again = Seconds(t0) / runs;
        std::printf("one screen (60 lines) of a %.0f MB text %s at its %s: first %.3f ms, after typing %.3f ms, "
                    "repainted %.3f ms  (goal after typing: under 0.5 ms)\n",
                    text.size() / 1e6, blockComments ? "with block comments" : "without block comments", p.where,
                    first * 1e3, typed * 1e3 / runs, again * 1e3);
        if (blockComments)
            GotoOnScreen(core, lex, p.line);
    }
}

} // namespace

// Replaces every "x" by "yy" from the top as the editor's Replace all does,
// in code only or everywhere: the replacements made and the seconds taken.
std::pair<int, double> ReplaceAll(const std::string& text, bool codeOnly)
{
    CTextDocument document;
    CColorEditCore core;
    core.AttachDocument(&document);
    if (!core.SetText(text.c_str()))
        return {0, 0.0};
    const auto start = std::chrono::steady_clock::now();
    int count = 0;
    CLexComments comments(core);
    for (int from = 0;;) {
        const int hit = FindTextSkipComments(core, "x", kFindForward | kFindMatchCase, from, -1, true,
                                             codeOnly ? &comments : nullptr);
        if (hit < 0)
            break;
        core.ReplaceSel("yy", true, true);
        from = core.State().selStart;
        ++count;
    }
    return {count, Seconds(start)};
}

// A text of lines "int x; // note x" of about the given size.
std::string NotedLines(size_t size)
{
    std::string text;
    while (text.size() < size)
        text += "int x; // note x\r";
    return text;
}

void ReplaceInCode()
{
    std::printf("replace all \"x\" (goal: in code only at most twice the time of everywhere, and linear):\n");
    for (size_t size : {size_t(256) << 10, size_t(1) << 20, size_t(4) << 20}) {
        const std::string text = NotedLines(size);
        const auto everywhere = ReplaceAll(text, false);
        const auto code = ReplaceAll(text, true);
        std::printf("  %5zu KB: in code only %d replacements %.3f s (%.2f us each), everywhere %d replacements "
                    "%.3f s (%.2f us each): %.2f times\n",
                    text.size() / 1024, code.first, code.second, code.second * 1e6 / std::max(1, code.first),
                    everywhere.first, everywhere.second, everywhere.second * 1e6 / std::max(1, everywhere.first),
                    code.second / std::max(everywhere.second, 1e-9));
    }
}

// The lines find in the open documents writes, counted.
class CountingOutput : public CNeutralFindInFilesOutput {
public:
    void AppendLine(const std::string&, bool) override { ++lines; }
    int lines = 0;
};

void FindInOpenDocument()
{
    std::printf("find \"x\" in an open document (goal: with the comment option at most twice the time without, "
                "and linear):\n");
    for (size_t size : {size_t(256) << 10, size_t(1) << 20, size_t(4) << 20}) {
        const std::string text = NotedLines(size);
        double seconds[2] = {0, 0};
        int hits[2] = {0, 0};
        for (int skip = 0; skip < 2; ++skip) {
            CTextDocument document;
            CColorEditCore core;
            core.AttachDocument(&document);
            if (!core.SetText(text.c_str()))
                return;
            SearchRequest request;
            request.text = "x";
            request.flags = kSearchMatchCase | kSearchForward;
            CountingOutput output;
            const auto t0 = std::chrono::steady_clock::now();
            hits[skip] = SearchEditorView(SearchView{&core, "big.c"}, request, skip != 0, output);
            seconds[skip] = Seconds(t0);
        }
        std::printf("  %5zu KB: with the option %d hits %.3f s, without %d hits %.3f s: %.2f times\n",
                    text.size() / 1024, hits[1], seconds[1], hits[0], seconds[0],
                    seconds[1] / std::max(seconds[0], 1e-9));
    }
}

int main(int argc, char** argv)
{
    const std::string root = argc > 1 ? argv[1] : "/usr/src/googletest";
    std::vector<std::string> sources;
    for (const std::string& path : files_below(root, {".cc", ".h"}))
        sources.push_back(read_file(path));
    if (sources.empty()) {
        std::fprintf(stderr, "syntax_bench: no .cc or .h files below %s\n", root.c_str());
        return 1;
    }
    NoProfile profile;
    SyntaxTemplateSet templates;
    CreateDefaultSyntaxTemplate(templates, profile);
    const CSyntaxTemplate* tmpl = templates[0].get();

    const std::string text = JoinTo(sources, 8u << 20);
    CTextDocument document;
    CColorEditCore core;
    core.AttachDocument(&document);
    if (!core.SetText(text.c_str())) {
        std::fprintf(stderr, "syntax_bench: out of memory\n");
        return 1;
    }
    ColourPages(core, tmpl);
    ColourWholeTexts(text, tmpl, FindSyntaxTemplate(templates, "x.a51").get());
    BraceMatch();
    ScreenOfLargeFile(sources, tmpl, true);
    ScreenOfLargeFile(sources, tmpl, false);
    ReplaceInCode();
    FindInOpenDocument();
    return 0;
}
