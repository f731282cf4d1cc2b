// The fifteen message formats and the search and tag lines, as tables of
// lines and the place each one names.
#include "editor/tools/diag_parse.h"

#include <gtest/gtest.h>

#include <string>

using diag::Action;
using diag::Format;
using diag::Lookup;

namespace {

// One row of the table: the format's display name, the clicked line, and what ParseOutputLine must
// return for it. The fields file, line_number and lookup are compared only when action is a jump.
struct Case {
    const char* format;
    const char* line;
    Action action;
    const char* file;
    // The expected line number. It is 0 in rows that do not jump, and those rows never check it.
    int line_number;
    Lookup lookup;
};

// Single-letter aliases keep every table row on one line. J, F and N are the three outcomes: jump,
// focus the pane, and do nothing.
const Action J = Action::kJump;
const Action F = Action::kFocusPane;
const Action N = Action::kNothing;
// The Default rows expect noOpen, the ViewLogic rows (which name no file) expect active, and every
// other jumping row expects byName.
const Lookup byName = Lookup::kByName;
const Lookup noOpen = Lookup::kByNameNoOpen;
const Lookup active = Lookup::kActive;

// A pane whose first line is the command line the runner writes.
const char kCommand[] = "c:\\tools\\cc.exe main.c -x\r\r";

// Each row is placed as the third line of a pane that begins with kCommand and its empty line.
// Rows that do not jump list an empty file and 0 only as filler, since the test skips them.
const Case kCases[] = {
    // Default: the file is the command line's second word.
    {"Default", "main.c line 17: undefined", J, "main.c", 17, noOpen},
    {"Default", "Error in LINE  42", J, "main.c", 42, noOpen},
    {"Default", "no number here", F, "", 0, noOpen},
    {"Default", "at the end: line", F, "", 0, noOpen},
    // Keil C
    {"Keil C", "*** ERROR C202 IN LINE 27 OF .\\SRC\\MAIN.C: 'x': undefined", J, "MAIN.C", 27, byName},
    {"Keil C", "*** WARNING IN line 9 OF c:\\src\\util.c: unused", J, "c:\\src\\util.c", 9, byName},
    {"Keil C", "*** ERROR OF main.c", F, "", 0, byName},
    {"Keil C", "*** ERROR LINE 5", N, "", 0, byName},
    // past the end: the name runs to the line end and no further
    {"Keil C", "LINE 3 OF tail.c", J, "tail.c", 3, byName},
    {"Keil C", "LINE 3 OF ", N, "", 0, byName},
    // Microtec PPC
    {"Microtec PPC", "\"main.c\", line 88: error", J, "main.c", 88, byName},
    {"Microtec PPC", "\".\\obj\\x.s\" 12 bad", J, "x.s", 12, byName},
    {"Microtec PPC", "\"main.c\", no line", F, "", 0, byName},
    {"Microtec PPC", "\"unclosed 12", N, "", 0, byName},
    // EMACS
    {"EMACS", "d:\\prj\\x.asm:33: bad operand", J, "d:\\prj\\x.asm", 33, byName},
    {"EMACS", "x.asm:7: text", J, "x.asm", 7, byName},
    {"EMACS", "x.asm:7 no second colon", N, "", 0, byName},
    // HPC (+5 past the end)
    {"HPC", "\"io.c\", line 19: bad", J, "io.c", 19, byName},
    {"HPC", "\"io.c\" LINE 4: bad", J, "io.c", 4, byName},
    {"HPC", "\"io.c\" line", N, "", 0, byName},
    {"HPC", "\"io.c\" lin", N, "", 0, byName},
    {"HPC", "\"io.c\" line 3 no colon", N, "", 0, byName},
    {"HPC", "\"io.c line 3:", N, "", 0, byName},
    // MS C/C++
    {"MS C/C++", "c:\\src\\main.c(120) : error C2065", J, "c:\\src\\main.c", 120, byName},
    {"MS C/C++", "main.c(120", N, "", 0, byName},
    {"MS C/C++", "no parenthesis", N, "", 0, byName},
    // GNU166
    {"GNU166", "C:\\work\\a.c:15: warning: unused", J, "C:\\work\\a.c", 15, byName},
    {"GNU166", "a.c:15:3: error: x", J, "a.c", 15, byName},
    {"GNU166", "a.c:12345678: too long", N, "", 0, byName},
    {"GNU166", "a.c:1234567: seven", J, "a.c", 1234567, byName},
    {"GNU166", "a.c no colon", N, "", 0, byName},
    {"GNU166", "C:\\a.c", N, "", 0, byName},
    // ViewLogic (+5 past the end)
    {"ViewLogic", "error at line 12 of the netlist", J, "", 12, active},
    {"ViewLogic", "ERROR LINE:  7", J, "", 7, active},
    {"ViewLogic", "no such word", N, "", 0, active},
    {"ViewLogic", "at LINE", F, "", 0, active},
    {"ViewLogic", "at LINE1", F, "", 0, active}, // the digit lies within the 5 skipped
    // Borland
    {"Borland", "Error E2451 test.c 12: Undefined symbol", J, "test.c", 12, byName},
    {"Borland", "Warning W8004 C:\\src\\a_b.c 7: x", J, "C:\\src\\a_b.c", 7, byName},
    {"Borland", "Error test.c 12 : spaced", J, "test.c", 12, byName},
    // A blank in the file name of a full path, in a folder's name too.
    {"Borland", "Error E2451 C:\\src\\a b.c 7: x", J, "C:\\src\\a b.c", 7, byName},
    {"Borland", "Error E2451 C:\\my src\\a b.c 7: x", J, "C:\\my src\\a b.c", 7, byName},
    {"Borland", "Error E2451 \\\\srv\\share\\a b.c 7: x", J, "\\\\srv\\share\\a b.c", 7, byName},
    {"Borland", "Error: ref.a51 3: unresolved", J, "ref.a51", 3, byName},
    {"Borland", "Warning: no line", N, "", 0, byName},
    {"Borland", "no colon", N, "", 0, byName},
    {"Borland", ": leading", N, "", 0, byName},
    // Motorola DSP
    {"Motorola DSP", "**** 14 [fir.asm 31]: bad", J, "fir.asm", 31, byName},
    {"Motorola DSP", "**** 14 [C:\\dsp\\my fir.asm 31]: bad", J, "C:\\dsp\\my fir.asm", 31, byName},
    {"Motorola DSP", "no bracket", N, "", 0, byName},
    // LCCWin32
    {"LCCWin32", "Error test.c: 23  undeclared identifier", J, "test.c", 23, byName},
    {"LCCWin32", "Warning x_1.c: 5 unused", J, "x_1.c", 5, byName},
    {"LCCWin32", "Error without colon", N, "", 0, byName},
    {"LCCWin32", "Note a.c: 3", N, "", 0, byName},
    // CADUL (past the end: no second colon)
    {"CADUL", "E 123: main.c: 45: syntax", J, "main.c", 45, byName},
    {"CADUL", "E 123: main.c", N, "", 0, byName},
    {"CADUL", "no colon at all", N, "", 0, byName},
    // Mitsubishi (past the end: no comma, no blank)
    {"Mitsubishi", "[Error(ccom):\tsrc.c, line 31] bad", J, "src.c", 31, byName},
    {"Mitsubishi", "[Warning(ccom):src.c,line 7] x", J, "src.c", 7, byName},
    {"Mitsubishi", "[Error(ccom): src.c, no number", N, "", 0, byName},
    {"Mitsubishi", "[Error(ccom): src.c line 31", N, "", 0, byName},
    {"Mitsubishi", "[Error(ccom): src.c,", N, "", 0, byName},
    {"Mitsubishi", "[Error(ccom): src.c,line", N, "", 0, byName},
    {"Mitsubishi", "no colon", N, "", 0, byName},
    // PC-Lint (past the end: no ")" after "file ", no digit)
    {"PC-Lint", "x.c  Warning 123: bad (line 40, file util.c)", J, "util.c", 40, byName},
    {"PC-Lint", "main.c(14) : Error 10: Expecting ';'", J, "main.c", 14, byName},
    {"PC-Lint", "--- Module: x *** LINT:   pcb.c( 9) Info", J, "pcb.c", 9, byName},
    {"PC-Lint", "Info (line 40, file util.c", N, "", 0, byName},
    {"PC-Lint", "Info (no digits here)", N, "", 0, byName},
    {"PC-Lint", "Info (line 40, util.c)", N, "", 0, byName},
    {"PC-Lint", "no parenthesis 12", N, "", 0, byName},
    // Unknown names parse nothing.
    {"None", "main.c(12): x", N, "", 0, byName},
    {"unbekannt", "main.c(12): x", N, "", 0, byName},
};

} // namespace

// Runs every row of kCases through the format named by the row and checks the outcome and, for
// jumps, the place.
TEST(DiagParse, EachFormatReadsItsLines)
{
    for (const Case& c : kCases) {
        // A line follows the clicked one, so a scan that ran past the clicked line's CR would meet
        // "next line" and give a different result.
        std::string pane = std::string(kCommand) + c.line + "\rnext line\r";
        size_t offset = std::string(kCommand).size() + 2;
        // FormatFromName maps the row's display name. The "None" and "unbekannt" rows both give
        // kNone, which parses nothing.
        diag::Target t = diag::ParseOutputLine(diag::FormatFromName(c.format), pane, offset);
        // Declared after the parse, the trace still labels every EXPECT that follows it in this
        // iteration.
        SCOPED_TRACE(std::string(c.format) + ": " + c.line);
        EXPECT_EQ(t.action, c.action);
        // Only a jump carries a place. For F and N rows the remaining fields are not compared.
        if (c.action != Action::kJump)
            continue;
        EXPECT_EQ(t.file, c.file);
        EXPECT_EQ(t.line, c.line_number);
        EXPECT_EQ(t.lookup, c.lookup);
        // Compiler messages carry no column, so every jump from the output pane has column 0.
        EXPECT_EQ(t.column, 0);
        EXPECT_EQ(t.length, -1); // the whole target line
    }
}

// Each row ends before its format's pattern is complete, and the next line supplies the missing
// parts. A jump would mean a scan crossed the CR.
TEST(DiagParse, ScansStopAtTheLineEnd)
{
    // The line after the clicked one holds what the scans look for: none of
    // it may be taken.
    const char* const lines[][2] = {
        {"Keil C", "LINE 3 OF "},
        {"CADUL", "E: main.c"},
        {"Mitsubishi", "x: src.c"},
        {"PC-Lint", "Info (line 4, file "},
        {"HPC", "\"io.c\" line"},
        {"ViewLogic", "LINE"},
        {"EMACS", "x.asm:7"},
        {"MS C/C++", "main.c(1"},
    };
    // The rows are incomplete lines, so the check only forbids a jump. A format may still focus
    // the pane or do nothing.
    for (const auto& l : lines) {
        std::string pane = std::string(kCommand) + l[1] + "\r2: 77, x.c: 5) 9 line 8: ]\r";
        // Here the click is on the clicked line's first byte, with no offset into it.
        diag::Target t =
            diag::ParseOutputLine(diag::FormatFromName(l[0]), pane, std::string(kCommand).size());
        SCOPED_TRACE(l[0]);
        EXPECT_NE(t.action, Action::kJump);
    }
}

// In this pane "one" fills offsets 0 to 2 and its CR is at 3. "two" fills 4 to 6 and its CR is at
// 7. Offset 8 is the CR of an empty line, and "three" fills 9 to 13 with no CR after it.
TEST(DiagParse, LineAtFindsTheClickedLine)
{
    std::string pane = "one\rtwo\r\rthree";
    size_t start = 99;
    // Offset 5 is inside "two". start is overwritten with 4, the line's first byte, so the 99 set
    // before shows it was written.
    EXPECT_EQ(diag::LineAt(pane, 5, &start), "two");
    EXPECT_EQ(start, 4u);
    // Offset 8 falls on the empty line between "two" and "three".
    EXPECT_EQ(diag::LineAt(pane, 8), "");
    // Offsets at the end of the pane or past it, such as 1000, give the last line, which has no CR
    // after it.
    EXPECT_EQ(diag::LineAt(pane, pane.size()), "three");
    EXPECT_EQ(diag::LineAt(pane, 1000), "three");
    // A CR LF pair also ends a line. Offset 3 is the "b", and the returned line does not begin
    // with the LF.
    EXPECT_EQ(diag::LineAt("a\r\nb", 3), "b");
    // An empty line does nothing.
    EXPECT_EQ(diag::ParseOutputLine(Format::kMSC, "a(1)\r\r", 5).action, Action::kNothing);
}

// ReadNumber reads decimal digits from the string's first byte and stops at the first non-digit.
TEST(DiagParse, NumbersAreReadFromTheStart)
{
    EXPECT_EQ(diag::ReadNumber("12abc"), 12);
    // Nothing is skipped before the digits, so a leading blank gives 0.
    EXPECT_EQ(diag::ReadNumber(" 12"), 0);
    EXPECT_EQ(diag::ReadNumber(""), 0);
    // A run far longer than any number stays at the largest value.
    EXPECT_EQ(diag::ReadNumber(std::string(200, '9')), 2147483647);
    std::string pane = std::string(kCommand) + "a.c(" + std::string(100, '7') + "): x\r";
    diag::Target t = diag::ParseOutputLine(Format::kMSC, pane, std::string(kCommand).size());
    EXPECT_EQ(t.line, 2147483647);
}

TEST(DiagParse, LongNamesAreKeptWhole)
{
    // A 40000-byte name has to come back byte for byte, so no fixed length may cut the file name.
    std::string name(40000, 'n');
    std::string pane = std::string(kCommand) + name + "(3): x\r";
    diag::Target t = diag::ParseOutputLine(Format::kMSC, pane, std::string(kCommand).size());
    EXPECT_EQ(t.file, name);
    EXPECT_EQ(t.line, 3);
}

// The place of a TASKING message is taken from the lines above the clicked one, not from the
// message itself.
TEST(DiagParse, TaskingTakesTheSourceLineAboveAndTheFileFromTheHeader)
{
    const std::string pane =
        "cc51 main.c\r\r"
        "TASKING 8051 C compiler\r"
        "listing of\r"
        "main.c:\r"
        " header end\r"
        "  17  x = y;\r"
        "E 200: undeclared 'y'\r"
        "W 530: unused\r";
    // The click is on the second message line. The parser has to look back past "E 200" to the
    // source line numbered 17.
    size_t click = pane.find("W 530");
    diag::Target t = diag::ParseOutputLine(Format::kTasking, pane, click);
    EXPECT_EQ(t.action, Action::kJump);
    EXPECT_EQ(t.file, "main.c");
    EXPECT_EQ(t.line, 17);
    EXPECT_EQ(t.lookup, Lookup::kByName);

    // Without the header the active document is meant.
    const std::string plain = "cc51 main.c\r\t23 a = 1;\rE 1: bad\r";
    t = diag::ParseOutputLine(Format::kTasking, plain, plain.find("E 1"));
    EXPECT_EQ(t.action, Action::kJump);
    EXPECT_EQ(t.lookup, Lookup::kActive);
    EXPECT_EQ(t.line, 23);

    // Message lines up to the pane's first line: nothing.
    const std::string top = "E first\rE 1: bad\r";
    // "E first" fills offsets 0 to 6 and its CR is at 7, so offset 9 lies in "E 1: bad".
    EXPECT_EQ(diag::ParseOutputLine(Format::kTasking, top, 9).action, Action::kNothing);
    // The header at the very end of the pane: nothing, no read past it.
    const std::string tail = "cc\r 5 x\rE 1\rTASKING";
    // Offset 8 is the E of "E 1". The source line " 5 x" is the line just above it.
    EXPECT_EQ(diag::ParseOutputLine(Format::kTasking, tail, 8).action, Action::kNothing);
    const std::string tail2 = "cc\r 5 x\rE 1\rTASKING 8051\rname:\rnext";
    // Here the header and a name line with its colon come after the clicked line, and the result
    // is still nothing.
    EXPECT_EQ(diag::ParseOutputLine(Format::kTasking, tail2, 8).action, Action::kNothing);
}

// Real Windows paths hold drive letters, blanks and parentheses. Where a
// format's own separators would cut such a path, the whole path is read;
// the lines above (read whole by each rule) stay as they are.
TEST(DiagParse, RealWindowsPathsAreReadWhole)
{
    // The path has a drive letter, blanks and parentheses, each of which can fall on a format's
    // own separators.
    const char* pf = "C:\\Program Files (x86)\\Kit 5\\src\\main.c";
    const std::string p(pf);
    // Like Case, but with strings so that lines can be built around p. Every row here must jump.
    struct PathCase {
        const char* format;
        std::string line;
        std::string file;
        int line_number;
        Lookup lookup;
    };
    const PathCase cases[] = {
        {"Default", "ignored LINE 4", "", 4, noOpen}, // the name is in the pane's first line, below
        {"Keil C", "*** ERROR C202 IN LINE 27 OF " + p + ": 'x': undefined", p, 27, byName},
        {"Keil C", "*** ERROR C202 IN LINE 27 OF C:\\My Files\\MAIN.C: 'x'", "C:\\My Files\\MAIN.C", 27, byName},
        {"Microtec PPC", "\"" + p + "\", line 88: error", p, 88, byName},
        {"EMACS", p + ":33: bad operand", p, 33, byName},
        {"HPC", "\"" + p + "\", line 19: bad", p, 19, byName},
        {"MS C/C++", p + "(120) : error C2065", p, 120, byName},
        {"MS C/C++", "C:\\Copy (2)\\a.c(7): error", "C:\\Copy (2)\\a.c", 7, byName},
        {"MS C/C++", "C:\\dir(1)\\a.c(7) : error", "C:\\dir(1)\\a.c", 7, byName},
        {"GNU166", p + ":15: warning: unused", p, 15, byName},
        {"ViewLogic", "error at line 12 of " + p, "", 12, active},
        {"Borland", "Error E2451 " + p + " 12: Undefined symbol", p, 12, byName},
        {"Borland", "Error E2451 D:\\work\\x.c 3: y", "D:\\work\\x.c", 3, byName},
        {"Motorola DSP", "**** 14 [" + p + " 31]: bad", p, 31, byName},
        {"LCCWin32", "Error " + p + ": 23  undeclared identifier", p, 23, byName},
        {"LCCWin32", "Warning C:\\src\\x_1.c: 5 unused", "C:\\src\\x_1.c", 5, byName},
        {"CADUL", "E 123: " + p + ": 45: syntax", p, 45, byName},
        {"Mitsubishi", "[Error(ccom): " + p + ", line 31] bad", p, 31, byName},
        {"PC-Lint", p + "(14) : Error 10: Expecting ';'", p, 14, byName},
        {"PC-Lint", "x.c  Warning 123: bad (line 40, file " + p + ")", p, 40, byName},
        {"PC-Lint", "Info (line 7, file C:\\Copy (2)\\(a).c) more", "C:\\Copy (2)\\(a).c", 7, byName},
        // Network paths, with and without blanks.
        {"LCCWin32", "Error \\\\srv\\src\\test.c: 23  undeclared", "\\\\srv\\src\\test.c", 23, byName},
        {"LCCWin32", "Warning \\\\srv\\My Files\\x.c: 5 unused", "\\\\srv\\My Files\\x.c", 5, byName},
        {"Borland", "Error E2451 \\\\srv\\My Files\\test.c 12: Undefined", "\\\\srv\\My Files\\test.c", 12, byName},
        {"Borland", "Error E2451 \\\\srv\\src\\test.c 12: Undefined", "\\\\srv\\src\\test.c", 12, byName},
        // Paths written with "/".
        {"Keil C", "*** ERROR C202 IN LINE 27 OF ./SRC/MAIN.C: 'x': undefined", "MAIN.C", 27, byName},
        {"Keil C", "*** WARNING IN LINE 9 OF C:/src/util.c: unused", "C:/src/util.c", 9, byName},
        {"Keil C", "*** WARNING IN LINE 9 OF C:/My Files/util.c: unused", "C:/My Files/util.c", 9, byName},
    };
    const std::string command = "c:\\tools\\cc.exe \"" + p + "\" -x\r\r";
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + ": " + c.line);
        std::string pane = command + c.line + "\rnext line\r";
        // As in the table test, the click lies two bytes into the clicked line.
        diag::Target t = diag::ParseOutputLine(diag::FormatFromName(c.format), pane, command.size() + 2);
        EXPECT_EQ(t.action, Action::kJump);
        EXPECT_EQ(t.file, std::string(c.format) == "Default" ? p : c.file);
        EXPECT_EQ(t.line, c.line_number);
        EXPECT_EQ(t.lookup, c.lookup);
    }
    // TASKING: the source line above, the file named in the header.
    const std::string tasking = "cc\rTASKING 8051 compiler\r" + p + ":\r 12 x = 1;\rE 100: bad\r";
    diag::Target t = diag::ParseOutputLine(Format::kTasking, tasking, tasking.find("E 100"));
    EXPECT_EQ(t.action, Action::kJump);
    EXPECT_EQ(t.line, 12);
    EXPECT_EQ(t.file, p);
    // A network path with a blank in a folder name, given as the header's file.
    const std::string network = "cc\rTASKING 8051 compiler\r\\\\srv\\My Files\\m.c:\r 3 x;\rE 1: bad\r";
    t = diag::ParseOutputLine(Format::kTasking, network, network.find("E 1"));
    EXPECT_EQ(t.file, "\\\\srv\\My Files\\m.c");
    EXPECT_EQ(t.line, 3);

    // "Default": the file is the word behind the program, whose own path
    // may hold blanks and parentheses.
    const struct {
        std::string command;
        std::string file;
    } commands[] = {
        {"C:\\Program Files (x86)\\Kit\\cc.exe main.c -x", "main.c"},
        {"C:\\Program Files (x86)\\Kit\\CC.EXE \"" + p + "\" -x", p},
        {"\"C:\\Program Files\\Kit\\cc\" main.c", "main.c"},
        {"C:\\Program Files\\Kit\\make.bat util.c", "util.c"},
        {"cc main.c", "main.c"},
        {"c:\\tools\\cc.exe x.c", "x.c"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        // The pane holds the command, an empty line and a Default message. The click falls on the
        // "E" of "Error".
        const std::string pane = c.command + "\r\rError LINE 8\r";
        t = diag::ParseOutputLine(Format::kDefault, pane, pane.find("Error"));
        EXPECT_EQ(t.action, Action::kJump);
        EXPECT_EQ(t.file, c.file);
        EXPECT_EQ(t.line, 8);
    }

    // Search results and tags that the program wrote itself.
    for (bool search : {true, false}) {
        for (const std::string& text : {std::string("f(3,4): g(5)"), std::string("plain")}) {
            std::string line = p + "(10,5): " + text;
            if (!search)
                line = p + "(10): " + text;
            SCOPED_TRACE(line);
            diag::Target r = diag::ParseResultLine(line, search, 1);
            ASSERT_EQ(r.action, Action::kJump);
            EXPECT_EQ(r.file, p);
            EXPECT_EQ(r.line, 10);
            // The result line's column counts from 1 and Target's column counts from 0, so 5
            // becomes 4. Tag lines carry no column and give 0.
            EXPECT_EQ(r.column, search ? 4 : 0);
        }
    }
    // Only the group of parentheses just before the colon is the place. "(2)" and "(1)" in the
    // folder names stay part of the file name.
    diag::Target copy = diag::ParseResultLine("C:\\Copy (2)\\a(1)\\b.c(7,1): x", true, 1);
    EXPECT_EQ(copy.file, "C:\\Copy (2)\\a(1)\\b.c");
    EXPECT_EQ(copy.line, 7);
}

TEST(DiagParse, SearchAndTagLines)
{
    // Unlike Case, these rows also check the column and the selection length the result gives.
    struct ResultCase {
        const char* line;
        bool search;
        Action action;
        const char* file;
        int line_number;
        int column;
        int length;
    };
    const ResultCase cases[] = {
        {"C:\\a\\b.c(10,5): text", true, J, "C:\\a\\b.c", 10, 4, 1},
        {"C:\\a\\b.c(10,0): text", true, J, "C:\\a\\b.c", 10, -1, 1},
        {"C:\\a\\b.c(10): text", true, J, "C:\\a\\b.c", 10, 0, 0},
        {"C:\\a\\b.c(10,5): text", false, J, "C:\\a\\b.c", 10, 0, 0},
        {"x.c(999999,1): t", false, J, "x.c", 999999, 0, 0},
        {"x.c(1234567,1): t", false, N, "", 0, 0, 0}, // a 7-digit number
        {"x.c(0,1): t", true, F, "", 0, 0, 0},
        {"x.c 10,1: t", true, N, "", 0, 0, 0},
        {"x.c(10,1: t", true, N, "", 0, 0, 0},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The third argument is 1 in every call of this test.
        diag::Target t = diag::ParseResultLine(c.line, c.search, 1);
        EXPECT_EQ(t.action, c.action);
        if (c.action != Action::kJump)
            continue;
        EXPECT_EQ(t.file, c.file);
        EXPECT_EQ(t.line, c.line_number);
        EXPECT_EQ(t.column, c.column);
        EXPECT_EQ(t.length, c.length);
        // Result lines always name a full path, so a jump looks the document up by full path,
        // unlike the compiler formats.
        EXPECT_EQ(t.lookup, Lookup::kByFullPath);
    }
}

TEST(DiagParse, FormatNames)
{
    EXPECT_EQ(diag::FormatFromName("MS C/C++"), Format::kMSC);
    // The name has to match byte for byte, and a near miss falls back to kNone.
    EXPECT_EQ(diag::FormatFromName("ms c/c++"), Format::kNone); // exact comparison
    EXPECT_EQ(diag::FormatFromName("None"), Format::kNone);
    // FormatName gives back the same display name that the table rows use.
    EXPECT_STREQ(diag::FormatName(Format::kPCLint), "PC-Lint");
}
