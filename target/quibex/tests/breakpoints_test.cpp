// The flagged breakpoints of the loaded image against the simulated board:
// planted again in address order, and taken out so that the board's RAM
// holds the downloaded program again.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "target/quibex/breakpoints.h"
#include "target/seriallink/serlink.h"
#include "target/seriallink/target_image.h"
#include "target/seriallink/tests/board_fixture.h"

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

// A board that runs the program does not answer the monitor: its
// breakpoints stay, and so do their flags.
TEST_F(Board, ARunningBoardKeepsItsBreakpoints)
{
    load(sample_program(), 0x8000);
    ASSERT_EQ(download(), 0);
    ASSERT_EQ(ser_command(SC_RUN), 0);
    ASSERT_TRUE(wait_for([] { return ser_link.board_state == BS_RUN; }));
    flag({0x05, 0x10});
    const int blocks = sim().write_blocks;
    EXPECT_EQ(take_out_breakpoints(), 2);
    EXPECT_EQ(sim().write_blocks, blocks);
    EXPECT_EQ(flagged(), (std::vector<int32_t>{0x05, 0x10}));
}

} // namespace
