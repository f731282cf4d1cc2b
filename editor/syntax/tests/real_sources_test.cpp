// The helpers and the colouring over real C++ sources that no one here
// wrote: Debian's googletest sources. A small reference scanner written
// for this test (comments, string, character and raw string literals, line
// splices) gives a compiler's view of every byte; the helpers, the bracket
// finders and the colouring must agree with it.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/syntax/lexical.h"
#include "editor/syntax/syntax_colorizer.h"
#include "editor/syntax/syntax_template.h"
#include "memory_profile.h"

namespace {

#ifdef _WIN32
// The googletest sources are looked for under this root, with a drive letter on Windows; when no
// .cc or .h file is found below it, SetUp skips every test of the fixture.
const char kSourceRoot[] = "Z:/usr/src/googletest";
#else
const char kSourceRoot[] = "/usr/src/googletest";
#endif

// Each class is a character so that a failure message can print it directly, as the colouring test
// does with char(cls[i]).
enum RefClass : char { kCode = 'c', kComment = '/', kString = '"', kChar = '\'' };

// Closing quotes of literals, which the helpers count as outside.
std::vector<bool> g_closingQuote;

// A compiler's view, byte by byte. Quotes belong to their literal; the
// helpers count a closing quote as outside, which the checks allow for.
std::vector<RefClass> ReferenceScan(const std::string& t)
{
    // Every byte starts as code; only the comment and literal branches below overwrite entries, so
    // operators, blanks and identifiers stay kCode.
    std::vector<RefClass> cls(t.size(), kCode);
    // The closing-quote marks are rebuilt for each scanned text, so HasSplicedCommentOrLiteral and
    // the string check read the marks of the text scanned last; scan a file before either of them
    // looks at it.
    g_closingQuote.assign(t.size(), false);
    size_t i = 0;
    const size_t n = t.size();
    // A splice here is a backslash directly followed by '\n'; the files are read in binary, so a
    // backslash before "\r\n" does not count as one.
    auto spliced = [&](size_t k) { return k + 1 < n && t[k] == '\\' && t[k + 1] == '\n'; };
    while (i < n) {
        const char c = t[i];
        if (c == '/' && i + 1 < n && t[i + 1] == '/') {
            // To the line end; a backslash before it continues the comment.
            while (i < n && t[i] != '\n') {
                // Both the backslash and the newline are taken as comment and the loop goes on, so
                // the next line is comment too: in "// a\" followed by a line "b", the b is
                // comment.
                if (spliced(i)) {
                    cls[i] = cls[i + 1] = kComment;
                    i += 2;
                    continue;
                }
                cls[i++] = kComment;
            }
        } else if (c == '/' && i + 1 < n && t[i + 1] == '*') {
            size_t e = t.find("*/", i + 2);
            e = e == std::string::npos ? n : e + 2;
            for (; i < e; ++i)
                cls[i] = kComment;
        } else if (c == 'R' && i + 1 < n && t[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(t[i - 1])) || t[i - 1] == '_'))) {
            // The check above keeps an R that ends an identifier out of this branch. The delimiter
            // is what stands between the quote and the first '(': for R"x(a)x" it is x, and the
            // literal ends after )x".
            const size_t paren = t.find('(', i + 2);
            const std::string close = ")" + t.substr(i + 2, paren - i - 2) + "\"";
            // The closing sequence is searched from the parenthesis on; without one the raw string
            // runs to the end of the text.
            size_t e = t.find(close, paren);
            e = e == std::string::npos ? n : e + close.size();
            for (; i < e; ++i)
                cls[i] = kString;
            // The last byte of the raw literal is recorded as its closing quote, so the checks can
            // allow for the helpers counting it as outside.
            g_closingQuote[e - 1] = true;
        } else if (c == '"' || c == '\'') {
            const RefClass k = c == '"' ? kString : kChar;
            cls[i++] = k;
            // An ordinary literal ends at its own kind of quote or at a newline, so an unclosed
            // quote stops at the line end.
            while (i < n && t[i] != c && t[i] != '\n') {
                // A backslash takes the byte after it into the literal, so an escaped quote does
                // not close it, and a backslash before a newline carries the literal onto the next
                // line.
                if (t[i] == '\\' && i + 1 < n) {
                    cls[i++] = k;
                }
                cls[i++] = k;
            }
            // Only a quote that actually closes the literal is marked; a literal cut off by a line
            // end has no closing quote.
            if (i < n && t[i] == c) {
                g_closingQuote[i] = true;
                cls[i++] = k;
            }
        } else {
            ++i;
        }
    }
    return cls;
}

// Collects the .cc and .h files below a directory, descending into subdirectories; an unreadable
// directory adds nothing, and the order is the one readdir gives.
std::vector<std::string> SourceFiles(const std::string& dir)
{
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (!d)
        return out;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = dir + "/" + name;
        struct stat st;
        // Entries that cannot be stat'ed are skipped; stat follows symbolic links, so a linked
        // directory is descended into.
        if (stat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            auto sub = SourceFiles(path);
            out.insert(out.end(), sub.begin(), sub.end());
        } else if (name.size() > 3 && (name.substr(name.size() - 3) == ".cc" || name.substr(name.size() - 2) == ".h")) {
            out.push_back(path);
        }
    }
    closedir(d);
    return out;
}

// Read in binary so that offsets into the returned string are the file's own byte offsets, with no
// line-end translation; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Files with literals or line comments that go on over a line end (a
// backslash line splice, a raw string of several lines) are left out of the
// position checks: the helpers, like the editor, take each line on its own
// there.
bool HasSplicedCommentOrLiteral(const std::string& t, const std::vector<RefClass>& cls)
{
    // A newline right after a literal byte that is not a closing quote means the literal went past
    // its line: a raw string of several lines, a backslash splice or a quote left open. A
    // backslash-newline inside any comment is the comment case.
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] == '\n' && i > 0 && (cls[i - 1] == kString || cls[i - 1] == kChar) && !g_closingQuote[i - 1])
            return true;
        else if (t[i] == '\\' && t[i + 1] == '\n' && cls[i] == kComment)
            return true;
    return false;
}

class RealSourcesTest : public ::testing::Test {
protected:
    // The file list is gathered anew before each test; with no sources the test is skipped instead
    // of failing.
    void SetUp() override
    {
        files = SourceFiles(kSourceRoot);
        if (files.empty())
            GTEST_SKIP() << "googletest sources not installed at " << kSourceRoot;
    }
    std::vector<std::string> files;
};

TEST_F(RealSourcesTest, BracketsMatchAsTheCompilerSeesThem)
{
    size_t pairs = 0;
    for (const std::string& path : files) {
        const std::string text = ReadAll(path);
        const std::vector<RefClass> cls = ReferenceScan(text);
        const char* base = text.c_str();
        // Offsets of the code '{' still open, as the reference scan sees them; each code '}' pairs
        // with the top one.
        std::vector<size_t> stack;
        // Opening minus closing code braces, unmatched closers included, so it can go negative;
        // the balance helpers must give the same total.
        int balance = 0;
        int failures = 0;
        // At most five failures are reported per file, which keeps one broken helper from flooding
        // the output.
        for (size_t i = 0; i < text.size() && failures < 5; ++i) {
            if (cls[i] != kCode || (text[i] != '{' && text[i] != '}'))
                continue;
            if (text[i] == '{') {
                stack.push_back(i);
                ++balance;
                continue;
            }
            --balance;
            // A '}' with nothing open changes the balance but has no partner to check.
            if (stack.empty())
                continue;
            const size_t open = stack.back();
            stack.pop_back();
            ++pairs;
            // Each pair is checked from both ends: forward from the opener must reach this closer,
            // and back from the closer must reach the opener.
            const char* close = FindClosingBracket(base + open, true, base);
            const char* opening = FindOpeningBracket(base + i, true, base);
            if (close != base + i || opening != base + open) {
                ++failures;
                ADD_FAILURE() << path << ": brace at " << open << " pairs with " << i << ", found "
                              << (close ? close - base : -1) << " and " << (opening ? opening - base : -1);
            }
        }
        // Both balance helpers must agree with the reference count for the whole file, one
        // counting back from the last byte, the other forward from the start.
        EXPECT_EQ(CountBraceBalance(base + text.size() - 1, static_cast<int>(text.size())), balance) << path;
        EXPECT_EQ(CountBracketBalance(base, nullptr, '{', base), balance) << path;
    }
    // More than 5000 pairs over all files shows the test really walked the sources rather than an
    // almost empty set.
    EXPECT_GT(pairs, 5000u);
}

TEST_F(RealSourcesTest, StringAndCommentTestsAgreeWithTheCompiler)
{
    size_t checked = 0;
    for (const std::string& path : files) {
        const std::string text = ReadAll(path);
        const std::vector<RefClass> cls = ReferenceScan(text);
        if (HasSplicedCommentOrLiteral(text, cls))
            continue;
        const char* base = text.c_str();
        int failures = 0;
        for (size_t i = 0; i < text.size() && failures < 5; ++i) {
            const char c = text[i];
            // Where a judgement is interesting: delimiters and brackets, and a
            // sample of everything else.
            if (!(c == '{' || c == '}' || c == '"' || c == '\'' || c == '/' || c == '*' || i % 61 == 0))
                continue;
            // A closing quote is outside its literal for the helpers.
            const bool wantString = (cls[i] == kString || cls[i] == kChar) && !g_closingQuote[i];
            const bool wantComment = cls[i] == kComment;
            const bool isString = IsInsideString(base + i, base);
            const bool isComment = IsInsideComment(base + i, base);
            ++checked;
            // Inside a comment only the comment answer is compared; the string answer is checked
            // only for bytes outside comments.
            if (isComment != wantComment || (!wantComment && isString != wantString)) {
                ++failures;
                // Up to 30 bytes before the failing offset, and 60 bytes in all, are shown as
                // context.
                const size_t from = i < 30 ? 0 : i - 30;
                ADD_FAILURE() << path << " at " << i << ": comment " << isComment << "/" << wantComment << ", string "
                              << isString << "/" << wantString << " in: " << text.substr(from, 60);
            }
        }
    }
    // Over 100000 judgements in total shows that enough files got past the splice filter.
    EXPECT_GT(checked, 100000u);
}

TEST_F(RealSourcesTest, ColouringShowsCommentsAndStringsAsTheCompilerSeesThem)
{
    SyntaxTemplateSet templates;
    MemoryProfile profile;
    CreateDefaultSyntaxTemplate(templates, profile);
    // The first built-in template is the C/C++ one, which colours comments 4 and strings 6.
    const CSyntaxTemplate* tmpl = templates[0].get();
    CColorEditCore core;
    for (const std::string& path : files) {
        std::string text = ReadAll(path);
        const std::vector<RefClass> cls = ReferenceScan(text);
        if (HasSplicedCommentOrLiteral(text, cls))
            continue;
        // The editor ends lines with '\r'; replacing each '\n' by one '\r' keeps the length, so
        // the reference classes still line up with the buffer.
        for (char& c : text)
            if (c == '\n')
                c = '\r';
        ASSERT_EQ(core.SetText(text.c_str()), 1);
        // An equal length shows that SetText added no bytes, so attribute offsets match text
        // offsets.
        ASSERT_EQ(core.GetTextLength(), static_cast<int>(text.size())) << path;
        // Page by page, as painting colours it.
        const int lines = core.RowCount();
        // Colouring goes in slices of 40 rows, each from the start of its first row to the start
        // of the row 40 further on, and the last slice runs to the text end.
        for (int line = 0; line < lines; line += 40) {
            const int from = core.RowStart(DisplayRow(line));
            const int to = line + 40 < lines ? core.RowStart(DisplayRow(line + 40)) : core.GetTextLength();
            ColorizeRange(core, tmpl, from, to);
        }
        const uint8_t* attr = core.GetAttrBuffer();
        int failures = 0;
        for (size_t i = 0; i < text.size() && failures < 5; ++i) {
            // Line ends are not compared.
            if (text[i] == '\r')
                continue;
            const bool comment = attr[i] == 4;
            const bool string = attr[i] == 6;
            // A character literal must get neither the comment nor the string colour: its class is
            // kChar, so colour 6 on it fails just as a missing 6 on a string byte does.
            if (comment != (cls[i] == kComment) || string != (cls[i] == kString)) {
                ++failures;
                const size_t from = i < 30 ? 0 : i - 30;
                ADD_FAILURE() << path << " at " << i << ": colour " << int(attr[i]) << ", class " << char(cls[i])
                              << " in: " << text.substr(from, 60);
            }
        }
    }
}

} // namespace
