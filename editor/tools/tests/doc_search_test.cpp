#include "editor/tools/doc_search.h"

#include "editor/editctl/edit_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Lines : CNeutralFindInFilesOutput {
    std::vector<std::string> lines;
    void AppendLine(const std::string& line, bool) override { lines.push_back(line); }
};

SearchRequest Request(const char* text, uint32_t flags = 0)
{
    SearchRequest r;
    r.scope = kScopeOpenDocuments;
    r.flags = kSearchForward | kSearchStandard | flags;
    r.text = text;
    return r;
}

} // namespace

TEST(DocumentSearch, EveryHitOfEveryViewWithLineAndColumn)
{
    CColorEditCore first, second;
    ASSERT_EQ(first.SetText("int a; int b;\r/* int */\rx"), 1);
    ASSERT_EQ(second.SetText("nothing"), 1);
    first.SetSel(2, 4, false, false);
    Lines out;
    const std::vector<SearchView> views = {{&first, "C:\\src\\a.c"}, {&second, ""}, {&first, "C:\\src\\a.c"}};
    EXPECT_EQ(SearchOpenDocuments(views, Request("int"), false, out), 6);
    const std::vector<std::string> once = {
        "C:\\src\\a.c(1,1):int a; int b;", // twice on one line: two columns
        "C:\\src\\a.c(1,8):int a; int b;",
        "C:\\src\\a.c(2,4):/* int */",
    };
    std::vector<std::string> expected = {"Search for \"int\"..."};
    expected.insert(expected.end(), once.begin(), once.end());
    expected.insert(expected.end(), once.begin(), once.end()); // a second view of the same document
    expected.push_back("Found 6 matches.");
    EXPECT_EQ(out.lines, expected);
    int s = 0, e = 0;
    first.GetSel(s, e);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 4);

    Lines noComments;
    EXPECT_EQ(SearchOpenDocuments({{&first, "a.c"}}, Request("int"), true, noComments), 2);
    EXPECT_EQ(noComments.lines.back(), "Found 2 matches.");

    // A listing of every hit has no direction: the dialog's backward or
    // both ways list the same hits, wherever the caret stands.
    for (uint32_t direction : {kSearchBackward, kSearchBothWays}) {
        Lines listed;
        SearchRequest r = Request("int");
        r.flags = (r.flags & ~kSearchDirectionMask) | direction;
        first.SetSel(20, 20, false, false);
        EXPECT_EQ(SearchOpenDocuments({{&first, "C:\\src\\a.c"}}, r, false, listed), 3) << direction;
        EXPECT_EQ(std::vector<std::string>(listed.lines.begin() + 1, listed.lines.end() - 1), once) << direction;
    }
}

TEST(DocumentSearch, UntitledDocumentsAndNoHits)
{
    CColorEditCore editor;
    ASSERT_EQ(editor.SetText("Value value"), 1);
    Lines out;
    EXPECT_EQ(SearchCurrentDocument({&editor, ""}, Request("value", kSearchMatchCase | kSearchWholeWords), false, out), 1);
    EXPECT_EQ(out.lines, (std::vector<std::string>{"Search for \"value\"...", "(1,7):Value value", "Found 1 matches."}));

    Lines none;
    EXPECT_EQ(SearchCurrentDocument({&editor, ""}, Request("zzz"), false, none), 0);
    EXPECT_EQ(none.lines.back(), "Not any matches found!");

    Lines noDocument;
    EXPECT_EQ(SearchCurrentDocument({nullptr, ""}, Request("x"), false, noDocument), 0);
    EXPECT_EQ(noDocument.lines, (std::vector<std::string>{"Search for \"x\"..."}));
}

// A hit in a word-wrapped text behind a tab: the line and column are those
// of the file (a tab one column, soft breaks none), and the result shows the
// whole line of the file, as find in files does for a file on disk.
TEST(DocumentSearch, WrappedTextGivesFileLinesAndColumns)
{
    CColorEditCore editor;
    ASSERT_EQ(editor.SetTabWidth(4), 1);
    ASSERT_EQ(editor.SetText("first line of words\r\tcall alpha beta target gamma\rlast"), 1);
    editor.SetWordWrap(12, true);
    ASSERT_GT(editor.RowCount(), 5);
    Lines out;
    EXPECT_EQ(SearchCurrentDocument({&editor, "w.c"}, Request("target"), false, out), 1);
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[1], "w.c(2,18):\tcall alpha beta target gamma");
}

// The open document gives the hits the same file on disk gives: hits that
// cross a soft break or a tab's fill, comments cut by a row break, lines and
// columns of the file. The expected lines come from a plain search of the
// file's characters.
struct LaidOutDocCase {
    const char* name;
    const char* text;
    int tabWidth;
    int wrap;
    bool onWords;
    const char* pattern;
    bool suppressComments;
    int hits;
};

const LaidOutDocCase kLaidOutDocCases[] = {
    {"across_word_breaks", "one two three four five six\rtwo three", 4, 10, true, "two three", false, 2},
    {"across_bare_breaks", "abcdefghij\rxxdefgxx", 4, 5, false, "defg", false, 2},
    {"tab_with_fill", "a\tb\rxa\tb", 4, 0, false, "a\tb", false, 2},
    {"cut_comment_mark", "x = 1; /* count */\rcount = 2;", 4, 8, false, "count", true, 1},
    {"cut_comment_end", "/* note */ count = 1;\rcount", 4, 9, false, "count", true, 2},
};

class LaidOutDocTable : public ::testing::TestWithParam<LaidOutDocCase> {};

TEST_P(LaidOutDocTable, SameHitsAsTheFile)
{
    const LaidOutDocCase& c = GetParam();
    CColorEditCore editor;
    editor.m_bExpandTabs = 0;
    ASSERT_EQ(editor.SetTabWidth(c.tabWidth), 1);
    ASSERT_EQ(editor.SetText(c.text), 1);
    editor.SetWordWrap(c.wrap, c.onWords);
    ASSERT_GT(editor.GetTextLength(), static_cast<int>(std::string(c.text).size())) << "the case must hold layout";
    // The model: the file's characters searched as a string.
    const std::string file = c.text;
    std::string pattern = c.pattern;
    for (size_t t = pattern.find("\\t"); t != std::string::npos; t = pattern.find("\\t"))
        pattern.replace(t, 2, "\t");
    std::vector<std::string> expected = {std::string("Search for \"") + c.pattern + "\"..."};
    int count = 0;
    for (size_t p = file.find(pattern); p != std::string::npos; p = file.find(pattern, p + pattern.size())) {
        const size_t lineStart = file.rfind('\r', p) == std::string::npos ? 0 : file.rfind('\r', p) + 1;
        const size_t lineEnd = std::min(file.find('\r', p), file.size());
        const int line = 1 + static_cast<int>(std::count(file.begin(), file.begin() + static_cast<long>(p), '\r'));
        const size_t comment = file.rfind("/*", p);
        if (c.suppressComments && comment != std::string::npos && file.find("*/", comment) > p)
            continue;
        expected.push_back("f.c(" + std::to_string(line) + "," + std::to_string(p - lineStart + 1) +
                           "):" + file.substr(lineStart, lineEnd - lineStart));
        ++count;
    }
    ASSERT_EQ(count, c.hits) << "the model";
    expected.push_back("Found " + std::to_string(count) + " matches.");
    Lines out;
    EXPECT_EQ(SearchCurrentDocument({&editor, "f.c"}, Request(c.pattern), c.suppressComments, out), c.hits);
    EXPECT_EQ(out.lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaidOutDocTable, ::testing::ValuesIn(kLaidOutDocCases),
                         [](const ::testing::TestParamInfo<LaidOutDocCase>& i) { return std::string(i.param.name); });

// Hits in comments left out: the same hits as the comment test of each hit
// found them, from one pass over the text.
TEST(DocumentSearch, HitsInCommentsLeftOutByOnePass)
{
    const struct {
        const char* text;
        std::vector<int> columns; // of the listed hits, all on line 1 or below
        int hits;
    } cases[] = {
        {"int a; // int", {1}, 1},
        {"/* int */ int /* int", {11}, 1},
        {"s = \"/*\"; int x; // \" int", {11}, 1},
        {"c = '/'; int /**/ int", {10, 19}, 2},
        {"/* a\rint */ int\r// int\rint", {8, 1}, 2},
        {"int\\\r// int", {1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CColorEditCore editor;
        ASSERT_EQ(editor.SetText(c.text), 1);
        Lines out;
        EXPECT_EQ(SearchOpenDocuments({{&editor, ""}}, Request("int", kSearchMatchCase), true, out), c.hits);
        ASSERT_EQ(out.lines.size(), c.columns.size() + 2);
        for (size_t i = 0; i < c.columns.size(); ++i) {
            const std::string& line = out.lines[i + 1];
            const size_t comma = line.find(',');
            EXPECT_EQ(std::stoi(line.substr(comma + 1)), c.columns[i]) << line;
        }
    }
}

// Escape is looked at before each hit: a search cancelled after two hits
// lists two and ends with the cancel line, no summary.
TEST(DocumentSearch, CancelIsAskedBeforeEachHit)
{
    struct Cancelling : Lines {
        size_t allowed = 0;
        int asked = 0;
        bool CancelRequested() override
        {
            ++asked;
            return lines.size() > allowed;
        }
    };
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "int x; // int\r";
    CColorEditCore editor;
    ASSERT_EQ(editor.SetText(text.c_str()), 1);
    for (const bool comments : {false, true}) {
        Cancelling out;
        out.allowed = 2; // the header and two hits written: the next ask cancels
        EXPECT_EQ(SearchOpenDocuments({{&editor, "a.c"}, {&editor, "a.c"}}, Request("int"), comments, out), 2);
        ASSERT_EQ(out.lines.size(), 4u);
        EXPECT_EQ(out.lines.back(), "Canceled by the operator");
        EXPECT_EQ(out.asked, comments ? 4 : 3); // a hit in a comment is asked for too
    }
}
