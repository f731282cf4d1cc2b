// Templates: the built-in template, keywords, the profile format and its
// round trip, the choice by file name, names and keywords that would not
// survive a save, and editors whose template is deleted.
#include <gtest/gtest.h>

#include "editor/syntax/file_mask.h"
#include "editor/syntax/syntax_template.h"
#include "memory_profile.h"

namespace {

// Each test gets a fresh fixture, so its template set and its in-memory profile start empty.
class TemplateTest : public ::testing::Test {
protected:
    // The templates the test builds, its own.
    SyntaxTemplateSet templates;

    // Builds a template with the given name and file masks and adds it to the fixture's set,
    // returning the same shared pointer, so the caller holds a second reference beside the set.
    SyntaxTemplatePtr Make(const std::string& name, const std::string& masks)
    {
        auto t = std::make_shared<CSyntaxTemplate>();
        t->name = name;
        t->FileAssoc = masks;
        templates.push_back(t);
        return t;
    }

    MemoryProfile profile;
};

TEST_F(TemplateTest, BuiltInTemplateWhenProfileHasNone)
{
    // The profile starts empty, so the built-in templates are created and written into it.
    ASSERT_TRUE(CreateDefaultSyntaxTemplate(templates, profile));
    // The C/C++ template comes first and the assembler template second.
    ASSERT_EQ(templates.size(), 2u);
    const CSyntaxTemplate& t = *templates[0];
    EXPECT_EQ(t.name, "C/C++");
    EXPECT_EQ(t.FileAssoc, "*.c *.h *.cpp");
    EXPECT_EQ(t.keywords.size(), 41u); // 40 distinct words and the comment entry
    EXPECT_EQ(t.commentValue, 4);
    EXPECT_EQ(t.keywords[0].text, "");
    // 0x1000004 is 16777220, the value saved under syntax41: the comment entry with empty text
    // stands first in keywords but is written under the last key, while syntax1 holds #include
    // with 0x1000003, that is 16777219.
    EXPECT_EQ(t.keywords[0].value, 0x1000004);
    EXPECT_EQ(profile.GetString("SyntaxTemplates", "number", ""), "2");
    EXPECT_EQ(profile.GetString("SyntaxTemplates", "template0", ""), "C/C++");
    EXPECT_EQ(profile.GetString("SyntaxTemplates", "template1", ""), kAsmTemplateName);
    EXPECT_EQ(profile.GetString("C/C++", "number", ""), "41");
    EXPECT_EQ(profile.GetString("C/C++", "syntax41", ""), ",16777220");
    EXPECT_EQ(profile.GetString("C/C++", "syntax1", ""), "#include,16777219");
    // A repeated word kept its first place and value.
    auto it = std::find_if(t.keywords.begin(), t.keywords.end(), [](const SyntaxKeyword& k) { return k.text == "void"; });
    ASSERT_NE(it, t.keywords.end());
    EXPECT_EQ(it - t.keywords.begin(), 10);
    EXPECT_EQ(it->value, 0x1000001);
    // With templates in the profile nothing is built.
    FreeSyntaxTemplates(templates);
    // The profile now names templates, so the second call builds nothing and leaves the freed set
    // empty.
    EXPECT_FALSE(CreateDefaultSyntaxTemplate(templates, profile));
    EXPECT_TRUE(templates.empty());
}

TEST_F(TemplateTest, BuiltInAssemblerTemplateForTheSuitesSources)
{
    ASSERT_TRUE(CreateDefaultSyntaxTemplate(templates, profile));
    // Upper-case names and both assembler extensions must pick the assembler template.
    for (const char* name : {"main.a51", "START.A51", "delay.s51"}) {
        SyntaxTemplatePtr t = FindSyntaxTemplate(templates, name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->name, kAsmTemplateName) << name;
    }
    EXPECT_EQ(FindSyntaxTemplate(templates, "main.c")->name, "C/C++");
    // It comes back from the profile as it was made.
    const std::vector<SyntaxKeyword> made = templates[1]->keywords;
    FreeSyntaxTemplates(templates);
    // Loading reads back what CreateDefaultSyntaxTemplate wrote into the profile.
    LoadSyntaxTemplates(templates, profile);
    ASSERT_EQ(templates.size(), 2u);
    const CSyntaxTemplate& back = *templates[1];
    EXPECT_EQ(back.FileAssoc, "*.a51 *.s51");
    EXPECT_EQ(back.commentValue, -1) << "no C comments in assembler sources";
    ASSERT_EQ(back.keywords.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(back.keywords[i].text, made[i].text) << i;
        EXPECT_EQ(back.keywords[i].value, made[i].value) << i;
    }
}

TEST_F(TemplateTest, SaveAndLoadKeepEveryKeyword)
{
    auto t = Make("Verilog", "*.v *.vh");
    // Empty text makes the comment entry, whose value becomes commentValue, as the check after
    // loading shows.
    AddSyntaxKeyword(*t, "", 5);
    AddSyntaxKeyword(*t, "/*;*/", 0x10000005);
    // Line breaks inside a keyword are stored as the two characters backslash and n, as the
    // syntax4 entry below shows.
    AddSyntaxKeyword(*t, "two\rline\rbreaks", 7);
    // For the round trip to hold, reading back must not split this entry at its first comma.
    AddSyntaxKeyword(*t, "a,b", 0x1000002);   // a comma in the text
    AddSyntaxKeyword(*t, "neg", -3);
    AddSyntaxKeyword(*t, "ends\\", 1);
    // The name list and the template sections are written by two separate calls, both before
    // loading.
    ASSERT_TRUE(SaveSyntaxTemplateList(templates, profile));
    ASSERT_TRUE(SaveSyntaxTemplates(templates, profile));
    // 0x10000005 is 268435461.
    EXPECT_EQ(profile.GetString("Verilog", "syntax5", ""), "/*;*/,268435461");
    EXPECT_EQ(profile.GetString("Verilog", "syntax4", ""), "two\\nline\\nbreaks,7");

    const std::vector<SyntaxKeyword> before = t->keywords;
    FreeSyntaxTemplates(templates);
    LoadSyntaxTemplates(templates, profile);
    ASSERT_EQ(templates.size(), 1u);
    const CSyntaxTemplate& u = *templates[0];
    EXPECT_EQ(u.name, "Verilog");
    EXPECT_EQ(u.FileAssoc, "*.v *.vh");
    EXPECT_EQ(u.commentValue, 5);
    ASSERT_EQ(u.keywords.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(u.keywords[i].text, before[i].text) << i;
        EXPECT_EQ(u.keywords[i].value, before[i].value) << i;
    }
}

TEST_F(TemplateTest, LoadReadsOldNamesDefaultsAndOddEntries)
{
    // template0 carries the old name SyntaxColors, which loading turns into C/C++, reading its
    // keywords from the C/C++ section.
    profile.WriteString("SyntaxTemplates", "number", "3");
    profile.WriteString("SyntaxTemplates", "template0", "SyntaxColors");
    profile.WriteString("C/C++", "number", "3");
    // A blank before the number and a trailing x are tolerated: the value reads as 16777217.
    profile.WriteString("C/C++", "syntax3", "int, 16777217x");
    profile.WriteString("C/C++", "syntax2", "");       // skipped
    profile.WriteString("C/C++", "syntax1", "-4");     // comment entry, no comma
    profile.WriteString("SyntaxTemplates", "template1", "Perl");
    profile.WriteString("Perl", "syntax1", "sub,1");  // no number: no keyword read
    LoadSyntaxTemplates(templates, profile);
    // The list claims three templates; the third has no name entry and still becomes a template,
    // with an empty name.
    ASSERT_EQ(templates.size(), 3u);
    const CSyntaxTemplate& c = *templates[0];
    EXPECT_EQ(c.name, "C/C++");
    // With no file mask in the profile the template gets *.*.
    EXPECT_EQ(c.FileAssoc, "*.*");
    // syntax2 is empty and gives no entry, so only the int keyword and the comment entry remain.
    ASSERT_EQ(c.keywords.size(), 2u);
    EXPECT_EQ(c.keywords[0].text, "int");
    EXPECT_EQ(c.keywords[0].value, 16777217);
    EXPECT_EQ(c.commentValue, -4);
    EXPECT_TRUE(templates[1]->keywords.empty());
    EXPECT_EQ(templates[2]->name, ""); // missing name
}

TEST_F(TemplateTest, CountsBeyondWhatTheFileHoldsReadOnlyItsEntries)
{
    // A damaged or hand-edited ovanta.ini may claim far more templates or
    // keywords than it holds; the reading costs what the file holds.
    struct Case {
        const char* templates;
        const char* keywords;
    };
    // Huge, maximal and negative counts: the keywords read are only the entries present, and at
    // most two templates come back however many are claimed.
    const Case cases[] = {{"100000", "2"}, {"1", "100000"}, {"2147483647", "2147483647"}, {"1", "-5"}};
    for (const Case& c : cases) {
        FreeSyntaxTemplates(templates);
        MemoryProfile p;
        p.WriteString("SyntaxTemplates", "number", c.templates);
        p.WriteString("SyntaxTemplates", "template0", "Asm");
        p.WriteString("Asm", "number", c.keywords);
        p.WriteString("Asm", "syntax1", "mov,1");
        p.WriteString("Asm", "syntax2", "add,2");
        LoadSyntaxTemplates(templates, p);
        ASSERT_GE(templates.size(), 1u) << c.templates;
        EXPECT_LE(templates.size(), 2u) << c.templates;
        EXPECT_EQ(templates[0]->name, "Asm");
        // A count of 2 or more reads both stored entries; a negative count such as -5 reads none.
        const size_t expected = ParseProfileInt(c.keywords) >= 2 ? 2u : 0u;
        EXPECT_EQ(templates[0]->keywords.size(), expected) << c.keywords;
    }
}

TEST_F(TemplateTest, ListWithAGapKeepsTheTemplatesAfterIt)
{
    profile.WriteString("SyntaxTemplates", "number", "6");
    profile.WriteString("SyntaxTemplates", "template0", "Asm");
    // Template5 is written with a capital T, and four names in between are missing; it must still
    // be read and end the list.
    profile.WriteString("SyntaxTemplates", "Template5", "Perl");
    profile.WriteString("Perl", "number", "1000");
    // Of the two Perl entries only syntax1000 is read, so one keyword comes back.
    profile.WriteString("Perl", "syntax1000", "sub,1");
    profile.WriteString("Perl", "syntax0999", "my,1"); // not a name the profile writes
    LoadSyntaxTemplates(templates, profile);
    ASSERT_FALSE(templates.empty());
    EXPECT_EQ(templates.front()->name, "Asm");
    const CSyntaxTemplate& perl = *templates.back();
    EXPECT_EQ(perl.name, "Perl");
    ASSERT_EQ(perl.keywords.size(), 1u);
    EXPECT_EQ(perl.keywords[0].text, "sub");
}

TEST_F(TemplateTest, KeywordsAddReplaceRemove)
{
    CSyntaxTemplate t;
    AddSyntaxKeyword(t, "if", 1);
    // Keywords are matched with their letter case: If stays apart from if, while the second if
    // replaces the value of the first.
    AddSyntaxKeyword(t, "If", 2);
    AddSyntaxKeyword(t, "if", 3);
    ASSERT_EQ(t.keywords.size(), 2u);
    EXPECT_EQ(t.keywords[0].value, 3);
    AddSyntaxKeyword(t, "", 7);
    EXPECT_EQ(t.commentValue, 7);
    // Removal also matches the case exactly and returns how many entries went, so IF removes
    // nothing.
    EXPECT_EQ(RemoveSyntaxKeyword(t, "IF"), 0);
    EXPECT_EQ(RemoveSyntaxKeyword(t, "If"), 1);
    // Removing the empty text drops the comment entry and resets commentValue to -1.
    EXPECT_EQ(RemoveSyntaxKeyword(t, ""), 1);
    EXPECT_EQ(t.commentValue, -1);
    t.commentValue = 9;
    // With no comment entry left, removing the empty text finds nothing but still resets a
    // commentValue set by hand.
    EXPECT_EQ(RemoveSyntaxKeyword(t, ""), 0);
    EXPECT_EQ(t.commentValue, -1);
}

TEST_F(TemplateTest, ChoiceByFileName)
{
    // Text's *.* also matches main.c, yet the C template is the one chosen.
    auto any = Make("Text", "*.*");
    auto c = Make("C", "*.c *.h");
    // The file name after a backslash or a slash is matched, and extensions match without regard
    // to case.
    EXPECT_EQ(FindSyntaxTemplate(templates, "src\\main.c"), c);
    EXPECT_EQ(FindSyntaxTemplate(templates, "/home/u/MAIN.H"), c);
    EXPECT_EQ(FindSyntaxTemplate(templates, "notes.txt"), any);
    DeleteSyntaxTemplate(templates, any);
    EXPECT_EQ(FindSyntaxTemplate(templates, "notes.txt"), nullptr);
    // README has no dot, so *.* does not match it.
    EXPECT_EQ(FindSyntaxTemplate(templates, "README"), nullptr);
}

TEST_F(TemplateTest, DeletedTemplateNoLongerReachesEditors)
{
    auto t = Make("C", "*.c");
    // The editor side holds only a weak reference, which stays live while anything still owns the
    // template.
    SyntaxTemplateRef editorsTemplate = FindSyntaxTemplate(templates, "a.c");
    ASSERT_FALSE(editorsTemplate.expired());
    DeleteSyntaxTemplate(templates, t);
    // The template expires only once the test's own pointer is released as well as the set's
    // entry.
    t.reset();
    EXPECT_TRUE(editorsTemplate.expired());
    EXPECT_EQ(editorsTemplate.lock(), nullptr);
}

TEST_F(TemplateTest, NamesThatWouldEraseOtherSettingsAreRefused)
{
    // These sections exist in the profile, so taking them as template names would overwrite other
    // settings.
    profile.WriteString("DefaultSettings", "Syntax", "1");
    profile.WriteString("MyTools", "x", "1");
    auto c = Make("C/C++", "*.c");
    profile.WriteString("C/C++", "number", "0");
    // An empty result means the name is accepted, any other result is the reason for refusing it;
    // section names are compared without regard to case.
    EXPECT_NE(CheckSyntaxTemplateName(templates, "DefaultSettings", profile), "");
    EXPECT_NE(CheckSyntaxTemplateName(templates, "defaultsettings", profile), "");
    EXPECT_NE(CheckSyntaxTemplateName(templates, "SyntaxTemplates", profile), "");
    // ExecApplication3 is refused although no such section was written.
    EXPECT_NE(CheckSyntaxTemplateName(templates, "ExecApplication3", profile), "");
    EXPECT_NE(CheckSyntaxTemplateName(templates, "MyTools", profile), "");      // any other section
    EXPECT_NE(CheckSyntaxTemplateName(templates, "c/c++", profile), "");        // another template
    EXPECT_NE(CheckSyntaxTemplateName(templates, "", profile), "");
    EXPECT_NE(CheckSyntaxTemplateName(templates, "a]b", profile), "");
    EXPECT_EQ(CheckSyntaxTemplateName(templates, "Perl", profile), "");
    // Passing the template itself lets it keep its own name, which would otherwise clash with its
    // own section.
    EXPECT_EQ(CheckSyntaxTemplateName(templates, "C/C++", profile, c.get()), ""); // keeping its own name
}

TEST_F(TemplateTest, KeywordsThatWouldNotSurviveAreRefused)
{
    // A bare \r is accepted because saving writes it as backslash and n.
    EXPECT_EQ(CheckSyntaxKeyword("a,b"), "");
    EXPECT_EQ(CheckSyntaxKeyword("two\rlines"), "");
    EXPECT_EQ(CheckSyntaxKeyword("/*;*/"), "");
    // A \r\n pair is refused, and so is a literal backslash followed by n, which would come back
    // from the profile as a line break.
    EXPECT_NE(CheckSyntaxKeyword("two\r\nlines"), "");
    EXPECT_NE(CheckSyntaxKeyword("a\\nb"), "");
    // Leading blanks and control characters are refused as well.
    EXPECT_NE(CheckSyntaxKeyword(" lead"), "");
    EXPECT_NE(CheckSyntaxKeyword(std::string("x\x01y")), "");
}

TEST_F(TemplateTest, SaveReportsFailedWrites)
{
    Make("C", "*.c");
    // The in-memory profile is told to fail every write, and SaveSyntaxTemplates must report that.
    profile.failWrites = true;
    EXPECT_FALSE(SaveSyntaxTemplates(templates, profile));
}

struct MaskCase {
    const char* name;
    const char* masks;
    bool expected;
};

// Masks are separated by blanks and trimmed, case does not matter, and a path is matched by its
// file name; *.* needs a dot while * only takes names without one, ? stands for exactly one
// character, and an empty mask list matches nothing.
const MaskCase kMaskCases[] = {
    {"main.c", "*.c *.h *.cpp", true},
    {"main.cpp", "*.c", false},
    {"MAIN.C", "*.c", true},
    {"dir\\sub\\x.h", "*.c *.h", true},
    {"a.b.cpp", "*.cpp", true},
    {"notes.txt", "*.*", true},
    {"README", "*.*", false},
    {"README", "*", true},
    {"a.txt", "*", false},
    {"makefile", "  makefile  ", true},
    {"test_a.c", "test*.c", true},
    {"tesx.c", "test*.c", false},
    {"a1.asm", "a?.asm", true},
    {"a12.asm", "a?.asm", false},
    {"axb.c", "a*b.c", true},
    {"x.c", "", false},
};

class MaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, Matches)
{
    EXPECT_EQ(MatchFileMask(GetParam().name, GetParam().masks), GetParam().expected)
        << GetParam().name << " / " << GetParam().masks;
}

// Each row of the table runs as its own test case.
INSTANTIATE_TEST_SUITE_P(Cases, MaskTest, ::testing::ValuesIn(kMaskCases));

} // namespace
