// Every line command of the syntax editor on a word-wrapped text: a
// command on "the line" or "the selected lines" works on the lines of the
// file, whatever rows the wrap cut them into. Each case states the file's
// text it must leave (no tab fill, no soft breaks: the layout is the edit
// control's business) with the caret and anchor in it, and one Undo must
// bring the text before back.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "editor/editctl/plain_attrs.h"
#include "editor/editctl/undo_record.h"
#include "editor/syntax/brace_goto.h"
#include "editor/syntax/c_comment.h"
#include "editor/syntax/c_formatter.h"
#include "editor/syntax/plain_lex.h"
#include "editor/syntax/line_columns.h"
#include "editor/syntax/line_indent.h"
#include "editor/syntax/line_tools.h"
#include "editor/syntax/syntax_colorizer.h"
#include "editor/syntax/syntax_template.h"
#include "editor/syntax/text_move.h"
#include "marked_text.h"
#include "memory_profile.h"

namespace {

FileLineRange LineRange(int first, int last) { return FileLineRange{FileLine(first), FileLine(last)}; }

class WrappedText : public ::testing::Test {
protected:
    WrappedText()
    {
        state.undo = &undo;
        core.AttachState(&state);
        core.SetTabWidth(4);
        core.m_nVisibleLines = 20;
    }

    // The file's text with "|" for the caret and "^" for the anchor,
    // wrapped at the column (0: not wrapped), on words or bare.
    void Put(const std::string& notation, int wrap, bool onWords = true)
    {
        const MarkedText m = ReadMarks(notation);
        ASSERT_EQ(core.SetText(m.text.c_str()), 1);
        if (wrap > 0) {
            ASSERT_GT(core.SetWordWrap(wrap, onWords), 0) << "the text must wrap: " << Layout();
        }
        core.SetSel(OffsetOf(m.caret), OffsetOf(m.anchor), false, false);
        core.EmptyUndoBuffer();
        before = Plain();
    }

    // The offset of a position in the file's text.
    int OffsetOf(int plain) const { return core.OffsetAt(PlainPos(plain)); }
    // The file's text as it stands: the buffer without fill and soft breaks.
    std::string Plain() const { return Marked(-1, -1); }
    // ... with the caret and the anchor marked.
    std::string Marked() const { return Marked(state.selStart, state.selEnd); }
    std::string Marked(int caret, int anchor) const
    {
        // The marks at their plain places (the caret before the plain
        // character it stands before).
        std::string out = core.Plain().Slice(PlainPos(0), core.Plain().End());
        const int c = caret < 0 ? -1 : core.PlainAt(caret).Value();
        const int a = anchor < 0 || anchor == caret ? -1 : core.PlainAt(anchor).Value();
        if (c >= 0 && a >= 0 && a > c) {
            out.insert(static_cast<size_t>(a), 1, '^');
            out.insert(static_cast<size_t>(c), 1, '|');
        } else {
            if (c >= 0)
                out.insert(static_cast<size_t>(c), 1, '|');
            if (a >= 0)
                out.insert(static_cast<size_t>(a), 1, '^');
        }
        return out;
    }
    // The buffer as it is laid out, for messages: "~" soft break, "." fill.
    std::string Layout() const
    {
        std::string out;
        for (int i = 0; i < core.GetTextLength(); ++i) {
            const uint8_t b = core.GetTextBuffer()[i];
            out += b == kSoftBreak ? '~' : b == kFillByte ? '.' : b == '\r' ? '/' : static_cast<char>(b);
        }
        return out;
    }

    CUndoList undo;
    CTextState state;
    CColorEditCore core;
    std::string before;
};

struct LineCommandCase {
    const char* name;
    const char* text; // with "|" caret and "^" anchor
    int wrap;         // 0: not wrapped
    bool onWords;
    std::function<void(CColorEditCore&)> run;
    std::string after;
    int undoSteps = 1; // the Undo steps that bring the text before back
};

void PrintTo(const LineCommandCase& c, std::ostream* out) { *out << c.name; }

void Capitals(CColorEditCore& c) { ConvertRangeCase(c, c.State().selStart, c.State().selEnd, kCaseCapitals); }

// Enter with auto-indent: the indent is taken before the line break goes in.
void EnterWithIndent(CColorEditCore& c)
{
    const int indent = NewLineIndent(c);
    ASSERT_EQ(c.InsertChar('\r', 0, true), 1);
    c.State().selEnd = c.State().selStart; // as the edit control leaves it
    InsertIndent(c, indent);
}

// The selection dropped behind the plain position.
std::function<void(CColorEditCore&)> DropBehind(int plain, bool copy)
{
    return [plain, copy](CColorEditCore& c) { MoveSelection(c, c.OffsetAt(PlainPos(plain)), copy); };
}

const LineCommandCase kLineCommands[] = {
    {"delete_line_on_its_last_row", "one\ralpha beta gamma del|ta\rthree", 8, true, DeleteLine, "one\r|three"},
    {"delete_line_on_its_first_row", "one\ral|pha beta gamma delta\rthree", 8, true, DeleteLine, "one\r|three"},
    {"delete_to_line_end", "alp|ha beta gamma\rx", 8, true, DeleteToLineEnd, "alp|\rx"},
    {"tab_on_wrapped_lines", "|alpha beta gamma delta\rx^y", 10, true,
     [](CColorEditCore& c) { ShiftSelectedLines(c, 1); }, "|    alpha beta gamma delta\r    x^y"},
    {"shift_tab_on_a_wrapped_line", "    alpha beta gam|ma delta epsilon", 12, true,
     [](CColorEditCore& c) { ShiftSelectedLines(c, -1); }, "alpha beta gam|ma delta epsilon"},
    {"shift_tab_on_wrapped_lines", "|    one two three four five\r\tsix seven eight^", 10, true,
     [](CColorEditCore& c) { ShiftSelectedLines(c, -1); }, "|one two three four five\rsix seven eight^"},
    {"tab_within_one_wrapped_line_is_not_for_the_lines", "al|pha beta gamma^ delta", 8, true,
     [](CColorEditCore& c) { EXPECT_EQ(ShiftSelectedLines(c, 1), -2); }, "al|pha beta gamma^ delta"},
    {"trailing_blanks", "puts(\"alpha  beta  gamma\");  \rx  ", 10, true,
     [](CColorEditCore& c) { DeleteTrailingSpaces(c, LineRange(0, -1)); }, "|puts(\"alpha  beta  gamma\");\rx"},
    {"leading_blanks", "  abc def\r  x", 5, false,
     [](CColorEditCore& c) { DeleteLeadingSpaces(c, LineRange(0, -1), false); }, "|abc def\rx"},
    {"empty_lines_of_the_range", "a b c d e f\r\r\rg\r\rh", 4, true,
     [](CColorEditCore& c) { DeleteEmptyLines(c, LineRange(0, 2)); }, "|a b c d e f\rg\r\rh"},
    {"capitalize_across_a_soft_break", "|say hello world^", 5, false, Capitals, "|Say Hello World^"},
    {"capitalize_from_a_line_start", "one\r|two three^", 0, true, Capitals, "one\r|Two Three^"},
    {"line_comments_on_wrapped_lines", "|alpha beta gamma\rdelta^ x", 8, true,
     [](CColorEditCore& c) { SetCComment(c, true, false); }, "|//alpha beta gamma\r//delta x"},
    {"comment_within_one_wrapped_line", "x = al|pha beta gamma^;", 8, true,
     [](CColorEditCore& c) { SetCComment(c, false, false); }, "x = al| /*pha beta gamma*/ ^;"},
    {"comment_around_wrapped_lines", "|alpha beta gamma\rdelta^", 8, true,
     [](CColorEditCore& c) { SetCComment(c, false, false); }, "|/*\ralpha beta gamma\rdelta*/\r^"},
    {"column_insert_blank", "ab|cd efgh ijkl\rab^cd", 6, true, ColumnInsertBlank, "ab |cd efgh ijkl\rab^ cd"},
    {"column_delete_blank", "ab |cd efgh ijkl\rab ^cd", 7, true, ColumnDeleteBlank, "ab|cd efgh ijkl\rab^cd"},
    {"indent_by_blank", "a|b cdef ghij\rx^y", 5, true, IndentLinesByBlank, "a |b cdef ghij\r x^y"},
    {"unindent_by_blank", " |ab cdef ghij\r x^y", 5, true, UnindentLinesByBlank, "|ab cdef ghij\rx^y"},
    // The line break and the indent are an undo step each, as typed.
    {"enter_keeps_the_indent_of_the_wrapped_line", "  alpha beta gamma delta|", 8, true, EnterWithIndent,
     "  alpha beta gamma delta\r  |", 2},
    {"enter_after_a_brace", "  if (alpha beta) {|", 8, true, EnterWithIndent, "  if (alpha beta) {\r      |", 2},
    {"closing_brace_under_its_wrapped_opening", "int alpha_beta_gamma(void) {\r}|", 12, true,
     [](CColorEditCore& c) { AlignClosingBrace(c); },
     "int alpha_beta_gamma(void) {\r" + std::string(27, ' ') + "}|"},
    {"move_text_that_stands_before_a_tab", "|ab^\tc d", 0, true, DropBehind(4, false), "\tc|ab^ d"},
    {"copy_text_that_stands_before_a_tab", "|ab^\tc d", 0, true, DropBehind(4, true), "ab\tc|ab^ d"},
    {"move_text_in_a_wrapped_line", "|alpha ^beta gamma delta epsilon", 8, true, DropBehind(23, false),
     "beta gamma delta |alpha ^epsilon"},
    {"fill_column_of_wrapped_lines", "ab|cd efgh ijkl\rab^cd", 6, true,
     [](CColorEditCore& c) { FillLinesAtColumn(c, 2, c.SelectedFileLines(), "#", false, false, false, false); },
     "ab|#cd efgh ijkl\rab#cd"},
    {"fill_line_ends_of_wrapped_lines", "ab|cd efgh ijkl\rab^cd", 6, true,
     [](CColorEditCore& c) { FillLinesAtColumn(c, 2, c.SelectedFileLines(), ";", false, true, false, true); },
     "ab|cd efgh ijkl;\rabcd;^"},
    {"number_column_of_wrapped_lines", "|alpha beta gamma\rdelta^", 8, true,
     [](CColorEditCore& c) { NumberLinesAtColumn(c, 0, c.SelectedFileLines(), false, false, 9, false); },
     "|09alpha beta gamma\r10delta"},
    {"indent_move_of_wrapped_lines", "|alpha beta gamma\rdelta^", 8, true,
     [](CColorEditCore& c) { ShiftLinesAtColumn(c, 0, c.SelectedFileLines(), 2, ' '); },
     "|  alpha beta gamma\r  delta^"},
};

class LineCommands : public WrappedText, public ::testing::WithParamInterface<LineCommandCase> {};

TEST_P(LineCommands, ActOnTheLinesOfTheFile)
{
    const LineCommandCase& c = GetParam();
    Put(c.text, c.wrap, c.onWords);
    const std::string layout = Layout();
    c.run(core);
    EXPECT_EQ(Marked(), c.after) << "laid out before: " << layout << "\nafter: " << Layout();
    if (Plain() != before) {
        for (int i = 0; i < c.undoSteps; ++i)
            EXPECT_EQ(core.Undo(), 1);
        EXPECT_EQ(Plain(), before) << "Undo brings the text back";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LineCommands, ::testing::ValuesIn(kLineCommands),
                         [](const ::testing::TestParamInfo<LineCommandCase>& i) { return std::string(i.param.name); });

TEST_F(WrappedText, ColumnsCountTheLineUnwrapped)
{
    // "ab\tc" and a tab width of 4: the tab reaches column 4, whatever row
    // the wrap puts it on.
    Put("alpha beta gamma\tx|y", 8, true);
    EXPECT_EQ(ColumnAt(core, state.selStart), 21);
    const CLineColumns line(core, FileLine(0));
    EXPECT_EQ(line.Width(), 22);
    EXPECT_EQ(line.IndexAt(17), 16) << "a column inside the tab names the tab";
    EXPECT_EQ(line.IndexAt(20), 17);
}

TEST_F(WrappedText, BraceGotoLooksBackAlongTheLineOfTheFile)
{
    Put("if (a) { alpha beta gamma|", 8, true);
    BraceGotoState brace;
    PrepareBraceGoto(core, brace, false);
    // Both targets stand behind the "{" (plain position 8).
    EXPECT_EQ(brace.brace.direction, 1);
    EXPECT_EQ(core.PlainAt(brace.brace.offset).Value(), 8) << Layout();
    EXPECT_EQ(brace.bracket.direction, 1);
    EXPECT_EQ(core.PlainAt(brace.bracket.offset).Value(), 8);
}

TEST_F(WrappedText, CodeLinesAreCountedInTheFilesText)
{
    // The bare wrap cuts "/*" in two.
    Put("x/* a b c\rd e f */\rg", 2, false);
    EXPECT_EQ(CountLinesOfCode(core), 2) << Layout();
}

TEST_F(WrappedText, TheFormatterReadsTheFilesText)
{
    // A "/*" cut by a soft break still opens a comment, whose brace does not
    // count; a tab in code widens to its tab stop in the unwrapped line, a
    // tab in a string stays.
    Put("x = 1/* { */;\ry\t= \"a\tb\";", 6, false);
    std::string text;
    ASSERT_EQ(AlignCSyntax(core, text, nullptr), ALIGN_DONE) << Layout();
    EXPECT_EQ(text, "x = 1/* { */;\ry   = \"a\tb\";");
}

class WrappedColours : public WrappedText {
protected:
    // The templates the test builds, its own.
    SyntaxTemplateSet templates;
    WrappedColours()
    {
        MemoryProfile profile;
        CreateDefaultSyntaxTemplate(templates, profile);
        tmpl = templates[0];
    }
    // The attributes of the bytes of the file's text from a position on.
    std::string PlainAttrs(int from)
    {
        std::string out;
        for (uint8_t a : GetPlainAttrs(core, from, core.Plain().Length()))
            out += "0123456789ABCDEF"[a & 0x0F];
        return out;
    }
    SyntaxTemplatePtr tmpl;
};

TEST_F(WrappedColours, ARowRepaintedAloneKeepsTheCommentAndStringOfItsLine)
{
    // Comments colour 4, strings 6 (the built-in template).
    const struct {
        const char* text;
        std::string attrs;
    } cases[] = {
        {"x = 1; // alpha beta gamma", std::string(7, '0') + std::string(19, '4')},
        {"s = \"alpha beta gamma\";", "0000" + std::string(18, '6') + "0"},
    };
    for (const auto& c : cases) {
        // Without and with a lexical model kept between paints.
        for (bool kept : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + (kept ? ", kept model" : ""));
            Put(c.text, 10, true);
            CTextLex lex;
            ColorizeRange(core, tmpl.get(), 0, core.GetTextLength());
            ASSERT_EQ(PlainAttrs(0), c.attrs) << Layout();
            // Only the last row is painted again: its bytes keep their colour.
            const int lastRow = core.RowStart(DisplayRow(core.RowCount() - 1));
            ASSERT_GT(lastRow, 0);
            core.ClearColorRange(lastRow, core.GetTextLength());
            RecolourForPaint(core, tmpl.get(), true, lastRow, kept ? &lex : nullptr);
            EXPECT_EQ(PlainAttrs(0), c.attrs) << Layout();
        }
    }
}

} // namespace
