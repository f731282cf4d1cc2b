// The source view's decisions: scrolling, markers, breakpoint clicks,
// labels and the PC line, over a small listing and image.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "target/quibex/source_model.h"
#include "core_fixture.h"
#include "target/quibex/session.h"
#include "target/seriallink/listing.h"
#include "target/seriallink/target_image.h"
#include "testing/kit/test_kit.h"

namespace {

TEST(SourceScroll, CodesMoveTheTopLineWithinTheListing)
{
    struct Case {
        int code, top, thumb, expected;
    } cases[] = {
        {SCROLL_LINE_UP, 5, 0, 4},       {SCROLL_LINE_UP, 0, 0, 0},
        {SCROLL_LINE_DOWN, 5, 0, 6},     {SCROLL_LINE_DOWN, 80, 0, 80},
        {SCROLL_PAGE_UP, 30, 0, 10},     {SCROLL_PAGE_UP, 5, 0, 0},
        {SCROLL_PAGE_DOWN, 30, 0, 50},   {SCROLL_PAGE_DOWN, 70, 0, 80},
        {SCROLL_THUMB_TRACK, 0, 42, 42}, {SCROLL_THUMB_POSITION, 0, 99, 80},
        {SCROLL_TOP, 50, 0, 0},          {SCROLL_BOTTOM, 0, 0, 80},
        {8 /* end of scroll */, 33, 0, 33},
    };
    // 100 lines, 20 visible.
    for (const Case& c : cases)
        EXPECT_EQ(scrolled_top_line(c.code, c.top, c.thumb, 100, 20), c.expected)
            << c.code << " from " << c.top;
    // A listing shorter than the view stays at its top.
    EXPECT_EQ(scrolled_top_line(SCROLL_BOTTOM, 0, 0, 5, 20), 0);
    EXPECT_EQ(quarter_top_line(50, 20), 45);
    EXPECT_EQ(quarter_top_line(3, 20), 0);
}

// Loads the image (at $8000) and its listing as the session's pair, in a
// folder of the name.
void load_pair(const std::string& name, const std::string& image, const std::string& listing_text)
{
    free_listing();
    free_image();
    const std::string folder = test_folder(name);
    write_file(folder + "/" + name + ".bin", image + std::string("\0\0\x80\0", 4));
    write_file(folder + "/" + name + ".lst", listing_text);
    StagedSession staged;
    ASSERT_EQ(stage_session(folder + "/" + name + ".bin", &staged), 0);
    commit_session(&staged);
}

// Image at $8000: mov a,#1 | lcall 8009 | label: 5 bytes of data | ret.
class Model : public testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<uint8_t> bytes = {0x74, 0x01, 0x12, 0x80, 0x09, 0x00, 0x00, 0x00, 0x00, 0x22,
                                            0x00, 0x00, 0x00, 0x22};
        const char* const text =
            "listing:m.lst\n"                                            // 0
            "                        :>int main(void)\n"                   // 1
            "co:8000: 74 01          : start: mov a,#1\n"                  // 2
            "co:8002: 12 80 09       :        lcall sub\n"                 // 3
            "co:8005: 00 00 00 00    :        nop\n"                       // 4
            "co:8009: 22             : sub:   ret\n"                       // 5
            "co:800a: 00             :        nop\n"                       // 6
            "co:800b: 00             :        nop\n"                       // 7
            "co:800c: 00             :        nop\n"                       // 8
            "co:800d: 22             :        ret\n"                       // 9
            "dr:0020: xx             : buf:   ds 1\n"                      // 10
            "                        :>}\n";                              // 11
        ASSERT_NO_FATAL_FAILURE(load_pair("m", std::string(bytes.begin(), bytes.end()), text));
    }
    void TearDown() override
    {
        free_listing();
        free_image();
    }
    const ListingLine* Line(int i) const { return listing.lines[i]; }
};

TEST_F(Model, MarkersFollowTheLineAndItsFlags)
{
    image_set_flags(3, IF_BREAK, 0); // a breakpoint at $8003 (inside a line) changes nothing shown
    image_set_flags(0x0a, IF_BREAK, 0);
    struct Case {
        int line;
        int32_t pc;
        int marker;
        bool pc_line, echo;
    } cases[] = {
        {3, -1, MARKER_ASSPC, false, false},
        {2, -1, MARKER_ASSJMP2, false, false},
        {3, 0x8002, MARKER_AKTPC, true, false},
        {5, -1, MARKER_ASSJMP2, false, false},
        {6, -1, MARKER_ASSBRK, false, false},
        {6, 0x800a, MARKER_AKTBRKPC, true, false},
        {10, 0x20, MARKER_ASSNO, false, false},
        {0, -1, MARKER_ASSNO, false, false},
        {1, -1, MARKER_CPC, false, true},
        {11, -1, MARKER_CNOPC, false, true},
    };
    for (const Case& c : cases) {
        LineLook look = line_look(Line(c.line), c.pc);
        EXPECT_EQ(look.marker, c.marker) << "line " << c.line;
        EXPECT_EQ(look.pc_line, c.pc_line) << "line " << c.line;
        EXPECT_EQ(look.echo, c.echo) << "line " << c.line;
    }
}

TEST_F(Model, ClicksSetClearOrRefuseBreakpoints)
{
    // A breakpoint takes three bytes: the two after it must carry neither
    // a label nor a breakpoint, the two before it no breakpoint.
    image_set_flags(0x0b, IF_BREAK, 0); // $800b
    struct Case {
        int line;
        int column;
        int32_t pc;
        BreakAction action;
    } cases[] = {
        {2, 3, -1, BREAK_SET},
        {2, 200, -1, BREAK_IGNORE},   // right of the text
        {0, 3, -1, BREAK_IGNORE},     // no address
        {10, 3, -1, BREAK_IGNORE},    // data memory
        {1, 30, -1, BREAK_IGNORE},    // a source echo
        {3, 3, 0x8004, BREAK_IGNORE}, // two bytes below the PC
        {3, 3, 0x8003, BREAK_IGNORE}, // one byte below the PC
        {3, 3, 0x8002, BREAK_SET},    // at the PC
        {5, 3, -1, BREAK_NO_SPACE},   // $800b two bytes on
        {6, 3, -1, BREAK_NO_SPACE},   // $800b one byte on
        {7, 3, -1, BREAK_CLEAR},
        {8, 3, -1, BREAK_OUTSIDE},    // two bytes before the end: no room for three
    };
    for (const Case& c : cases)
        EXPECT_EQ(breakpoint_action(Line(c.line), c.column, c.pc), c.action) << "line " << c.line;

    // A label in the way, and a breakpoint just before.
    image_set_flags(0x06, IF_LABEL, 0);
    EXPECT_EQ(breakpoint_action(Line(4), 3, -1), BREAK_NO_SPACE);
    image_set_flags(0x00, IF_BREAK, 0);
    EXPECT_EQ(breakpoint_action(Line(3), 3, -1), BREAK_NO_SPACE);
}

// A two-byte call returns into the third byte of a breakpoint on it,
// whenever the call returns (and the click may come while it is under
// way): such a breakpoint is refused with the reason; a long call returns
// past the breakpoint's bytes.
TEST(SourceModelCalls, ABreakpointOnACallThatReturnsIntoItIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(load_pair("c", std::string("\x11\x05\x12\x80\x05\x22\x00\x00\x00", 9),
                                      "listing:c.lst\n"
                                      "co:8000: 11 05          : main:  acall sub\n"
                                      "co:8002: 12 80 05       :        lcall sub\n"
                                      "co:8005: 22             : sub:   ret\n"
                                      "co:8006: 00             :        nop\n"
                                      "co:8007: 00             :        nop\n"
                                      "co:8008: 00             :        nop\n"));
    EXPECT_EQ(breakpoint_action(listing.lines[1], 3, -1), BREAK_ON_ACALL);
    EXPECT_EQ(breakpoint_action(listing.lines[2], 3, -1), BREAK_SET);
    EXPECT_STREQ(breakpoint_refusal(BREAK_ON_ACALL),
                 "No Breakpoint on ACALL: the call returns into the Breakpoint's 3 Bytes!");
    EXPECT_STREQ(breakpoint_refusal(BREAK_NO_SPACE), "Not enough Space for Breakpoint!");
    EXPECT_EQ(breakpoint_refusal(BREAK_SET), nullptr);
    // The box says where a breakpoint can go instead: the routine the call
    // goes to, or the line after the call.
    EXPECT_EQ(breakpoint_refusal_message(BREAK_ON_ACALL, listing.lines[1]),
              "No Breakpoint on ACALL: the call returns into the Breakpoint's 3 Bytes!\n"
              "Set it on the first line of the called routine (Adr. $8005), or on the next line (Adr. $8002).");
    EXPECT_EQ(breakpoint_refusal_message(BREAK_NO_SPACE, listing.lines[1]), "");
    // One that is there all the same is cleared by a click.
    image_set_flags(0, IF_BREAK, 0);
    EXPECT_EQ(breakpoint_action(listing.lines[1], 3, -1), BREAK_CLEAR);
    free_listing();
    free_image();
}

// A breakpoint the program went on from is out of the board's RAM while the
// PC stands in its bytes (a one-byte instruction stepped): the line shows no
// planted breakpoint, and a click drops it rather than doing nothing.
TEST_F(Model, ALiftedBreakpointShowsAsNotPlantedAndAClickDropsIt)
{
    image_set_flags(0x0a, IF_BREAK | IF_LIFTED, 0); // $800a, lifted
    EXPECT_EQ(line_look(Line(6), 0x800b).marker, MARKER_ASSPC);
    EXPECT_EQ(line_look(Line(6), -1).marker, MARKER_ASSPC);
    EXPECT_EQ(line_look(Line(6), 0x800a).marker, MARKER_AKTPC);
    EXPECT_EQ(breakpoint_action(Line(6), 3, 0x800b), BREAK_CLEAR); // one byte below the PC
    EXPECT_EQ(breakpoint_action(Line(6), 3, 0x800c), BREAK_CLEAR); // two bytes below
    EXPECT_EQ(breakpoint_action(Line(6), 3, -1), BREAK_CLEAR);
    // Planted again, it shows as planted.
    image_set_flags(0x0a, 0, IF_LIFTED);
    EXPECT_EQ(line_look(Line(6), -1).marker, MARKER_ASSBRK);
    EXPECT_EQ(line_look(Line(6), 0x800a).marker, MARKER_AKTBRKPC);
}

// A table in code memory is read by MOVC: no breakpoint may put its three
// bytes on a data line (.dc, .ds, with or without a label, in any case): on
// the line itself it is data; an instruction whose three bytes reach into
// it is told to take the line before.
TEST(SourceModelData, NoBreakpointOnDataInCodeMemory)
{
    ASSERT_NO_FATAL_FAILURE(load_pair("d", std::string("\x90\x80\x09\x93\x22\x01\x02\x03\x04\x05\x06"
                                                       "\x00\x00\x00\x00\x22", 16),
                                      "listing:d.lst\n"
                                      "co:8000: 90 80 09       : start: mov dptr,#table\n" // 1
                                      "co:8003: 93             :        movc a,@a+dptr\n"  // 2
                                      "co:8004: 22             :        ret\n"             // 3
                                      "co:8005: 01 02 03 04    :        .dc.b 1,2,3,4\n"   // 4
                                      "co:8009: 05 06          : table: .DC.B 5,6\n"       // 5
                                      "co:800b: 00 00          :        .ds.b 2\n"         // 6
                                      "co:800d: 00             : next:  nop\n"             // 7
                                      "co:800e: 00             :        nop\n"             // 8
                                      "co:800f: 22             :        ret\n"));          // 9
    const struct {
        int line;
        BreakAction action;
    } cases[] = {
        {1, BREAK_SET},     {2, BREAK_BEFORE_DATA}, {3, BREAK_BEFORE_DATA}, {4, BREAK_ON_DATA},
        {5, BREAK_ON_DATA}, {6, BREAK_ON_DATA},     {7, BREAK_SET},
    };
    for (const auto& c : cases)
        EXPECT_EQ(breakpoint_action(listing.lines[c.line], 3, -1), c.action) << listing.lines[c.line]->text;
    EXPECT_FALSE(is_instruction_line(listing.lines[5]));
    EXPECT_TRUE(is_instruction_line(listing.lines[7]));
    EXPECT_STREQ(breakpoint_refusal(BREAK_ON_DATA), "No Breakpoint on Data: MOVC would read the Breakpoint's 3 Bytes!");
    EXPECT_NE(breakpoint_refusal_message(BREAK_ON_DATA, listing.lines[4]).find("instruction line"), std::string::npos);
    EXPECT_NE(breakpoint_refusal_message(BREAK_BEFORE_DATA, listing.lines[3])
                  .find("its breakpoint would cover the table behind it; set it on the line before"),
              std::string::npos);
    // One that stands there all the same (an older listing) is cleared.
    image_set_flags(5, IF_BREAK, 0);
    EXPECT_EQ(breakpoint_action(listing.lines[4], 3, -1), BREAK_CLEAR);
    free_listing();
    free_image();
}

// Data is what no listed instruction covers, whatever lays it down and in
// whatever order the listing holds the modules: programs made by the
// suite's own assembler and linker, each line clicked.
TEST(SourceModelData, DataIsWhatNoListedInstructionCovers)
{
    struct Click {
        const char* line; // the statement, as the listing shows it
        BreakAction action;
    };
    struct Program {
        const char* name;
        std::vector<std::pair<std::string, std::string>> sources; // in link order; none: build_tables
        std::vector<Click> clicks;
    };
    const Program programs[] = {
        {"tables",
         {},
         {{"start:  mov dptr,#9100h", BREAK_SET},
          {"fin:    sjmp fin", BREAK_SET},
          // A macro's hidden .dc.b follows: its 3 bytes would reach into it.
          {"        inc a", BREAK_BEFORE_DATA},
          {"table:  .ibytes \"tab.bin\"", BREAK_ON_DATA},
          {"        mov a,#1", BREAK_SET}}},
        // one.obj's second segment is listed before two.obj's code, which
        // lies right behind one's table.
        {"order",
         {{"start", "        .segment code,org 0\n"
                    "        .import first,second,third\n"
                    "start:  lcall first\n"
                    "        lcall second\n"
                    "        lcall third\n"
                    "done:   sjmp done\n"},
          {"one", "        .segment code\n"
                  "first:  mov dptr,#table\n"
                  "        clr a\n"
                  "        movc a,@a+dptr\n"
                  "        ret\n"
                  "table:  .dc.b 1,2,3,4\n"
                  "        .segment other\n"
                  "second: mov a,#2\n"
                  "        ret\n"
                  "        nop\n"
                  "        .export first,second\n"},
          {"two", "        .segment code\n"
                  "third:  inc a\n"
                  "        inc a\n"
                  "        inc a\n"
                  "        ret\n"
                  "        .export third\n"}},
         {{"        clr a", BREAK_SET},
          {"        movc a,@a+dptr", BREAK_BEFORE_DATA},
          {"table:  .dc.b 1,2,3,4", BREAK_ON_DATA},
          {"third:  inc a", BREAK_SET},
          {"        inc a", BREAK_SET},
          {"second: mov a,#2", BREAK_SET}}},
    };
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const std::string folder = test_folder(std::string("data_") + program.name);
        std::vector<std::string> names;
        for (const auto& source : program.sources) {
            write_file(folder + "/" + source.first + ".s51", source.second);
            names.push_back(source.first);
        }
        std::string report;
        ASSERT_TRUE(names.empty() ? build_tables(folder, &report) : link_program(folder, program.name, names, &report))
            << report;
        free_listing();
        free_image();
        StagedSession staged;
        ASSERT_EQ(stage_session(folder + "/" + program.name + ".bin", &staged), 0);
        commit_session(&staged);
        for (const Click& click : program.clicks) {
            // The first code row of that statement.
            const ListingLine* found = nullptr;
            for (int i = 0; i < listing.line_count && !found; i++) {
                const ListingLine* line = listing.lines[i];
                if (line->kind == LK_LISTING && line->address >= 0 && std::strlen(line->text) > 26 &&
                    std::string(line->text + 26) == click.line)
                    found = line;
            }
            ASSERT_NE(found, nullptr) << click.line << "\n" << read_file(folder + "/" + program.name + ".lst");
            EXPECT_EQ(breakpoint_action(found, 3, -1), click.action) << found->text;
        }
        free_listing();
        free_image();
    }
}

TEST_F(Model, LabelsAndThePcLine)
{
    ASSERT_NE(find_label("sub"), nullptr);
    EXPECT_EQ(find_label("sub")->line_number, 5);
    EXPECT_EQ(find_label("su"), nullptr);
    EXPECT_EQ(find_label("subx"), nullptr);
    EXPECT_EQ(find_pc_line(0, 12, 0x8009), 5);
    EXPECT_EQ(find_pc_line(0, 5, 0x8009), -1);
    EXPECT_EQ(find_pc_line(0, 12, 0x20), -1);
}

// Rows of a listing may carry any 32-bit address; one with bit 31 set and
// no bytes lies in no image and is drawn and clicked as a line without an
// address (the arithmetic must not overflow: the sanitizer build checks).
TEST(SourceModelRows, AnAddressWithBit31SetLiesOutsideTheImage)
{
    ASSERT_NO_FATAL_FAILURE(load_pair("h", std::string("\x74\x01\x22", 3),
                                      "listing:h.lst\n"
                                      "co:8000: 74 01          : start: mov a,#1\n"
                                      "co:80000000:            : far:\n"
                                      "co:fffffff0:            : top:\n"
                                      "xr:80000000:            : buf:\n"
                                      "co:8002: 22             :        ret\n"));
    ASSERT_EQ(listing.line_count, 6);
    for (int i = 2; i <= 4; i++) {
        SCOPED_TRACE(listing.lines[i]->text);
        EXPECT_EQ(line_look(listing.lines[i], 0x8000).marker, MARKER_ASSNO);
        EXPECT_EQ(breakpoint_action(listing.lines[i], 1, 0x8000), BREAK_IGNORE);
        int32_t offset = 0;
        EXPECT_FALSE(image_offset_of(listing.lines[i]->address, &offset));
    }
    int32_t offset = -1;
    EXPECT_TRUE(image_offset_of(0x8002, &offset));
    EXPECT_EQ(offset, 2);
    EXPECT_FALSE(image_offset_of(0x8003, &offset));
    EXPECT_FALSE(image_offset_of(0x7fff, &offset));
    free_listing();
    free_image();
}

} // namespace
