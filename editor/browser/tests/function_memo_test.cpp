// The memo of a document's last C parse: after any change the branch it
// gives is the branch a parse of the whole new text gives (random C texts
// with random edits, fixed seeds), and a change inside a body, as a key
// typed there makes, takes the last branch rather than a parse.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include <random>
#include <string>
#include <vector>

#include "editor/browser/function_memo.h"
#include "editor/browser/function_tree_sync.h"
#include "editor/browser/text_change_span.h"
#include "editor/editctl/text_document.h"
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
    // One name twice on a line: the parser files the first only.
    "void twice(void) { a(); } void twice(void) { b(); }\r",
    "int once(void) { return 1; } void twice(void) { }\r",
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

// One edit as the document tells it: [at, at + removed) became inserted
// bytes.
struct TextEdit {
    size_t at = 0, removed = 0, inserted = 0;
};

TextEdit Edit(std::mt19937& rng, std::string& text)
{
    size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
    const unsigned kind = rng() % 10;
    // Keys are mostly typed in bodies: often at the start of a body's line.
    const size_t body = text.find("{\r", at);
    if (kind % 2 == 0 && body != std::string::npos)
        at = body + 2;
    std::string put;
    size_t removed = 0;
    if (kind < 7) {
        put = kQuiet[rng() % (sizeof kQuiet / sizeof *kQuiet)];
    } else if (kind < 9) {
        removed = std::min<size_t>(1 + rng() % 8, text.size() - at);
    } else if (rng() % 4 == 0 && text.find("\r#", at) != std::string::npos) {
        at = text.find("\r#", at);
        put = " \\"; // joins a directive to the line above
    } else {
        put = kLoud[rng() % (sizeof kLoud / sizeof *kLoud)];
    }
    text.replace(at, removed, put);
    return {at, removed, put.size()};
}

class MemoAgainstFullParse : public ::testing::TestWithParam<uint32_t> {};

TEST_P(MemoAgainstFullParse, EveryBranchIsTheWholeTextsBranch)
{
    std::mt19937 rng(GetParam());
    int walkedAround = 0; // updates that walked only around the change
    for (int round = 0; round < 40; ++round) {
        std::string text = MakeText(rng);
        // Small windows behind the change, so that walks end in them and
        // read on.
        CFunctionListMemo memo(1 + rng() % 64);
        for (int step = 0; step < 30; ++step) {
            std::string copy = text;
            const std::string got = Dump(memo.Update(copy, DocumentId(7), "a.c"));
            ASSERT_EQ(got, FullParse(text)) << "seed " << GetParam() << " round " << round << " step " << step
                                            << (memo.Reused() ? " (reused)" : "") << "\ntext:\n"
                                            << text;
            walkedAround += step > 0 && memo.Reused() && memo.Walked() < text.size() ? 1 : 0;
            const int edits = rng() % 4 == 0 ? 2 : 1;
            for (int e = 0; e < edits; ++e)
                Edit(rng, text);
        }
    }
    EXPECT_GT(walkedAround, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MemoAgainstFullParse, ::testing::ValuesIn(seeds_to_run(1, 24)));

// The span a document's change events gather between two copies of its
// text (the part the bar asks at each copy) holds every byte where the
// copies differ, alone or joined over a copy never parsed (a request that
// gave way to a newer one), and the memo given it makes the whole text's
// branch. A text replaced whole (loaded, an undo told as one) tells no
// span: the copies are compared then.
class ToldChangeAgainstCopies : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ToldChangeAgainstCopies, SpanCoversTheDifferenceAndTheMemoAgrees)
{
    std::mt19937 rng(GetParam());
    CTextDocument document;
    CTextChangeWatch& watch = document.Part<CTextChangeWatch>();
    int told = 0;
    for (int round = 0; round < 20; ++round) {
        std::string text = MakeText(rng);
        document.TextReplaced();
        CFunctionListMemo memo(1 + rng() % 64);
        std::string parsed; // the text the memo saw last
        std::optional<TextChangeSpan> pending;
        bool skipped = false;
        std::vector<TextEdit> edits;
        for (int step = 0; step < 25; ++step) {
            std::optional<TextChangeSpan> span = watch.Take(text.size());
            if (step == 0) {
                ASSERT_FALSE(span) << "a replaced text tells no span";
            }
            if (skipped)
                span = ChainChanges(pending, span);
            if (step > 0 && rng() % 4 == 0) {
                pending = span;
                skipped = true;
            } else {
                if (span) {
                    ++told;
                    // The common start and end of the two copies (each
                    // on its own: the span's may overlap where the change
                    // repeats the bytes around it).
                    const size_t shorter = std::min(parsed.size(), text.size());
                    size_t start = 0, tail = 0;
                    while (start < shorter && parsed[start] == text[start])
                        ++start;
                    while (tail < shorter && parsed[parsed.size() - 1 - tail] == text[text.size() - 1 - tail])
                        ++tail;
                    ASSERT_EQ(span->wasLength, parsed.size());
                    ASSERT_EQ(span->nowLength, text.size());
                    ASSERT_TRUE(span->Fits());
                    ASSERT_LE(span->start, start) << "seed " << GetParam() << " round " << round << " step " << step;
                    ASSERT_LE(span->tail, tail) << "seed " << GetParam() << " round " << round << " step " << step;
                    if (!skipped && edits.size() == 1) {
                        EXPECT_EQ(span->start, edits[0].at);
                        EXPECT_EQ(span->tail, parsed.size() - edits[0].at - edits[0].removed);
                    }
                }
                std::string copy = text;
                ASSERT_EQ(Dump(memo.Update(copy, DocumentId(7), "a.c", false, span)), FullParse(text))
                    << "seed " << GetParam() << " round " << round << " step " << step;
                parsed = text;
                skipped = false;
            }
            edits.clear();
            const int count = 1 + static_cast<int>(rng() % 3);
            for (int e = 0; e < count; ++e) {
                edits.push_back(Edit(rng, text));
                document.TextChanged(PlainPos(static_cast<int>(edits.back().at)),
                                     static_cast<int>(edits.back().removed), static_cast<int>(edits.back().inserted), 0);
            }
            if (rng() % 16 == 0) {
                document.TextReplaced(); // an undo told as one replacement
                edits.clear();
            }
        }
    }
    EXPECT_GT(told, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ToldChangeAgainstCopies, ::testing::ValuesIn(seeds_to_run(1, 16)));

// A tree in memory: items with their records, children in order.
struct Node {
    std::string label;
    int image = 0;
    std::unique_ptr<CSymbolInfo> record;
    std::vector<std::unique_ptr<Node>> children;
};

class MemoryTree : public IFunctionTreeEdit {
public:
    Node root;
    size_t changes = 0; // items inserted, deleted or given a new record

    ShownFunctionItem InsertItem(void* parent, void* after, bool last, FunctionBranchItem& item) override
    {
        auto& siblings = static_cast<Node*>(parent)->children;
        auto node = std::make_unique<Node>();
        node->label = item.label;
        node->image = item.image;
        node->record = std::move(item.record);
        ShownFunctionItem shown;
        shown.handle = shown.data = node.get();
        auto at = last ? siblings.end() : siblings.begin();
        if (!last && after)
            at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& n) { return n.get() == after; }) + 1;
        siblings.insert(at, std::move(node));
        ++changes;
        return shown;
    }
    void DeleteItem(void* handle) override
    {
        Remove(root, static_cast<Node*>(handle));
        ++changes;
    }
    void UpdateItem(const ShownFunctionItem& shown, FunctionBranchItem& item) override
    {
        Node* node = static_cast<Node*>(shown.handle);
        node->label = item.label;
        node->image = item.image;
        node->record = std::move(item.record);
        ++changes;
    }
    void MoveLines(const ShownFunctionItem& shown, int from, int by) override
    {
        CSymbolInfo& r = *static_cast<Node*>(shown.handle)->record;
        if (r.firstLine >= from) {
            r.firstLine += by;
            r.lastLine += by;
        }
    }
    std::string Dump() const
    {
        std::string out;
        Dump(root, 0, out);
        return out;
    }

private:
    static bool Remove(Node& in, Node* gone)
    {
        for (auto it = in.children.begin(); it != in.children.end(); ++it) {
            if (it->get() == gone) {
                in.children.erase(it);
                return true;
            }
            if (Remove(**it, gone))
                return true;
        }
        return false;
    }
    static void Dump(const Node& n, int level, std::string& out)
    {
        for (const auto& c : n.children) {
            const CSymbolInfo& r = *c->record;
            out += std::string(static_cast<size_t>(level) * 2, ' ') + c->label + "|" + std::to_string(c->image) + "|" +
                   r.text + "|" + std::to_string(r.firstLine) + "-" + std::to_string(r.lastLine) + "|" +
                   r.className.value_or("-") + "|" + r.name.value_or("-") + "\n";
            Dump(*c, level + 1, out);
        }
    }
};

// Puts a branch in place under the tree's root.
std::vector<ShownFunctionItem> Sync(MemoryTree& tree, std::vector<ShownFunctionItem> shown, FunctionBranch branch)
{
    CFunctionBranchSync sync(&tree.root, std::move(shown), std::move(branch), true);
    sync.Run(tree, [] { return true; });
    return sync.TakeShown();
}

class PartialAgainstFullParse : public ::testing::TestWithParam<uint32_t> {};

TEST_P(PartialAgainstFullParse, TheTreeIsTheWholeTextsBranch)
{
    // The tree takes what changed since the branch it shows; it must then
    // show the branch of the whole new text, and a change that touches one
    // function changes few of its items.
    std::mt19937 rng(GetParam());
    int partials = 0;
    for (int round = 0; round < 30; ++round) {
        std::string text = MakeText(rng) + MakeText(rng);
        CFunctionListMemo memo(1 + rng() % 64);
        MemoryTree tree;
        std::vector<ShownFunctionItem> shown;
        for (int step = 0; step < 20; ++step) {
            std::string copy = text;
            tree.changes = 0;
            FunctionBranch branch = memo.Update(copy, DocumentId(7), "a.c", step > 0);
            partials += branch.partial ? 1 : 0;
            const bool partial = branch.partial;
            // The items of the told groups, shown and to show.
            size_t told = CountFunctionItems(branch);
            for (const ShownFunctionItem& item : shown)
                if (std::binary_search(branch.groups.begin(), branch.groups.end(), FunctionGroup(item.image, item.key)))
                    told += 1 + item.children.size();
            shown = Sync(tree, std::move(shown), std::move(branch));
            MemoryTree whole;
            Sync(whole, {}, BuildFunctionBranch(FunctionListMode::kC, text.c_str(), text.size(), DocumentId(7), "a.c"));
            ASSERT_EQ(tree.Dump(), whole.Dump()) << "seed " << GetParam() << " round " << round << " step " << step
                                                 << (partial ? " (partial)" : "") << "\ntext:\n"
                                                 << text;
            // Only the items of the groups told were changed.
            if (partial) {
                EXPECT_LE(tree.changes, told);
            }
            Edit(rng, text);
        }
    }
    EXPECT_GT(partials, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PartialAgainstFullParse, ::testing::ValuesIn(seeds_to_run(1, 16)));

// After its first parse a document's text reaches the memo only as what
// changed: the spans the change events told with the bytes each holds now,
// one or several (copies never parsed) at a time, made to the kept text.
// The tree then shows the branch of the whole new text; a text replaced
// whole comes whole again.
class PatchedAgainstFullParse : public ::testing::TestWithParam<uint32_t> {};

TEST_P(PatchedAgainstFullParse, TheTreeIsTheWholeTextsBranch)
{
    std::mt19937 rng(GetParam());
    CTextDocument document;
    CTextChangeWatch& watch = document.Part<CTextChangeWatch>();
    int patched = 0, joined = 0;
    for (int round = 0; round < 20; ++round) {
        std::string text = MakeText(rng);
        document.TextReplaced();
        CFunctionListMemo memo(1 + rng() % 64);
        MemoryTree tree;
        std::vector<ShownFunctionItem> shown;
        std::vector<TextPatch> pending; // told, not handed over yet
        for (int step = 0; step < 25; ++step) {
            const std::optional<TextChangeSpan> span = watch.Take(text.size());
            std::optional<FunctionBranch> branch;
            if (!span) {
                std::string copy = text;
                branch = memo.Update(copy, DocumentId(7), "a.c", step > 0);
                pending.clear();
            } else {
                pending.push_back({*span, text.substr(span->start, span->nowLength - span->tail - span->start)});
                if (rng() % 4 == 0)
                    goto edit; // this copy is never parsed: its patch goes with the next
                joined += pending.size() > 1 ? 1 : 0;
                branch = memo.Update(pending, DocumentId(7), "a.c", true);
                ASSERT_TRUE(branch) << "seed " << GetParam() << " round " << round << " step " << step;
                pending.clear();
                ++patched;
            }
            {
                const bool partial = branch->partial;
                shown = Sync(tree, std::move(shown), std::move(*branch));
                MemoryTree whole;
                Sync(whole, {},
                     BuildFunctionBranch(FunctionListMode::kC, text.c_str(), text.size(), DocumentId(7), "a.c"));
                ASSERT_EQ(tree.Dump(), whole.Dump()) << "seed " << GetParam() << " round " << round << " step "
                                                     << step << (partial ? " (partial)" : "") << "\ntext:\n"
                                                     << text;
            }
        edit:
            const int count = 1 + static_cast<int>(rng() % 3);
            for (int e = 0; e < count; ++e) {
                const TextEdit made = Edit(rng, text);
                document.TextChanged(PlainPos(static_cast<int>(made.at)), static_cast<int>(made.removed),
                                     static_cast<int>(made.inserted), 0);
            }
            if (rng() % 16 == 0)
                document.TextReplaced(); // an undo told as one replacement
        }
    }
    EXPECT_GT(patched, 0);
    EXPECT_GT(joined, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PatchedAgainstFullParse, ::testing::ValuesIn(seeds_to_run(1, 16)));

// Patches that cannot be made: no text kept yet, a span of another length,
// bytes that do not fill the span. Nothing is parsed, and the memo keeps
// no text for the next patches.
TEST(FunctionListMemo, PatchesThatDoNotFitAskForTheWholeText)
{
    const std::string text = "int f(void)\r{\r}\r";
    auto patch = [&](size_t start, size_t tail, size_t was, size_t now, const std::string& bytes) {
        TextPatch p;
        p.span.start = start;
        p.span.tail = tail;
        p.span.wasLength = was;
        p.span.nowLength = now;
        p.bytes = bytes;
        return p;
    };
    const size_t n = text.size();
    CFunctionListMemo empty;
    EXPECT_FALSE(empty.Update({patch(0, n, n, n, "")}, DocumentId(7), "a.c"));
    struct Case {
        const char* what;
        TextPatch patch;
    } cases[] = {
        {"another length", patch(4, n - 5, n + 1, n + 1, "g")},
        {"bytes short of the span", patch(4, n - 5, n, n + 1, "g")},
        {"a span past the end", patch(n, 1, n, n, "")},
    };
    for (const Case& c : cases) {
        CFunctionListMemo memo;
        std::string copy = text;
        memo.Update(copy, DocumentId(7), "a.c");
        EXPECT_TRUE(memo.HasText());
        EXPECT_FALSE(memo.Update({c.patch}, DocumentId(7), "a.c")) << c.what;
        EXPECT_FALSE(memo.HasText()) << c.what;
        // One that fits the text as it was does not fit any more.
        EXPECT_FALSE(memo.Update({patch(4, n - 5, n, n, "g")}, DocumentId(7), "a.c")) << c.what;
    }
    // The same patch on the text it was made from: the name changed.
    CFunctionListMemo memo;
    std::string copy = text;
    memo.Update(copy, DocumentId(7), "a.c");
    std::optional<FunctionBranch> branch = memo.Update({patch(4, n - 5, n, n, "g")}, DocumentId(7), "a.c");
    ASSERT_TRUE(branch);
    EXPECT_EQ(Dump(*branch), FullParse("int g(void)\r{\r}\r"));
}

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

TEST(FunctionListMemo, AChangeIsWalkedOnlyUntilTheOldWalkIsMet)
{
    // kText behind many functions and before many more: a change walks
    // from the last body before it to the first body behind it where the
    // walk stands as it stood before, unless what it changes reaches on.
    std::string around;
    for (int i = 0; i < 4000; ++i)
        around += "int a" + std::to_string(i) + "(void)\r{\r    return " + std::to_string(i) + ";\r}\r";
    const std::string whole = around + kText + around;
    struct Case {
        const char* name;
        const char* find; // the change is made before this text
        size_t removed;
        const char* inserted;
        bool near; // the walk reads about the change's function only
    } cases[] = {
        {"a letter in a body", "+ 1;", 0, "b ", true},
        {"a new line in a body", "    y();", 0, "\r", true},
        {"a line joined in a body", "\r    y();", 1, "", true},
        {"a new line in the last body", "    z();", 0, "    w();\r", true},
        {"the text as it was", "", 0, "", true},
        {"a parameter renamed", "int b)", 5, "long c", true},
        {"a function renamed", "g(void)", 1, "h", true},
        {"a brace in a body", "y();", 0, "{", false},
        {"a block in a body", "y();", 0, "if (b) { c(); }", true},
        {"a string in a body", "y();", 0, "s = \"/ * \\\"\"; // c\r    ", true},
        {"a comment opened in a body", "y();", 0, "/*", false},
        {"a comment opened and closed", "y();", 0, "/* } */", true},
        {"a directive in a body", "    y();", 0, "#if A\r", false},
        {"a conditional in a body", "    y();", 0, "#if A\r    w();\r#endif\r", true},
        {"the word class in a body", "y();", 0, "class", true},
        {"a backslash ending a line in a body", "\r    y();", 0, "\\", true},
        {"the body's end removed", "}\r/*", 1, "", false},
        {"between two functions", "/* after", 0, "int v;\r", true},
        {"a function added", "/* after", 0, "int v(void) { return 1; }\r", true},
        {"a function removed", "int f(int a,", 54, "", true},
        {"a class renamed", "class C", 7, "class D", false}, // later braces may take its name
        {"a class typed before another", "/* after", 0, "class E {\r    void k() { }\r};\r", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFunctionListMemo memo;
        std::string first = whole;
        memo.Update(first, DocumentId(3), "b.c");
        std::string text = whole;
        const size_t at = text.find(c.find, around.size());
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.removed, c.inserted);
        std::string copy = text;
        const std::string got = Dump(memo.Update(copy, DocumentId(3), "b.c"));
        EXPECT_EQ(got, Dump(BuildFunctionBranch(FunctionListMode::kC, text.c_str(), text.size(), DocumentId(3), "b.c")));
        if (c.near) {
            EXPECT_TRUE(memo.Reused());
            // The window read behind the change, not the text's length.
            EXPECT_LT(memo.Walked(), 64 * 1024 + kText.size() + 200);
        }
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
