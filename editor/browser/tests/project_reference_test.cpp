// The project reference page: two small documents that call each other,
// written with the built-in template and with a template that uses every
// marker, compared with golden pages; and the failures that write nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/browser/project_reference.h"
#include "testing/kit/test_kit.h"

namespace {

// Editor texts: CR line ends.
std::string Cr(const std::string& lf)
{
    std::string s = lf;
    for (char& c : s)
        if (c == '\n')
            c = '\r';
    return s;
}

std::vector<ReferenceDocument> Documents()
{
    return {
        {"a.c *", "C:\\proj\\a.c",
         Cr("// $Version 1.2 of a\n"
            "int twice(int a);\n"
            "/** adds one to a <value> */\n"
            "int add(int a)\n"
            "{\n"
            "    //! first step\n"
            "    if (a) {\n"
            "        //! nested step\n"
            "    }\n"
            "    return twice(a) - a + twice(a);\n"
            "}\n")},
        {"b.c", "C:\\proj\\b.c",
         Cr("int add(int a);\n"
            "int twice(int a)\n"
            "{\n"
            "    return add(0) * 0 + a + a;\n"
            "}\n"
            "int main(void)\n"
            "{\n"
            "    return add(twice(1)) + lonely();\n"
            "}\n"
            "int lonely(void)\n"
            "{\n"
            "    return lonely();\n"
            "}\n")},
    };
}

const char kOwnTemplate[] =
    "<html><head><title>$prj</title></head><body>\n"
    "<!--prjinfo--><p>$f - $Version</p><!--prjinfo-->\n"
    "<hr><p>$f</p><p>$s / $h</p><ul><li>$c</li></ul><ul><li>$r</li></ul>\n"
    "<pre>$p</pre><pre>$d!</pre><pre>$d*</pre><pre>$d </pre>\n"
    "</body></html>\n";

std::string Golden(const char* name)
{
    return suite_source_path(std::string("editor/browser/tests/fixtures/") + name);
}

void ExpectGolden(const std::string& page, const char* name)
{
    std::string expected = read_file(Golden(name));
    if (page != expected)
        write_file(std::string(TEST_TMP_DIR) + "/" + name, page); // to compare by hand
    EXPECT_EQ(page, expected) << name;
}

TEST(ProjectReference, BuiltInTemplate)
{
    std::string dir = test_folder("builtin");
    std::string out = ProjectHtmlPath("", dir);
    std::string why;
    ASSERT_EQ(WriteProjectHtml("", kReferenceIndex | kReferenceMultipleCalls | kReferenceLineNumbers, Documents(), "",
                               out, &why),
              PROJECT_HTML_OK)
        << why;
    ExpectGolden(read_file(out), "project_builtin.htm");
}

TEST(ProjectReference, OwnTemplateWithEveryMarker)
{
    std::string dir = test_folder("own");
    write_file(dir + "/t.htm", kOwnTemplate);
    std::string out = dir + "/project.htm";
    ASSERT_EQ(WriteProjectHtml(dir + "/t.htm", kReferenceIndentComments, Documents(), "C:\\ws\\demo.wsp", out),
              PROJECT_HTML_OK);
    ExpectGolden(read_file(out), "project_own.htm");
}

// A description is a comment of the function's own: a marked "//" inside a
// block comment above it is comment text, not a comment of its own.
TEST(ProjectReference, AMarkInsideABlockCommentStartsNoDescription)
{
    std::string dir = test_folder("inner");
    write_file(dir + "/t.htm", "<html><body>\n<hr><p>$f</p><pre>$d!</pre>\n</body></html>\n");
    const std::vector<ReferenceDocument> docs = {
        {"c.c", "C:\\proj\\c.c",
         Cr("/* old\n"
            "   //! note */ int f(void)\n"
            "{\n"
            "    //! kept\n"
            "    return 0;\n"
            "}\n")},
    };
    std::string out = dir + "/project.htm";
    ASSERT_EQ(WriteProjectHtml(dir + "/t.htm", 0, docs, "", out), PROJECT_HTML_OK);
    const std::string page = read_file(out);
    EXPECT_NE(page.find("kept"), std::string::npos) << page;
    EXPECT_EQ(page.find("note"), std::string::npos) << page;
}

// The pages read the classes an open document's lexical model handed over
// with its text: classes that end inside a block comment opened in front
// of the second function leave it out of the page and its description
// unread; without them it is listed with its description.
TEST(ProjectReference, APageReadsTheClassesHandedOverWithTheText)
{
    const std::string first = Cr("int one(void)\n{\n    return 0;\n}\n");
    const std::string second = Cr("//! about two\nint two(void)\n{\n    return one();\n}\n");
    std::vector<ReferenceDocument> docs = {{"c.c", "C:\\proj\\c.c", first + second, CLexRuns()}};
    std::string page;
    ASSERT_TRUE(BuildProjectHtml("", kReferenceIndex, docs, "", page));
    EXPECT_NE(page.find("two"), std::string::npos) << page;
    const std::string opened = first + "/*";
    docs[0].classes = CLexRuns(opened.c_str(), static_cast<int>(opened.size()));
    ASSERT_TRUE(BuildProjectHtml("", kReferenceIndex, docs, "", page));
    EXPECT_NE(page.find("one"), std::string::npos) << page;
    EXPECT_EQ(page.find("two"), std::string::npos) << page;
}

TEST(ProjectReference, NoDocumentsGiveTheHeadAndAnEmptyIndex)
{
    std::string page;
    ASSERT_TRUE(BuildProjectHtml("", kReferenceIndex, {}, "", page));
    EXPECT_NE(page.find("-Functionsreference</font></p><hr><blockquote></blockquote>\n</body>\r\n</html>\r\n"),
              std::string::npos)
        << page;
}

TEST(ProjectReference, FailuresWriteNothing)
{
    std::string dir = test_folder("fail");
    std::string out = dir + "/project.htm";
    write_file(out, "old");
    write_file(dir + "/norule.htm", "<html><body>$f</body></html>");
    EXPECT_EQ(WriteProjectHtml(dir + "/missing.htm", 0, Documents(), "", out), PROJECT_HTML_NO_TEMPLATE);
    EXPECT_EQ(WriteProjectHtml(dir + "/norule.htm", 0, Documents(), "", out), PROJECT_HTML_NO_RULE);
    EXPECT_EQ(WriteProjectHtml("", 0, Documents(), "", dir + "/no/such/dir/project.htm"),
              PROJECT_HTML_WRITE_FAILED);
    EXPECT_EQ(read_file(out), "old");
}

// More documents than the old fixed array of 199 held: every one counts.
TEST(ProjectReference, ManyDocuments)
{
    std::vector<ReferenceDocument> docs;
    for (int i = 0; i < 250; ++i) {
        std::string n = std::to_string(i);
        std::string body = i == 0 ? "return 0;" : "return f" + std::to_string(i - 1) + "();";
        docs.push_back({"d" + n + ".c", "C:\\p\\d" + n + ".c", "int f" + n + "(void)\r{\r    " + body + "\r}\r"});
    }
    std::string page;
    ASSERT_TRUE(BuildProjectHtml("", kReferenceIndex, docs, "", page));
    for (int i = 0; i < 250; ++i)
        EXPECT_NE(page.find("<a name=\"f" + std::to_string(i) + "\">"), std::string::npos) << i;
    EXPECT_NE(page.find("d249.c</a>"), std::string::npos);
}

// A path that holds a link's own marks ("#" of a place in the page, "%",
// "?") still names its file: the links to the source and the declaration
// escape them, and the file's name shown stays as it is.
TEST(ProjectReference, FileLinksKeepPathsWithMarksOfALink)
{
    const struct {
        std::string path;
        std::string target;
    } cases[] = {
        {"C:\\proj #2\\a.c", "C:\\proj %232\\a.c"},
        {"C:\\50%\\a.c", "C:\\50%25\\a.c"},
        {"C:\\what?\\#a.c", "C:\\what%3F\\%23a.c"},
        {"C:\\plain\\a.c", "C:\\plain\\a.c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string name = c.path.substr(c.path.rfind('\\') + 1);
        std::vector<ReferenceDocument> docs = {
            {name, c.path, "int g(void);\rint g(void)\r{\r    return 0;\r}\rint h(void)\r{\r    return g();\r}\r"}};
        std::string page;
        ASSERT_TRUE(BuildProjectHtml("", 0, docs, "", page));
        const std::string link = "<a href=\" file://" + c.target + "\">" + name + "</a>";
        EXPECT_NE(page.find(link), std::string::npos) << page;
        // No file link holds a raw "#".
        for (size_t at = page.find("file://"); at != std::string::npos; at = page.find("file://", at + 1))
            EXPECT_EQ(page.substr(at, page.find('"', at) - at).find('#'), std::string::npos)
                << page.substr(at, 60);
    }
}

TEST(ProjectReference, WhereThePageGoes)
{
    EXPECT_EQ(ProjectHtmlPath("C:\\ws\\demo.wsp", "C:\\src"), "C:\\ws\\project.htm");
    EXPECT_EQ(ProjectHtmlPath("", "C:\\src"), "C:\\src\\project.htm");
    EXPECT_EQ(ProjectHtmlPath("", "/tmp/src/"), "/tmp/src/project.htm");
}

} // namespace
