// The flagged breakpoints of the loaded image against the simulated board:
// planted again in address order, and taken out so that the board's RAM
// holds the downloaded program again; a board that is not in its monitor is
// stopped first when the user agrees, and the user is told what stays.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "target/quibex/breakpoints.h"
#include "target/quibex/session.h"
#include "target/quibex/source_model.h"
#include "target/seriallink/listing.h"
#include "target/seriallink/serlink.h"
#include "target/seriallink/target_image.h"
#include "target/seriallink/tests/board_fixture.h"
#include "target/seriallink/tests/report_capture.h"
#include "testing/kit/test_kit.h"

namespace {

const std::vector<uint8_t> planted_call = {0x12, 0x00, 0x03};

// Flags breakpoints at the offsets, in the order given.
void flag(std::initializer_list<int32_t> offsets)
{
    for (int32_t offset : offsets)
        image_set_flags(offset, IF_BREAK, 0);
}

std::vector<int32_t> flagged()
{
    std::vector<int32_t> out;
    for (int32_t offset = 0; offset < image_size(); offset++)
        if (image_flags(offset) & IF_BREAK)
            out.push_back(offset);
    return out;
}

TEST_F(Board, FlaggedBreakpointsArePlantedInAddressOrder)
{
    load(sample_program(), 0x8000);
    ASSERT_EQ(download(), 0);
    flag({0x20, 0x05, 0x10});
    ASSERT_EQ(plant_flagged_breakpoints(), 0);
    EXPECT_EQ(sim().planted, (std::vector<int>{0x8005, 0x8010, 0x8020}));
    for (int address : {0x8005, 0x8010, 0x8020})
        EXPECT_EQ(board_ram(address, 3), planted_call) << std::hex << address;
    EXPECT_EQ(flagged(), (std::vector<int32_t>{0x05, 0x10, 0x20}));
}

TEST_F(Board, TakingBreakpointsOutWritesTheProgramBack)
{
    const std::vector<uint8_t> program = sample_program();
    load(program, 0x8000);
    ASSERT_EQ(download(), 0);
    flag({0x05, 0x10});
    ASSERT_EQ(plant_flagged_breakpoints(), 0);
    ASSERT_NE(board_ram(0x8000, static_cast<int>(program.size())), program);
    EXPECT_EQ(take_out_breakpoints(), 0);
    EXPECT_EQ(board_ram(0x8000, static_cast<int>(program.size())), program);
    EXPECT_TRUE(flagged().empty());
    // Nothing left to take out: nothing is sent.
    const int blocks = sim().write_blocks;
    EXPECT_EQ(take_out_breakpoints(), 0);
    EXPECT_EQ(sim().write_blocks, blocks);
}

// A program that waits in a jump to itself at its start: its other lines
// are never executed, so breakpoints there stay planted while it runs.
std::vector<uint8_t> waiting_program()
{
    std::vector<uint8_t> code(32, 0x00);
    code[0] = 0x80;
    code[1] = 0xFE;
    return code;
}

// The user's answer to the question, and what the user was asked and told.
class ScriptedUser : public BreakpointUser {
public:
    explicit ScriptedUser(bool yes) : yes_(yes) {}
    bool Ask(const std::string& question) override
    {
        asked.push_back(question);
        return yes_;
    }
    void Tell(const std::string& text) override { told.push_back(text); }
    std::vector<std::string> asked, told;

private:
    bool yes_;
};

class Releasing : public Board {
protected:
    // Downloads the waiting program, plants breakpoints at $8005 and $8010
    // and runs it.
    void RunWithTwoBreakpoints()
    {
        load(waiting_program(), 0x8000);
        ASSERT_EQ(download(), 0);
        flag({0x05, 0x10});
        ASSERT_EQ(plant_flagged_breakpoints(), 0);
        ASSERT_EQ(ser_command(SC_RUN), 0);
        ASSERT_TRUE(wait_for([] { return ser_link.board_state == BS_RUN; }));
    }
};

const std::string question =
    "Breakpoints are planted in the board's RAM at Adr. $8005, $8010, and the board is not in its monitor "
    "(state \"Run\").\nStop the program and take them out?";

TEST_F(Releasing, ARunningBoardIsStoppedWhenTheUserAgrees)
{
    const std::vector<uint8_t> program = waiting_program();
    RunWithTwoBreakpoints();
    ScriptedUser user(true);
    EXPECT_EQ(release_breakpoints(user), 0);
    EXPECT_EQ(user.asked, std::vector<std::string>{question});
    EXPECT_TRUE(user.told.empty());
    EXPECT_EQ(ser_link.board_state, BS_MONITOR);
    EXPECT_EQ(board_ram(0x8000, static_cast<int>(program.size())), program);
    EXPECT_TRUE(flagged().empty());
}

TEST_F(Releasing, WhenTheUserDeclinesTheUserIsToldWhatStays)
{
    RunWithTwoBreakpoints();
    ScriptedUser user(false);
    EXPECT_EQ(release_breakpoints(user), 2);
    EXPECT_EQ(user.asked, std::vector<std::string>{question});
    EXPECT_EQ(user.told, std::vector<std::string>{"Breakpoints remain in the board's RAM at Adr. $8005, $8010."});
    EXPECT_EQ(ser_link.board_state, BS_RUN);
    EXPECT_EQ(board_ram(0x8005, 3), planted_call);
    EXPECT_EQ(board_ram(0x8010, 3), planted_call);
}

TEST_F(Releasing, ABoardThatDoesNotAnswerIsToldAbout)
{
    RunWithTwoBreakpoints();
    sim().faults.silent = 1;
    ReportCapture reports;
    ScriptedUser user(true);
    EXPECT_EQ(release_breakpoints(user), 2);
    EXPECT_EQ(user.asked.size(), 1u);
    EXPECT_EQ(user.told, std::vector<std::string>{
                             "The board does not answer: breakpoints remain in its RAM at Adr. $8005, $8010."});
    EXPECT_EQ(reports.text(), "Error: Command error: incorrect or missing response (Code -3)\n");
    EXPECT_EQ(board_ram(0x8005, 3), planted_call);
}

// In the monitor nothing is asked; a breakpoint the program stepped off
// (its bytes the program's own while the PC stands inside them) needs no
// writing back.
TEST_F(Releasing, AStoppedBoardAsksNothing)
{
    const std::vector<uint8_t> program = sample_program();
    load(program, 0x8000);
    ASSERT_EQ(download(), 0);
    flag({0x05, 0x10});
    ASSERT_EQ(plant_flagged_breakpoints(), 0);
    ASSERT_EQ(ser_command(SC_RUN), 0);
    ASSERT_TRUE(wait_for([] { return ser_link.board_state == BS_MONITOR && ser_link.current_pc == 0x8005; }));
    ASSERT_EQ(ser_command(SC_RUN), 0);
    ASSERT_TRUE(wait_for([] { return ser_link.board_state == BS_MONITOR && ser_link.current_pc == 0x8010; }));
    // nop at $8010: one step leaves the PC inside its breakpoint's bytes.
    ASSERT_EQ(ser_command(SC_STEP_ASM), 0);
    ASSERT_TRUE(wait_for([] { return ser_link.board_state == BS_MONITOR && ser_link.current_pc == 0x8011; }));
    EXPECT_EQ(planted_breakpoints(), std::vector<int32_t>{0x8005});

    const int blocks = sim().write_blocks;
    ScriptedUser user(false);
    EXPECT_EQ(release_breakpoints(user), 0);
    EXPECT_TRUE(user.asked.empty());
    EXPECT_TRUE(user.told.empty());
    EXPECT_EQ(sim().write_blocks, blocks + 1);
    EXPECT_EQ(board_ram(0x8000, static_cast<int>(program.size())), program);
    EXPECT_TRUE(flagged().empty());
}

// A real program: CRCs, then a sort, in external RAM. Breakpoints stand on
// every instruction line that takes one, as a user clicks them, and the
// program goes on from each stop by turns with F9, F2, F3 and F4 (each
// breakpoint is cleared after its second stop, to keep the test short),
// while the board checks that it never executes a planted byte. It
// computes what it computes without them.
const char* const crc_and_sort =
    "; CRC-16 (polynomial 1021h) of the numbers 1 and 2 in the high byte, stored\n"
    "; high byte first at 9000h; then the bytes of unsorted, sorted upward at 9100h.\n"
    "        .segment code,org 0\n"
    "main:   mov     dptr,#9000h\n"
    "        mov     r7,#1\n"
    "table:  mov     a,r7\n"
    "        acall   crc\n"
    "        mov     a,r3\n"
    "        movx    @dptr,a\n"
    "        inc     dptr\n"
    "        mov     a,r2\n"
    "        movx    @dptr,a\n"
    "        inc     dptr\n"
    "        inc     r7\n"
    "        cjne    r7,#3,table\n"
    "        mov     r7,#0\n"
    "copy:   lcall   fetch\n"
    "        mov     83h,#91h\n"
    "        mov     82h,r7\n"
    "        movx    @dptr,a\n"
    "        inc     r7\n"
    "        cjne    r7,#5,copy\n"
    "        mov     0A0h,#91h\n"
    "sort:   mov     r5,#0\n"
    "        mov     r0,#0\n"
    "        mov     r6,#4\n"
    "pass:   movx    a,@r0\n"
    "        mov     r4,a\n"
    "        inc     r0\n"
    "        movx    a,@r0\n"
    "        clr     c\n"
    "        subb    a,r4\n"
    "        jnc     ordered\n"
    "        movx    a,@r0\n"
    "        xch     a,r4\n"
    "        movx    @r0,a\n"
    "        dec     r0\n"
    "        mov     a,r4\n"
    "        movx    @r0,a\n"
    "        inc     r0\n"
    "        mov     r5,#1\n"
    "ordered: djnz   r6,pass\n"
    "        cjne    r5,#0,sort\n"
    "done:   sjmp    done\n"
    "        nop\n"
    "        nop\n"
    "crc:    mov     r3,a\n"
    "        mov     r2,#0\n"
    "        mov     r6,#8\n"
    "shift:  clr     c\n"
    "        mov     a,r2\n"
    "        rlc     a\n"
    "        mov     r2,a\n"
    "        mov     a,r3\n"
    "        rlc     a\n"
    "        mov     r3,a\n"
    "        jnc     next\n"
    "        xrl     02h,#21h\n"
    "        xrl     03h,#10h\n"
    "next:   djnz    r6,shift\n"
    "        ret\n"
    "fetch:  mov     a,r7\n"
    "        mov     dptr,#unsorted\n"
    "        movc    a,@a+dptr\n"
    "        ret\n"
    "unsorted: .dc.b 5Ah,03h,0F0h,27h,11h\n";

// What the program leaves at $9000 (the CRCs) and $9100 (the sorted bytes).
std::vector<uint8_t> crc_table()
{
    std::vector<uint8_t> out;
    for (unsigned i = 1; i <= 2; i++) {
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; bit++)
            crc = (crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1) & 0xFFFF;
        out.push_back(static_cast<uint8_t>(crc >> 8));
        out.push_back(static_cast<uint8_t>(crc));
    }
    return out;
}
const std::vector<uint8_t> sorted_bytes = {0x03, 0x11, 0x27, 0x5A, 0xF0};

TEST_F(Board, ARealProgramComputesTheSameWithBreakpointsOnEveryLine)
{
    const std::string folder = test_folder("crc");
    write_file(folder + "/crc.s51", crc_and_sort);
    std::string report;
    ASSERT_TRUE(link_program(folder, "crc", {"crc"}, &report)) << report;
    StagedSession staged;
    ASSERT_EQ(stage_session(folder + "/crc.bin", &staged), 0);
    commit_session(&staged);
    ASSERT_EQ(download(), 0);

    // Every instruction line that takes a breakpoint (the data table at the
    // end, whose bytes MOVC reads, gets none).
    const ListingLabel* data = find_label("unsorted");
    ASSERT_NE(data, nullptr);
    const int32_t data_address = listing.lines[data->line_number]->address;
    int planted = 0;
    for (int i = 0; i < listing.line_count; i++) {
        const ListingLine* line = listing.lines[i];
        if (line->address >= data_address)
            continue;
        if (breakpoint_action(line, 1, ser_link.current_pc) != BREAK_SET)
            continue;
        ser_link.command_address = line->address;
        ASSERT_EQ(ser_command(SC_SET_BREAK), 0);
        image_set_flags(line->address - 0x8000, IF_BREAK, 0);
        planted++;
    }
    EXPECT_GT(planted, 15);

    // It ends waiting in a jump to itself at "done".
    const ListingLabel* done = find_label("done");
    ASSERT_NE(done, nullptr);
    const int32_t end = listing.lines[done->line_number]->address;
    const int keys[] = {SC_RUN, SC_STEP_ASM, SC_STEP_HLL, SC_ANIM_ASM};
    auto greetings = [] {
        const std::string text = terminal_text();
        size_t n = 0;
        for (size_t at = text.find("Hello from the board"); at != std::string::npos;
             at = text.find("Hello from the board", at + 1))
            n++;
        return n;
    };
    std::map<int32_t, int> stops_at;
    int stops = 0;
    for (; stops < 1000; stops++) {
        const int32_t pc = ser_link.current_pc;
        if ((image_flags(pc - 0x8000) & IF_BREAK) && ++stops_at[pc] == 2) {
            ser_link.command_address = pc;
            ASSERT_EQ(ser_command(SC_CLEAR_BREAK), 0);
            image_set_flags(pc - 0x8000, 0, IF_BREAK);
        }
        const size_t before = greetings();
        const int key = keys[stops % 4];
        ASSERT_EQ(key == SC_ANIM_ASM ? finish(key) : ser_command(key), 0);
        ASSERT_TRUE(wait_for([before, end, &greetings] {
            const int state = ser_link.board_state;
            return state == BS_MONITOR || (state == BS_RUN && greetings() > before) ||
                   (state == BS_ANIM_ASM && ser_link.current_pc == end);
        })) << "stop " << stops << " state " << ser_link.board_state;
        if (ser_link.current_pc == end || ser_link.board_state == BS_RUN)
            break;
    }
    EXPECT_LT(stops, 1000);
    EXPECT_EQ(board_ram(0x9000, 4), crc_table());
    EXPECT_EQ(board_ram(0x9100, 5), sorted_bytes);
    free_listing();
}

} // namespace
