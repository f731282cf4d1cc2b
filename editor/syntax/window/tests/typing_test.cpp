// Typing in a C file: the lines from the change to the end of the page are
// coloured again before each paint, read back from the attribute bytes.
#include "syntax_host.h"

#include <gtest/gtest.h>

TEST(SyntaxTyping, EveryKeyRecoloursFromItsLine)
{
    // Editors hold templates weakly: the list (here the test) owns them.
    SyntaxTemplatePtr tmpl = MakeCTemplate();
    CSyntaxHost host;
    host.shell.settings.syntax = 1;
    host.edit->SetSyntaxTemplate(tmpl);
    host.SetText("");
    // After each key: the text so far and the attribute of every byte.
    struct Step {
        char key;
        const char* attrs;
    };
    const Step steps[] = {
        {'i', "0"},          {'n', "00"},          {'t', "222"},           {' ', "2220"},
        {'x', "22200"},      {' ', "222000"},      {'/', "2220000"},       {'*', "22200033"},
        {' ', "222000333"},  {'*', "2220003333"},  {'/', "22200033333"},   {' ', "222000333330"},
        {'i', "2220003333300"}, {'n', "22200033333000"}, {'t', "222000333330222"},
    };
    std::string typed;
    for (const Step& step : steps) {
        host.Char(step.key);
        typed += step.key;
        ASSERT_EQ(host.Text(), typed);
        EXPECT_EQ(host.Attributes(), step.attrs) << "after \"" << typed << "\"";
    }
}

TEST(SyntaxTyping, OpeningACommentColoursTheLinesBelowAndDeletingItClearsThem)
{
    // Editors hold templates weakly: the list (here the test) owns them.
    SyntaxTemplatePtr tmpl = MakeCTemplate();
    CSyntaxHost host;
    host.shell.settings.syntax = 1;
    host.edit->SetSyntaxTemplate(tmpl);
    host.SetText("a\rint b\rc", 0);
    EXPECT_EQ(host.Attributes(), "002220000");
    host.Type("/*");
    EXPECT_EQ(host.Text(), "/*a\rint b\rc");
    EXPECT_EQ(host.Attributes(), "33333333333");
    host.Char('\b');
    EXPECT_EQ(host.Text(), "/a\rint b\rc");
    EXPECT_EQ(host.Attributes(), "0002220000");
}

TEST(SyntaxTyping, WithoutTemplateOrWithColouringOffNothingIsColoured)
{
    // Editors hold templates weakly: the list (here the test) owns them.
    SyntaxTemplatePtr tmpl = MakeCTemplate();
    CSyntaxHost host;
    host.edit->SetSyntaxTemplate(tmpl);
    host.SetText("");
    host.Type("int x;");
    EXPECT_EQ(host.Attributes(), "000000") << "colouring is off";
    host.shell.settings.syntax = 1;
    host.edit->SetSyntaxTemplate(nullptr);
    host.Type(" int");
    EXPECT_EQ(host.Attributes(), "0000000000");
}

TEST(SyntaxTyping, TheDefaultTemplateFollowsTheFileMask)
{
    SyntaxTemplatePtr c = MakeCTemplate();
    auto perl = std::make_shared<CSyntaxTemplate>();
    perl->name = "Perl";
    perl->FileAssoc = "*.pl";
    AddSyntaxKeyword(*perl, "sub", 5 | static_cast<int32_t>(SYNTAX_WHOLE_WORD));
    CSyntaxHost host;
    host.shell.templates.assign({perl, c});
    host.shell.settings.syntax = 1;
    host.SetText("sub int");
    host.edit->Core().SetPathName("C:\\src\\main.c");
    host.edit->ChooseDefaultTemplate();
    EXPECT_EQ(host.edit->GetSyntaxTemplate(), c);
    EXPECT_EQ(host.Attributes(), "0000222");
    host.edit->Core().SetPathName("C:\\src\\tool.pl");
    host.edit->ChooseDefaultTemplate();
    EXPECT_EQ(host.edit->GetSyntaxTemplate(), perl);
    EXPECT_EQ(host.Attributes(), "5550000");
    // A template the colour dialogs delete stops colouring its editors.
    DeleteSyntaxTemplate(host.shell.templates, perl);
    perl.reset();
    host.edit->InvalidateText(1);
    EXPECT_EQ(host.Attributes(), "0000000");
}

// Two programs' template sets side by side: each control picks among the
// set its own program hands it, and a change to one set leaves the other
// control's choice alone.
TEST(SyntaxTyping, EachControlPicksFromItsProgramsTemplates)
{
    auto plainC = std::make_shared<CSyntaxTemplate>();
    plainC->name = "C";
    plainC->FileAssoc = "*.c";
    auto otherC = std::make_shared<CSyntaxTemplate>();
    otherC->name = "C";
    otherC->FileAssoc = "*.c *.h";
    CFakeShell first, second;
    first.templates.push_back(plainC);
    second.templates.push_back(otherC);
    CNColorEditCtrl a, b;
    a.SetShell(&first);
    b.SetShell(&second);
    a.Core().SetPathName("C:\\src\\main.c");
    b.Core().SetPathName("C:\\src\\main.c");
    a.ChooseDefaultTemplate();
    b.ChooseDefaultTemplate();
    EXPECT_EQ(a.GetSyntaxTemplate(), plainC);
    EXPECT_EQ(b.GetSyntaxTemplate(), otherC);
    DeleteSyntaxTemplate(first.templates, plainC);
    EXPECT_EQ(second.templates.size(), 1u);
    b.ChooseDefaultTemplate();
    EXPECT_EQ(b.GetSyntaxTemplate(), otherC);
    a.ChooseDefaultTemplate();
    EXPECT_EQ(a.GetSyntaxTemplate(), nullptr) << "its program has no template left";
}

TEST(SyntaxTyping, AutoIndentAfterEnterAndClosingBrace)
{
    CSyntaxHost host;
    host.shell.settings.syntax = 1;
    host.shell.settings.autoIndent = 1;
    host.edit->Core().SetTabWidth(4);
    host.SetText("  if (x) {", 10);
    host.Char('\r');
    EXPECT_EQ(host.Text(), "  if (x) {\r      ");
    EXPECT_EQ(host.SelStart(), 17);
    host.Type("y;\r");
    EXPECT_EQ(host.Text(), "  if (x) {\r      y;\r      ");
    host.Char('}');
    // The brace moves back under its "{" line's opening column.
    EXPECT_EQ(host.Text(), "  if (x) {\r      y;\r         }");
}

// Two controls, each with its own shell: auto-indent on in one, off in the
// other, each indents by its own; one setting shared by both would indent
// in both or in neither. A shell that turns it on later is heard at once.
TEST(SyntaxTyping, EachControlIndentsByItsOwnShell)
{
    CSyntaxHost indenting;
    indenting.shell.settings.autoIndent = 1;
    CSyntaxHost plain;
    indenting.SetText("  x", 3);
    plain.SetText("  x", 3);
    indenting.Char('\r');
    plain.Char('\r');
    EXPECT_EQ(indenting.Text(), "  x\r  ");
    EXPECT_EQ(plain.Text(), "  x\r");
    plain.shell.settings.autoIndent = 1;
    plain.Type("  y\r");
    EXPECT_EQ(plain.Text(), "  x\r  y\r  ");
}
