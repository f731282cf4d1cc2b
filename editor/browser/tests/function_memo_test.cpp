// The memo of a document's last C parse: after any change the branch it
// gives is the branch a parse of the whole new text gives (random C texts
// with random edits, fixed seeds), and a change inside a body, as a key
// typed there makes, takes the last branch rather than a parse.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/browser/function_memo.h"
#include "testing/kit/test_kit.h"

namespace {

void Dump(const std::vector<FunctionBranchItem>& items, int level, std::string& out)
{
    for (const FunctionBranchItem& item : items) {
        const CSymbolInfo& r = *item.record;
        out += std::string(static_cast<size_t>(level) * 2, ' ') + item.label + "|" + item.key + "|" +
               std::to_string(item.image) + "|" + r.text + "|" + std::to_string(r.firstLine) + "-" +
               std::to_string(r.lastLine) + "|" + std::to_string(r.kind) + "|" + r.className.value_or("-") + "|" +
               r.name.value_or("-") + "|" + r.file.value_or("-") + "|" + std::to_string(r.document.Value()) + "|" +
               (item.sortedChildren ? "s" : "") + "\n";
        Dump(item.children, level + 1, out);
    }
}

std::string Dump(const FunctionBranch& branch)
{
    std::string out;
    Dump(branch.items, 0, out);
    return out;
}

std::string FullParse(const std::string& text)
{
    return Dump(BuildFunctionBranch(FunctionListMode::kC, text.c_str(), text.size(), DocumentId(7), "a.c"));
}

// Pieces of C as files hold them, and the traps of the parse: braces in
// comments, literals and macros, conditionals, classes, line joins.
const char* const kPieces[] = {
    "int f%(int a)\r{\r    x = a + 1;\r    if (a) {\r        y();\r    }\r    return a;\r}\r",
    "static void g%(void) {\r    z(1, 2);\r}\r",
    "class C% {\rpublic:\r    void m%() { q(); }\r    int n;\r    void p%()\r    {\r        r();\r    }\r};\r",
    "int d%(void)\r{\r    a();\r#ifdef A\r    if (a) {\r#else\r    if (b) {\r#endif\r        c();\r    }\r}\r",
    "void C%::h%(int b)\r{\r    b = b * 2;\r}\r",
    "/* a comment { */\r",
    "// a line comment { \\\r    joined\r",
    "#if defined(X)\r",
    "#else\r",
    "#endif\r",
    "#define M%(a) { a; }\r",
    "const char* s% = \"{ \\\" }\";\r",
    "struct S% { int a; };\r",
    "namespace N% {\r",
    "}\r",
    "static int t%[] = { 1, 2, 3 };\r",
    "int k% = '{';\r",
    "extern \"C\" {\r",
    "int w%(int a,\r      int b)\r{\r    return a < b;\r}\r",
};

// Edits: quiet text (as keys in a body type it) more often than the rest.
const char* const kQuiet[] = {"x",     "\r",     "    a = b;\r", " ",    "(q)", "\r\r", "k1 + 2",
                              "<=",    "\"a;b\"", "*p",           "// n", "'x'", " / 2", "s = \"\\n\";\r"};
const char* const kLoud[] = {"{", "}", "/*", "*/", "\"", "'", "#if Y\r", "#endif\r", "class", "\\", "%:", "?\?/",
                             "//", "\n", "int e(void) { }\r", "R\"(", ")\"", "/", "*", "\\\r", "#else\r", " class"};

std::string MakeText(std::mt19937& rng)
{
    std::string text;
    const int pieces = 4 + static_cast<int>(rng() % 30);
    for (int i = 0; i < pieces; ++i) {
        std::string piece = kPieces[rng() % (sizeof kPieces / sizeof *kPieces)];
        for (size_t at; (at = piece.find('%')) != std::string::npos;)
            piece.replace(at, 1, std::to_string(rng() % 6));
        text += piece;
    }
    return text;
}

void Edit(std::mt19937& rng, std::string& text)
{
    size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
    const unsigned kind = rng() % 10;
    // Keys are mostly typed in bodies: often at the start of a body's line.
    const size_t body = text.find("{\r", at);
    if (kind % 2 == 0 && body != std::string::npos)
        at = body + 2;
    if (kind < 7)
        text.insert(at, kQuiet[rng() % (sizeof kQuiet / sizeof *kQuiet)]);
    else if (kind < 9)
        text.erase(at, 1 + rng() % 8);
    else if (rng() % 4 == 0 && text.find("\r#", at) != std::string::npos)
        text.insert(text.find("\r#", at), " \\"); // joins a directive to the line above
    else
        text.insert(at, kLoud[rng() % (sizeof kLoud / sizeof *kLoud)]);
}

class MemoAgainstFullParse : public ::testing::TestWithParam<uint32_t> {};

TEST_P(MemoAgainstFullParse, EveryBranchIsTheWholeTextsBranch)
{
    std::mt19937 rng(GetParam());
    for (int round = 0; round < 40; ++round) {
        std::string text = MakeText(rng);
        CFunctionListMemo memo;
        for (int step = 0; step < 30; ++step) {
            std::string copy = text;
            const std::string got = Dump(memo.Update(copy, DocumentId(7), "a.c"));
            ASSERT_EQ(got, FullParse(text)) << "seed " << GetParam() << " round " << round << " step " << step
                                            << (memo.Reused() ? " (reused)" : "") << "\ntext:\n"
                                            << text;
            const int edits = rng() % 4 == 0 ? 2 : 1;
            for (int e = 0; e < edits; ++e)
                Edit(rng, text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MemoAgainstFullParse, ::testing::ValuesIn(seeds_to_run(1, 24)));

const std::string kText = "int f(int a,\r"
                          "      int b)\r"
                          "{\r"
                          "    x = a + 1;\r"
                          "    y();\r"
                          "}\r"
                          "/* after */\r"
                          "class C {\r"
                          "    void m() { q(); }\r"
                          "};\r"
                          "void g(void)\r"
                          "{\r"
                          "    z();\r"
                          "}\r";

TEST(FunctionListMemo, TakesTheLastBranchOnlyForAQuietChangeInsideABody)
{
    struct Case {
        const char* name;
        const char* find; // the change is made before this text
        size_t removed;
        const char* inserted;
        bool reused;
    } cases[] = {
        {"a letter in a body", "+ 1;", 0, "b ", true},
        {"a new line in a body", "    y();", 0, "\r", true},
        {"a line joined in a body", "\r    y();", 1, "", true},
        {"a word removed in a body", "y();", 3, "", true},
        {"a new line in the last body", "    z();", 0, "    w();\r", true},
        {"the text as it was", "", 0, "", true},
        {"a parameter renamed", "int b)", 5, "long c", false},
        {"a function renamed", "g(void)", 1, "h", false},
        {"a brace in a body", "y();", 0, "{", false},
        {"a string in a body", "y();", 0, "s = \"/ * \\\"\"; // c\r    ", true},
        {"a quote in a body", "y();", 0, "\"", true},
        {"a comment opened in a body", "y();", 0, "/*", false},
        {"a directive in a body", "    y();", 0, "#if A\r", false},
        {"the word class in a body", "y();", 0, "class", false},
        {"a backslash in a body", "y();", 0, "\\", true},
        {"a backslash ending a line in a body", "\r    y();", 0, "\\", false},
        {"a comment closed in a body", "y();", 0, "*/", false},
        {"the body's end removed", "}\r/*", 1, "", false},
        {"between two functions", "/* after", 0, "int v;\r", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFunctionListMemo memo;
        std::string first = kText;
        memo.Update(first, DocumentId(3), "b.c");
        std::string text = kText;
        const size_t at = text.find(c.find);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.removed, c.inserted);
        std::string copy = text;
        const std::string got = Dump(memo.Update(copy, DocumentId(3), "b.c"));
        EXPECT_EQ(memo.Reused(), c.reused);
        EXPECT_EQ(got, Dump(BuildFunctionBranch(FunctionListMode::kC, text.c_str(), text.size(), DocumentId(3), "b.c")));
    }
}

TEST(FunctionListMemo, AnotherDocumentOrPathOrAnLfTextIsParsed)
{
    CFunctionListMemo memo;
    std::string text = kText;
    memo.Update(text, DocumentId(3), "b.c");
    text = kText;
    memo.Update(text, DocumentId(4), "b.c");
    EXPECT_FALSE(memo.Reused());
    text = kText;
    memo.Update(text, DocumentId(4), "c.c");
    EXPECT_FALSE(memo.Reused());
    std::string lf = kText;
    for (char& ch : lf)
        if (ch == '\r')
            ch = '\n';
    text = lf;
    memo.Update(text, DocumentId(4), "c.c");
    text = lf;
    memo.Update(text, DocumentId(4), "c.c");
    EXPECT_FALSE(memo.Reused());
}

} // namespace
