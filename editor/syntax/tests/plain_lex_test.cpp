// What the text says never depends on where a row breaks. A small lexer of
// its own (the oracle) classifies the file's text unwrapped; the editor's
// lexical view of the same text under random wraps (a bare column, on
// words, and the loader's cut of lines over 32,766 bytes) must give the
// same class at every plain position, and the comment-skipping search and
// Set C-comment must do on the wrapped text what they do unwrapped. Then a
// table of the faults a cut comment mark, a cut directive or a tab in a
// continuation row caused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "editor/syntax/brace_goto.h"
#include "editor/syntax/c_comment.h"
#include "editor/syntax/html_export.h"
#include "editor/syntax/lex_map.h"
#include "editor/syntax/plain_lex.h"
#include "editor/syntax/syntax_colorizer.h"
#include "editor/syntax/syntax_template.h"
#include "memory_profile.h"
#include "testing/kit/test_kit.h"

namespace {

// The oracle: C comments and literals as a compiler's first pass sees them.
// A line comment runs to its line end (not included); a block comment from
// "/*" through "*/", the "*" of the opener never starting the closer; a
// string or character literal from its quote up to, not including, its
// closing quote, a backslash taking the next character along, and a line
// end ending it unclosed.
std::vector<LexClass> OracleClasses(const std::string& t)
{
    const size_t n = t.size();
    std::vector<LexClass> out(n, kLexCode);
    auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
    size_t i = 0;
    while (i < n) {
        if (t[i] == '/' && i + 1 < n && t[i + 1] == '/') {
            while (i < n && !lineEnd(t[i]))
                out[i++] = kLexLineComment;
            continue;
        }
        if (t[i] == '/' && i + 1 < n && t[i + 1] == '*') {
            const size_t close = t.find("*/", i + 2);
            const size_t end = close == std::string::npos ? n : close + 2;
            for (; i < end; ++i)
                out[i] = kLexBlockComment;
            continue;
        }
        if (t[i] == '"' || t[i] == '\'') {
            const char quote = t[i];
            const LexClass cls = quote == '"' ? kLexString : kLexChar;
            out[i++] = cls;
            while (i < n && !lineEnd(t[i])) {
                if (t[i] == quote) {
                    ++i; // the closing quote is code
                    break;
                }
                out[i] = cls;
                if (t[i] == '\\' && i + 1 < n && !lineEnd(t[i + 1]))
                    out[++i] = cls;
                ++i;
            }
            continue;
        }
        ++i;
    }
    return out;
}

const char* const kPieces[] = {"/*", "*/", "//", "/", "*", "\"", "'", "\\", "cnt", "a", "bc", " ", " ", "\t",
                               "\r", "{", "}", "x = 1;", "#if", "/* cnt */", "// cnt\r", "\"cnt\""};

std::string RandomText(std::mt19937& rng, int pieces)
{
    std::string text;
    std::uniform_int_distribution<size_t> pick(0, sizeof kPieces / sizeof kPieces[0] - 1);
    for (int i = 0; i < pieces; ++i)
        text += kPieces[pick(rng)];
    return text;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Wrap {
    int column; // 0: none
    bool onWords;
};

class PlainLex : public ::testing::Test {
protected:
    PlainLex()
    {
        core.SetTabWidth(4);
        std::error_code ignored;
        std::filesystem::create_directories(SYNTAX_TMP_DIR, ignored);
    }

    void Put(const std::string& text, Wrap wrap)
    {
        ASSERT_EQ(core.SetText(text.c_str()), 1);
        if (wrap.column > 0)
            core.SetWordWrap(wrap.column, wrap.onWords);
    }

    // The file's text back from the core's plain reader.
    std::string Plain() const { return PlainSlice(core, 0, PlainLength(core)); }

    // Loads the text as a file, so that the loader cuts its long lines.
    void Load(const std::string& text)
    {
        const std::string path = std::string(SYNTAX_TMP_DIR) + "/plain_lex_long.c";
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_EQ(core.LoadFile(path.c_str()), 1);
        std::remove(path.c_str());
    }

    void ExpectClassesOfUnwrapped(const std::string& text, const char* what)
    {
        ASSERT_EQ(Plain(), text) << what;
        const std::vector<LexClass> expected = OracleClasses(text);
        CTextLex lex;
        const CLexRuns& runs = lex.Runs(core);
        for (size_t p = 0; p < text.size(); ++p) {
            ASSERT_EQ(runs.At(static_cast<int>(p)), expected[p])
                << what << ": plain position " << p << " of \"" << text << "\"";
        }
    }

    CColorEditCore core;
};

TEST_F(PlainLex, ClassesUnderAnyWrapAreThoseOfTheTextUnwrapped)
{
    std::uniform_int_distribution<int> column(3, 24);
    for (uint32_t seed : seeds_to_run(1, 6)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        for (int round = 0; round < 50; ++round) {
            const std::string text = RandomText(rng, 12 + round);
            const Wrap wrap{column(rng), round % 2 == 0};
            Put(text, wrap);
            ExpectClassesOfUnwrapped(text, wrap.onWords ? "on words" : "bare");
        }
    }
}

TEST_F(PlainLex, ClassesAcrossTheLoadersCutOfALongLine)
{
    // Comment marks and quotes at and around the cut at 32,766 bytes.
    for (uint32_t seed : seeds_to_run(1, 2)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        for (int shift = -3; shift <= 2; ++shift) {
            std::string text(static_cast<size_t>(kLongLineWrap + shift), 'a');
            text += "/* cnt */ x = \"a*/\"; // cnt\r/";
            text += RandomText(rng, 30);
            Load(text);
            ASSERT_GT(core.GetTextLength(), PlainLength(core)) << "the loader must cut the line";
            ExpectClassesOfUnwrapped(text, "loader cut");
        }
    }
}

// The hits of "cnt" outside comments, as plain positions, that a search
// from the text start over the core finds.
std::vector<int> CodeHits(CColorEditCore& core)
{
    std::vector<int> hits;
    CTextLex lex;
    CLexComments comments(core, &lex);
    for (int from = 0;;) {
        const int hit = FindTextSkipComments(core, "cnt", kFindForward | kFindMatchCase, from, -1, false, &comments);
        if (hit < 0)
            break;
        hits.push_back(core.PlainOffset(hit));
        from = hit + 1;
    }
    return hits;
}

TEST_F(PlainLex, CommentSkippingSearchFindsWhatItFindsUnwrapped)
{
    std::uniform_int_distribution<int> column(3, 24);
    for (uint32_t seed : seeds_to_run(1, 4)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        for (int round = 0; round < 50; ++round) {
            const std::string text = RandomText(rng, 10 + round % 40);
            // What the oracle calls code, never what it calls comment.
            const std::vector<LexClass> classes = OracleClasses(text);
            std::vector<int> expected;
            for (size_t p = text.find("cnt"); p != std::string::npos; p = text.find("cnt", p + 1))
                if (!IsLexComment(classes[p]))
                    expected.push_back(static_cast<int>(p));
            Put(text, Wrap{column(rng), round % 2 == 1});
            std::vector<int> found = CodeHits(core);
            // A hit cut by a row break is the text search's own business (it
            // finds it or not); the comment test judges the hits it gets.
            std::vector<int> judged;
            for (int p : expected) {
                const int a = core.OffsetOfPlain(p), b = core.OffsetOfPlain(p + 2);
                if (b - a == 2 || std::find(found.begin(), found.end(), p) != found.end())
                    judged.push_back(p);
            }
            EXPECT_EQ(found, judged) << "\"" << text << "\"";
        }
    }
}

TEST_F(PlainLex, SetCCommentDoesUnderAnyWrapWhatItDoesUnwrapped)
{
    std::uniform_int_distribution<int> column(3, 20);
    for (uint32_t seed : seeds_to_run(1, 4)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        for (int round = 0; round < 50; ++round) {
            const std::string text = RandomText(rng, 8 + round % 30);
            std::uniform_int_distribution<int> pos(0, static_cast<int>(text.size()));
            int a = pos(rng), b = pos(rng);
            if (a > b)
                std::swap(a, b);
            CColorEditCore plain;
            ASSERT_EQ(plain.SetText(text.c_str()), 1);
            plain.SetSel(plain.OffsetOfPlain(a), plain.OffsetOfPlain(b), false, false);
            SetCComment(plain, false, false);
            const std::string expected = PlainSlice(plain, 0, PlainLength(plain));

            Put(text, Wrap{column(rng), round % 2 == 0});
            core.SetSel(core.OffsetOfPlain(a), core.OffsetOfPlain(b), false, false);
            SetCComment(core, false, false);
            EXPECT_EQ(Plain(), expected) << "\"" << text << "\" [" << a << ", " << b << ")";
        }
    }
}

// --- the faults, one case each ------------------------------------------------

TEST_F(PlainLex, SetCCommentSeesACutComment)
{
    // LineWrap 8 bare: "/* old */" is cut between "/" and "*".
    Put("a = 1; /* old */\rb = 2;", Wrap{8, false});
    core.SetSel(0, core.GetTextLength(), false, false);
    SetCComment(core, false, false);
    EXPECT_EQ(Plain(), "\r#ifdef __DONT_USE_THIS__\ra = 1; /* old */\rb = 2;\r#endif /*__DONT_USE_THIS__*/\r");
}

struct SkipCase {
    const char* name;
    const char* text;
    int wrap;
    std::vector<int> hits; // plain positions of "count" in code
};

TEST_F(PlainLex, ReplaceInCodeOnlyFindsTheCodeHitsUnderABareWrap)
{
    const SkipCase cases[] = {
        {"opener_cut", "x = 1; /* count */\rcount = 2;", 8, {19}},
        {"closer_cut", "/* note */ count = 1;", 9, {11}},
        {"both_in_one_row", "/* count */ count", 0, {12}},
    };
    for (const SkipCase& c : cases) {
        Put(c.text, Wrap{c.wrap, false});
        std::vector<int> hits;
        CLexComments comments(core);
        for (int from = 0;;) {
            const int hit =
                FindTextSkipComments(core, "count", kFindForward | kFindMatchCase, from, -1, false, &comments);
            if (hit < 0)
                break;
            hits.push_back(core.PlainOffset(hit));
            from = hit + 1;
        }
        EXPECT_EQ(hits, c.hits) << c.name;
    }
}

TEST_F(PlainLex, ReplaceInCodeOnlyInALineTheLoaderCut)
{
    // A 32,779-byte line whose comment opener the loader's cut splits.
    std::string text(static_cast<size_t>(kLongLineWrap - 1), 'a');
    text += "/* count */ count = 1;";
    ASSERT_EQ(text.size(), 32787u);
    Load(text);
    ASSERT_GT(core.GetTextLength(), static_cast<int>(text.size()));
    CLexComments comments(core);
    const int hit = FindTextSkipComments(core, "count", kFindForward | kFindMatchCase, 0, -1, false, &comments);
    EXPECT_EQ(core.PlainOffset(hit), kLongLineWrap - 1 + 12);
}

// The search asks the text's model: line and block comments are passed
// over both ways, a hit behind a comment is selected, and no comment test
// is the plain search.
TEST(CommentSkippingSearch, PassesOverLineAndBlockComments)
{
    CColorEditCore core;
    ASSERT_EQ(core.SetText("int a; // int\r/* int */ int b;"), 1);
    const int end = core.GetTextLength();
    CLexComments comments(core);
    EXPECT_EQ(FindTextSkipComments(core, "int", kFindForward | kFindMatchCase, 1, end, true, &comments), 24);
    EXPECT_EQ(core.State().selStart, 24);
    EXPECT_EQ(core.State().selEnd, 27);
    EXPECT_EQ(FindTextSkipComments(core, "int", kFindForward | kFindMatchCase, 1, end, false, nullptr), 10);
    // Backwards from the end: the hits in comments are passed over.
    EXPECT_EQ(FindTextSkipComments(core, "int", kFindMatchCase, 23, 0, false, &comments), 0);
    EXPECT_EQ(FindTextSkipComments(core, "nothing", kFindForward, 0, end, false, &comments), -1);
}

TEST_F(PlainLex, ACutCloserEndsTheCommentColour)
{
    SyntaxTemplateSet templates;
    MemoryProfile profile;
    CreateDefaultSyntaxTemplate(templates, profile);
    const SyntaxTemplatePtr c = templates[0];
    // "*/" cut by the bare wrap at 9; the line below is code.
    Put("/* note */ x;\rint y;", Wrap{9, false});
    CTextLex lex;
    ColorizeRange(core, c.get(), 0, core.GetTextLength(), &lex);
    const int intAt = core.OffsetOfPlain(14);
    EXPECT_EQ(core.GetCharColor(intAt), 1) << "\"int\" is a keyword, not comment";
    EXPECT_EQ(core.GetCharColor(core.OffsetOfPlain(9)), 4) << "the closer's \"/\" is comment";
    EXPECT_EQ(core.GetCharColor(core.OffsetOfPlain(11)), 0);
    // Without a model kept the same.
    ColorizeRange(core, c.get(), 0, core.GetTextLength());
    EXPECT_EQ(core.GetCharColor(intAt), 1);
}

// The colours of a row do not depend on where colouring starts: asked
// from any row start they are those of the text coloured from its start,
// under random wraps and tab widths, for the C and the assembler template.
TEST_F(PlainLex, ColoursFromAnyRowStartAreThoseFromTheTextStart)
{
    SyntaxTemplateSet templates;
    MemoryProfile profile;
    CreateDefaultSyntaxTemplate(templates, profile);
    const char* const pieces[] = {"/*", "*/", "//", "/", "*", "\"", "'", ";", " ", " ", "\t", "\r", "int",
                                  "char", "if", "mov", "a", "x", "#include", "/* note */", "; note\r", "0"};
    for (uint32_t seed : seeds_to_run(1, 40)) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<size_t> pick(0, sizeof pieces / sizeof pieces[0] - 1);
        std::string text;
        for (int i = 0; i < 60; ++i)
            text += pieces[pick(rng)];
        const int tabWidths[] = {2, 4, 8};
        core.SetTabWidth(tabWidths[rng() % 3]);
        const Wrap wrap{static_cast<int>(3 + rng() % 12), rng() % 2 == 0};
        Put(text, wrap);
        for (const SyntaxTemplatePtr& tmpl : templates) {
            const int length = core.GetTextLength();
            uint8_t* attr = core.GetAttrBuffer();
            ColorizeRange(core, tmpl.get(), 0, length);
            const std::vector<uint8_t> whole(attr, attr + length);
            for (int row = 0; row < core.RowCount(); ++row) {
                const int from = core.RowStart(DisplayRow(row));
                std::fill(attr, attr + length, uint8_t(0x0E));
                ColorizeRange(core, tmpl.get(), from, length);
                for (int i = from; i < length; ++i)
                    ASSERT_EQ(attr[i], whole[static_cast<size_t>(i)])
                        << "seed " << seed << ", " << tmpl->name << ", row " << row << ", offset " << i;
            }
        }
        core.SetWordWrap(0, false);
    }
}

TEST_F(PlainLex, ColoursOfTheRowAfterACutCloser)
{
    SyntaxTemplateSet templates;
    MemoryProfile profile;
    CreateDefaultSyntaxTemplate(templates, profile);
    std::string text = "/* note */ x;\rint y;\rchar z;";
    for (int i = 0; i < 120; ++i)
        text += "\rint w;";
    Put(text, Wrap{9, false});
    // The row "/ x;" at the top of the window: the lines below are code.
    const int top = core.OffsetOfPlain(9);
    ASSERT_EQ(core.RowStart(core.RowAt(top)), top);
    ColorizeRange(core, templates[0].get(), top, core.GetTextLength());
    EXPECT_EQ(core.GetCharColor(top), 4);
    EXPECT_EQ(core.GetCharColor(core.OffsetOfPlain(12)), 0);
    EXPECT_EQ(core.GetCharColor(core.OffsetOfPlain(14)), 1) << "\"int\"";
    EXPECT_EQ(core.GetCharColor(core.OffsetOfPlain(21)), 1) << "\"char\"";
}

TEST_F(PlainLex, GotoBraceSkipsACutComment)
{
    // "{" on the first line; the comment's "*/" is cut by the bare wrap.
    Put("f() {\r/* }*/\r}", Wrap{5, false});
    core.SetSel(core.OffsetOfPlain(4), core.OffsetOfPlain(4), false, false);
    BraceGotoState state;
    PrepareBraceGoto(core, state, false);
    ASSERT_EQ(state.bracket.direction, 1);
    const int hit = GoToMatchingBrace(core, state, 1, true);
    EXPECT_EQ(core.PlainOffset(hit), 13);
}

TEST_F(PlainLex, DirectiveSearchesReadTheLinesOfTheFile)
{
    // "#if" inside the second line stands at a row start under the bare
    // wrap: no directive for all that.
    Put("#if A\rabcdefgh#if\r#endif\r#endif", Wrap{8, false});
    const int found = TextFindMatchingDirective(core, 0, "endif", 1);
    EXPECT_EQ(core.PlainOffset(found), 19);
    char a, b;
    EXPECT_LT(TextDirectiveOnLine(core, core.OffsetOfPlain(14), a, b), 0);
    EXPECT_TRUE(TextIsPreprocessorLine(core, core.OffsetOfPlain(20)));
    EXPECT_FALSE(TextIsPreprocessorLine(core, core.OffsetOfPlain(15)));
}

TEST_F(PlainLex, CommentTestOfTheMenuSeesACutOpener)
{
    Put("x = 1; /* a b c */", Wrap{8, false});
    EXPECT_TRUE(TextInComment(core, core.OffsetOfPlain(10)));
    EXPECT_FALSE(TextInComment(core, core.OffsetOfPlain(2)));
    EXPECT_GE(TextFindCommentOpen(core, 0, core.GetTextLength()), 0);
    EXPECT_EQ(core.PlainOffset(TextFindCommentOpen(core, 0, core.GetTextLength())), 7);
}

TEST_F(PlainLex, HtmlExportExpandsATabByTheFilesColumns)
{
    // Tab 4, bare wrap 5: the tab stands at file column 6 on the second row.
    Put("abcdef\tg", Wrap{5, false});
    const std::string path = std::string(SYNTAX_TMP_DIR) + "/tab_columns.htm";
    ASSERT_TRUE(ExportHtml(core, nullptr, false, path, false, "Courier New"));
    const std::string page = ReadAll(path);
    std::remove(path.c_str());
    EXPECT_NE(page.find(">abcdef  g</font>"), std::string::npos) << page;
}

} // namespace

// Classes kept across an edit: those in front of it stay, the rest is
// classified again; after any edit anywhere (one that opens or closes a
// comment far in front of the end too) every class is the oracle's.
TEST_F(PlainLex, ClassesKeptAcrossAnEditAreThoseOfTheNewText)
{
    CTextLex lex;
    for (uint32_t seed : seeds_to_run(1, 2)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        for (int round = 0; round < 20; ++round) {
            // Longer than a piece of the scanner, so that the kept part ends
            // at a piece boundary well inside the text.
            std::string text = RandomText(rng, 4000 + round * 50);
            Put(text, Wrap{round % 3 == 0 ? 0 : 17, round % 2 == 0});
            lex.Runs(core);
            for (int edit = 0; edit < 6; ++edit) {
                const int at = std::uniform_int_distribution<int>(0, static_cast<int>(text.size()))(rng);
                const int removed = std::min(static_cast<int>(text.size()) - at, edit % 3);
                // (No tab: a typed tab may become blanks.)
                std::string inserted = RandomText(rng, edit % 4);
                std::replace(inserted.begin(), inserted.end(), '\t', ' ');
                const uint32_t before = core.State().version;
                core.SetPlainSel(PlainPos(at), PlainPos(at + removed), false, false);
                core.ReplaceSel(inserted.c_str(), true, true);
                text.replace(static_cast<size_t>(at), static_cast<size_t>(removed), inserted);
                lex.Edited(core, at, before);
                ASSERT_TRUE(Plain() == text) << "round " << round << ", edit " << edit;
                const std::vector<LexClass> expected = OracleClasses(text);
                const CLexRuns& runs = lex.Runs(core);
                for (size_t p = 0; p < text.size(); ++p)
                    ASSERT_EQ(runs.At(static_cast<int>(p)), expected[p])
                        << "round " << round << ", edit " << edit << " at " << at << ": plain position " << p;
            }
        }
    }
}

namespace {

// The document's lexical model after any sequence of edits, from either of
// two windows of the document, undo among them, under random wraps and tab
// widths: every class is the oracle's for the text as it is then, whatever
// the questions asked in between (each leaves the model classified to
// another place).
TEST(DocumentLex, ClassesAfterAnyEditsAreThoseOfAFreshPass)
{
    for (uint32_t seed : seeds_to_run(1, 30)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        CTextDocument document;
        CColorEditCore windows[2];
        for (CColorEditCore& w : windows)
            w.AttachDocument(&document);
        CColorEditCore& first = windows[0];
        const int tabs[] = {2, 4, 8};
        first.SetTabWidth(tabs[pick(0, 2)]);
        // Long enough, now and then, to pass several of the kept states.
        ASSERT_EQ(first.SetText(RandomText(rng, pick(0, 3) ? pick(5, 200) : pick(2000, 6000)).c_str()), 1);
        if (pick(0, 2))
            first.SetWordWrap(pick(4, 30), pick(0, 1) == 1);
        CTextLex& lex = *DocumentLex(first);
        for (int step = 0; step < 40; ++step) {
            CColorEditCore& w = windows[pick(0, 1)];
            const int length = PlainLength(w);
            const int kind = pick(0, 9);
            if (kind == 0) {
                w.Undo();
            } else {
                const int at = pick(0, length);
                const int removed = std::min(length - at, pick(0, 3) ? pick(0, 2) : pick(0, 300));
                std::string inserted = RandomText(rng, pick(0, 3));
                std::replace(inserted.begin(), inserted.end(), '\t', ' '); // a typed tab may become blanks
                w.SetPlainSel(PlainPos(at), PlainPos(at + removed), false, false);
                w.ReplaceSel(inserted.c_str(), true, true);
            }
            // A question somewhere: the model classifies only so far.
            const int asked = pick(0, PlainLength(w));
            if (pick(0, 1))
                lex.ClassAt(w, asked);
            else
                lex.StateBefore(w, asked);
            if (step % 4 != 3)
                continue;
            const std::string text = PlainSlice(w, 0, PlainLength(w));
            const std::vector<LexClass> expected = OracleClasses(text);
            // What a worker thread is handed with a copy of the text (the
            // model's classes as far as they reach, at least to a place),
            // the same pass gone on past them over the copy, and the map of
            // a stretch made from them.
            {
                const int n = static_cast<int>(text.size());
                const CLexRuns gone = ClassesGoneOn(text.c_str(), n, lex.Known(w, pick(0, n)));
                const int from = pick(0, n), to = pick(from, n);
                const CLexMap stretch(text.c_str() + from, static_cast<size_t>(to - from), gone, from);
                for (int p = 0; p < n; ++p)
                    ASSERT_EQ(gone.At(p), expected[p]) << "step " << step << ", handed over, plain position " << p;
                for (int p = from; p < to; ++p)
                    ASSERT_EQ(stretch.At(text.c_str() + p), expected[p]) << "step " << step << ", stretch, " << p;
            }
            const CLexRuns& runs = lex.Runs(windows[pick(0, 1)]);
            for (size_t p = 0; p < text.size(); ++p)
                ASSERT_EQ(runs.At(static_cast<int>(p)), expected[p]) << "step " << step << ", plain position " << p;
        }
    }
}

// An edit right at a place where the model keeps a state (every 256 bytes,
// the start of each 8 KB piece read, 64 KB): the state kept there saw the byte
// at it as the second half of a "/*", so it goes with the edit. Then the
// same through the colouring of a window of the document.
TEST(DocumentLex, AnEditAtAKeptStateDropsIt)
{
    for (const int boundary : {256, 1024, 8192, 65536}) {
        for (const int at : {boundary, boundary + 1}) {
            SCOPED_TRACE(std::to_string(boundary) + ", \"*\" at " + std::to_string(at));
            const std::string text = std::string(static_cast<size_t>(boundary - 1), 'x') + "/a note */ int y;";
            CTextDocument document;
            CColorEditCore core;
            core.AttachDocument(&document);
            ASSERT_EQ(core.SetText(text.c_str()), 1);
            CTextLex& lex = *DocumentLex(core);
            const int note = boundary - 1 + 3;
            EXPECT_EQ(lex.ClassAt(core, note), kLexCode);
            core.SetPlainSel(PlainPos(at), PlainPos(at), false, false);
            core.ReplaceSel("*", true, true);
            const bool opened = at == boundary;
            EXPECT_EQ(lex.ClassAt(core, note + 1), opened ? kLexBlockComment : kLexCode);
            SyntaxTemplateSet templates;
            MemoryProfile profile;
            CreateDefaultSyntaxTemplate(templates, profile);
            const int from = core.OffsetOfPlain(note + 1);
            ColorizeRange(core, templates[0].get(), from, from + 4);
            EXPECT_EQ(core.GetCharColor(from), opened ? 4 : 0);
        }
    }
}

// An undo is a change like any other: the model keeps the classes in front
// of what it takes back and classifies from there, never the whole text
// again. Each edit lies 6,000 characters into a text of comments and code
// (with the long line a wrap cuts behind the short ones); after the whole
// text was classified, the edit is undone, and the classes kept must reach
// up to the kept state in front of the edit; then every class is a fresh
// pass's.
TEST(DocumentLex, AnUndoKeepsTheClassesInFrontOfIt)
{
    std::string text;
    while (text.size() < 6000)
        text += "int a; /* c */ x = 1; // d\r\n";
    const int edit = static_cast<int>(text.size());
    text += std::string(150, 'y') + " /* e */ int z;\r\n";
    const std::string path = std::string(SYNTAX_TMP_DIR) + "/undo_lex.c";
    struct Case {
        const char* name;
        std::function<void(CColorEditCore&)> edit;
    };
    const Case cases[] = {
        {"typed", [&](CColorEditCore& c) {
             c.SetPlainSel(PlainPos(edit), PlainPos(edit), false, false);
             c.InsertChar('*', 0, true);
         }},
        {"deleted", [&](CColorEditCore& c) {
             c.SetPlainSel(PlainPos(edit), PlainPos(edit + 40), false, false);
             c.ReplaceSel("", true, true);
         }},
        {"replaced", [&](CColorEditCore& c) {
             c.SetPlainSel(PlainPos(edit), PlainPos(edit + 3), false, false);
             c.ReplaceSel("/* q\r\n", true, true);
         }},
        // A save that writes the wrap's soft breaks as line ends makes them
        // line ends in the text too; its undo turns them back.
        {"line ends of a save", [&](CColorEditCore& c) {
             std::error_code ignored;
             std::filesystem::create_directories(SYNTAX_TMP_DIR, ignored);
             c.SaveFile(path.c_str(), false, true, false);
             std::remove(path.c_str());
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CTextDocument document;
        CColorEditCore core;
        core.AttachDocument(&document);
        ASSERT_EQ(core.SetText(text.c_str()), 1);
        core.SetWordWrap(60, false);
        k.edit(core);
        auto same = [&] { return PlainSlice(core, 0, PlainLength(core)) == text; };
        ASSERT_FALSE(same());
        CTextLex& lex = *DocumentLex(core);
        lex.Runs(core);
        // (A replacement may go back in two steps: its insertion, then its
        // removal.)
        for (int step = 0; step < 2 && !same(); ++step)
            ASSERT_EQ(core.Undo(), 1);
        ASSERT_TRUE(same());
        EXPECT_GE(lex.Classified(), edit - 512);
        const std::vector<LexClass> expected = OracleClasses(text);
        const CLexRuns& runs = lex.Runs(core);
        for (size_t p = 0; p < text.size(); ++p)
            ASSERT_EQ(runs.At(static_cast<int>(p)), expected[p]) << "plain position " << p;
    }
}

} // namespace
