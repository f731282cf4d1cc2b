// The flagged breakpoints of the loaded image against the simulated board:
// planted again in address order, and taken out so that the board's RAM
// holds the downloaded program again; a board that is not in its monitor is
// stopped first when the user agrees, and the user is told what stays.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "target/quibex/breakpoints.h"
#include "target/seriallink/serlink.h"
#include "target/seriallink/target_image.h"
#include "target/seriallink/tests/board_fixture.h"
#include "target/seriallink/tests/report_capture.h"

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

} // namespace
