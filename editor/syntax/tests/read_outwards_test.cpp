// The brace, comment and #if searches read the editor's text outwards from
// the place in pieces; their answers must be those of the whole-text pass
// they replace (the text copied whole, classified by one pass, the finders
// of lexical.h and text_tools.h run on it), over random texts small and
// large (across the pieces' and the kept classes' boundaries), wrapped and
// not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "editor/syntax/brace_goto.h"
#include "editor/syntax/lex_map.h"
#include "editor/syntax/lexical.h"
#include "editor/syntax/plain_lex.h"
#include "editor/syntax/text_tools.h"
#include "testing/kit/test_kit.h"

namespace {

// sparse: marks and brackets now and then among words, so that comments
// and bracket pairs span the pieces and the kept classes' steps.
std::string RandomText(std::mt19937& rng, int size, bool sparse)
{
    static const char* const kTokens[] = {
        "/*", "*/", "//", "\"", "'", "\\", "(", ")", "[", "]", "{", "}", "{", "}", "#if x", "#else", "#elif y",
        "#endif", "# if", "  #endif", "#", "\r", "\r", "\r", " ", "  ", "\t", "a", "word", "x = 1;", "if", "e", "/",
        "*", "\r\n", "\n",
    };
    const int n = static_cast<int>(sizeof kTokens / sizeof kTokens[0]);
    std::string t;
    while (static_cast<int>(t.size()) < size) {
        if (sparse && std::uniform_int_distribution<int>(0, 400)(rng) != 0)
            t += std::uniform_int_distribution<int>(0, 30)(rng) ? "word " : "\r";
        else
            t += kTokens[std::uniform_int_distribution<int>(0, n - 1)(rng)];
    }
    return t;
}

// The answers as the whole plain text gives them, in plain positions.
struct Whole {
    std::string text;
    explicit Whole(const CColorEditCore& core) : text(PlainSlice(core, 0, PlainLength(core))) {}
    const char* T() const { return text.c_str(); }
    int N() const { return static_cast<int>(text.size()); }
    int Hit(const char* p) const { return p ? static_cast<int>(p - T()) : -1; }

    int Partner(int at, bool skip) const
    {
        if (at < 0 || at >= N())
            return -1;
        const CLexMap map(T(), text.size());
        const char* p = FindClosingBracket(&map, T() + at, skip, T(), T() + N());
        if (!p)
            p = FindOpeningBracket(&map, T() + at, skip, T());
        return Hit(p);
    }
    int Closing(int at, bool skip) const
    {
        const CLexMap map(T(), text.size());
        return Hit(FindClosingBracket(&map, T() + at, skip, T(), T() + N()));
    }
    int Opening(int at, bool skip) const
    {
        const CLexMap map(T(), text.size());
        return Hit(FindOpeningBracket(&map, T() + at, skip, T()));
    }
    int Balance(int a, int b, char bracket) const
    {
        const std::string part = text.substr(0, static_cast<size_t>(std::min(b, N())));
        if (a > static_cast<int>(part.size()))
            return 0;
        return CountBracketBalance(part.c_str() + a, part.c_str() + part.size(), bracket, part.c_str());
    }
    // The opening bracket still open at to: one pass from the start with
    // a stack of the open ones (a closing one with none open closes
    // nothing).
    int Enclosing(int to, char open, char close, bool skip) const
    {
        std::vector<int> opened;
        LexScan(T(), T() + std::min(to, N()), T() + N(), LexState{}, [&](const char* p, LexClass c) {
            if (IsLexLiteral(c) || (skip && IsLexComment(c)))
                return;
            if (*p == open)
                opened.push_back(static_cast<int>(p - T()));
            else if (*p == close && !opened.empty())
                opened.pop_back();
        });
        return opened.empty() ? -1 : opened.back();
    }
    int LastOpen(int at, int lower) const
    {
        const std::string part = text.substr(0, static_cast<size_t>(std::min(at + 2, N())));
        return FindLastCommentOpen(std::min(at, static_cast<int>(part.size()) - 1), lower, part.c_str());
    }
    int LastClose(int at, int lower) const
    {
        const std::string part = text.substr(0, static_cast<size_t>(std::min(at + 1, N())));
        return FindLastCommentClose(std::min(at, static_cast<int>(part.size())), lower, part.c_str());
    }
};

std::string Compare(uint32_t seed)
{
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Most texts are small; some pass the pieces (4 KB and more) and the
    // kept states of the model several times.
    const bool large = pick(0, 3) == 0;
    const int size = large ? pick(70000, 300000) : pick(1, 3000);
    const std::string source = RandomText(rng, size, large && pick(0, 1));
    CColorEditCore core;
    if (core.SetText(source.c_str()) != 1)
        return "seed " + std::to_string(seed) + ": the text was not taken";
    if (pick(0, 1))
        core.SetWordWrap(pick(8, 60), pick(0, 1) == 1);
    const Whole whole(core);
    const int n = whole.N();
    CTextLex kept;
    auto offset = [&](int plain) { return plain < 0 ? -1 : core.OffsetOfPlain(plain); };
    auto fail = [&](const std::string& what, int at, int got, int want) {
        return "seed " + std::to_string(seed) + " (" + std::to_string(n) + " bytes): " + what + " at plain " +
               std::to_string(at) + ": got " + std::to_string(got) + ", want " + std::to_string(want);
    };
    // Bracket places mostly, any place now and then.
    std::vector<int> brackets;
    for (int i = 0; i < n; ++i)
        if (std::string("()[]{}").find(whole.text[static_cast<size_t>(i)]) != std::string::npos)
            brackets.push_back(i);
    const int questions = n > 10000 ? 40 : 60;
    for (int q = 0; q < questions; ++q) {
        const int at = !brackets.empty() && pick(0, 3) ? brackets[static_cast<size_t>(pick(0, static_cast<int>(brackets.size()) - 1))]
                                                       : pick(0, n);
        const bool skip = pick(0, 1) == 1;
        CTextLex* lex = pick(0, 2) ? &kept : nullptr;
        int got = TextBracketPartner(core, offset(std::min(at, n)), skip, lex);
        int want = offset(whole.Partner(at, skip));
        if (at < n && got != want)
            return fail(std::string("partner") + (skip ? " skipping comments" : ""), at, got, want);
        if (at < n) {
            got = PlainClosingBracket(core, at, skip, lex);
            want = whole.Closing(at, skip);
            if (got != want)
                return fail("closing bracket", at, got, want);
            got = PlainOpeningBracket(core, at, skip, lex);
            want = whole.Opening(at, skip);
            if (got != want)
                return fail("opening bracket", at, got, want);
        }
        const int to = pick(0, 4) == 0 ? -1 : std::min(n, at + pick(0, 500));
        const char bracket = "([{)"[pick(0, 3)];
        got = TextBracketBalance(core, offset(at), to < 0 ? -1 : offset(to), bracket);
        want = whole.Balance(at, to < 0 ? n : to, bracket);
        if (got != want)
            return fail(std::string("balance of ") + bracket, at, got, want);
        const int lower = pick(0, 2) ? 0 : pick(0, at);
        got = TextFindLastCommentOpen(core, offset(at), offset(lower));
        want = offset(whole.LastOpen(at, lower));
        if (got != want)
            return fail("last comment open", at, got, want);
        got = TextFindLastCommentClose(core, offset(at), offset(lower));
        want = offset(whole.LastClose(at, lower));
        if (got != want)
            return fail("last comment close", at, got, want);
        const int pair = pick(0, 2);
        const char open = "([{"[pair], close = ")]}"[pair];
        got = TextEnclosingBracket(core, offset(std::min(at, n)), open, skip, lex);
        want = offset(whole.Enclosing(at, open, close, skip));
        if (got != want)
            return fail(std::string("bracket enclosing with ") + open, at, got, want);
        static const char* const kTargets[] = {"endif", "else", "if"};
        const char* target = kTargets[pick(0, 2)];
        const int direction = pick(0, 1) ? 1 : -1;
        got = TextFindMatchingDirective(core, offset(at), target, direction);
        want = offset(FindMatchingDirective(at, whole.T(), n, target, direction));
        if (got != want)
            return fail(std::string("directive ") + target + (direction > 0 ? " forwards" : " backwards"), at, got,
                        want);
    }
    return {};
}

TEST(ReadOutwards, AnswersAreThoseOfTheWholeTextPass)
{
    // Fixed seeds; SUITE_SEED adds one (a number, or "random").
    for (uint32_t seed : seeds_to_run(1, 80)) {
        const std::string error = Compare(seed);
        ASSERT_TRUE(error.empty()) << error;
    }
}

TEST(ReadOutwards, GotoBraceFindsThePartnerAcrossTheKeptClasses)
{
    // A brace pair far into a text, a comment opened before the text's
    // kept checkpoint and closed after it, a brace in that comment.
    std::string text = "int f()\r{\r";
    while (text.size() < 200000)
        text += "    x = a[1] + (b);  // ( [\r";
    text += "(/* { not code\r";
    while (text.size() < 270000)
        text += " still a comment } ( ) ) \r";
    text += "*/ {\r  g(\"}\");\r}\r}\r)\r";
    CColorEditCore core;
    ASSERT_EQ(core.SetText(text.c_str()), 1);
    const Whole whole(core);
    const int open = static_cast<int>(whole.text.rfind("*/ {") + 3);
    CTextLex kept;
    for (bool skip : {false, true}) {
        BraceGotoState state;
        state.bracket.direction = 1;
        state.bracket.offset = core.OffsetOfPlain(open + 1);
        const int got = GoToMatchingBrace(core, state, 1, skip, &kept);
        EXPECT_EQ(got, core.OffsetOfPlain(whole.Closing(open, skip)));
        EXPECT_EQ(whole.text[static_cast<size_t>(core.PlainOffset(got))], '}');
        state.bracket.direction = -1;
        state.bracket.offset = got;
        EXPECT_EQ(GoToMatchingBrace(core, state, -1, skip, &kept), core.OffsetOfPlain(whole.Opening(core.PlainOffset(got), skip)));
        // Back over the comment that spans a step of the kept classes.
        const int close = whole.N() - 2;
        ASSERT_EQ(whole.text[static_cast<size_t>(close)], ')');
        state.bracket.offset = core.OffsetOfPlain(close);
        const int want = whole.Opening(close, skip);
        if (skip) {
            EXPECT_EQ(whole.text.substr(static_cast<size_t>(want), 3), "(/*");
        }
        EXPECT_EQ(GoToMatchingBrace(core, state, -1, skip, &kept), core.OffsetOfPlain(want));
    }
}

} // namespace
