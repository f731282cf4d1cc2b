// The simulated board's 8051 core: small programs whose results are worked
// out by hand from the instruction set's definitions (flags, stack, banks,
// bits, jumps, external and code memory).
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "testing/boardsim/board_sim.h"
#include "testing/boardsim/sim_cpu.h"

namespace {

// Selects which value an expectation checks: a register, the PC, DPTR, or a byte of internal RAM
// or of the 64 KB memory.
enum What { ACC, B, PSW, SP, PC, DPTR, IRAM, XRAM };

struct Expect {
    What what;
    int address; // IRAM, XRAM
    int value;
};

// A program placed at 0x8000, run for steps instructions and then compared with each expectation.
struct Program {
    const char* name;
    std::vector<uint8_t> code; // at $8000
    int steps;
    std::vector<Expect> expected;
};

// Lets gtest print a failing parameter by its name rather than by its bytes.
void PrintTo(const Program& p, std::ostream* out)
{
    *out << p.name;
}

// Registers are read through sim_cpu_direct as the program would read them; IRAM reads iram
// directly, so it also reaches 0x80..0xFF, and XRAM reads the shared memory at the address.
int value_of(const SimCpu& cpu, const std::vector<uint8_t>& memory, const Expect& e)
{
    switch (e.what) {
    case ACC: return sim_cpu_direct(&cpu, SFR_ACC);
    case B: return sim_cpu_direct(&cpu, SFR_B);
    case PSW: return sim_cpu_direct(&cpu, SFR_PSW);
    case SP: return sim_cpu_direct(&cpu, SFR_SP);
    case PC: return cpu.pc;
    case DPTR: return sim_cpu_direct(&cpu, SFR_DPH) << 8 | sim_cpu_direct(&cpu, SFR_DPL);
    case IRAM: return cpu.iram[e.address];
    default: return memory[static_cast<size_t>(e.address)];
    }
}

class Core : public testing::TestWithParam<Program> {};

TEST_P(Core, ComputesWhatTheInstructionSetDefines)
{
    const Program& p = GetParam();
    // The memory starts all zero, so bytes past a program decode as NOP (0x00) and extra steps
    // only move the PC on.
    std::vector<uint8_t> memory(0x10000, 0);
    std::copy(p.code.begin(), p.code.end(), memory.begin() + 0x8000);
    SimCpu cpu;
    sim_cpu_reset(&cpu);
    // With 0x8000 as the base, AJMP and ACALL targets fall in the 0x8000..0x87FF block and the
    // expected PCs are counted from there.
    cpu.pc = 0x8000;
    for (int i = 0; i < p.steps; i++)
        sim_cpu_step(&cpu, memory.data());
    // Checked only after all steps, so each expectation describes the final state.
    for (const Expect& e : p.expected)
        EXPECT_EQ(value_of(cpu, memory, e), e.value) << "what " << e.what << " at " << std::hex << e.address;
}

// PSW values include P, recomputed after each step: add_overflow leaves A 0x80 with one set bit,
// so AC 0x40, OV 0x04 and P 0x01 give 0x45; div leaves A 0x0D = 251 / 18 with three set bits and B
// 0x11 = 17, so PSW is 0x01. Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Programs, Core,
    testing::Values(
        // Flags: CY, AC, OV and the parity of A (P).
        Program{"add_overflow", {0x74, 0x7F, 0x24, 0x01}, 2, {{ACC, 0, 0x80}, {PSW, 0, 0x45}}},
        Program{"add_carry", {0x74, 0xFF, 0x24, 0x01}, 2, {{ACC, 0, 0x00}, {PSW, 0, 0xC0}}},
        Program{"addc", {0xD3, 0x74, 0x10, 0x34, 0x0F}, 3, {{ACC, 0, 0x20}, {PSW, 0, 0x41}}},
        Program{"subb_overflow", {0xC3, 0x74, 0x80, 0x94, 0x01}, 3, {{ACC, 0, 0x7F}, {PSW, 0, 0x45}}},
        Program{"subb_borrow", {0xC3, 0x74, 0x00, 0x94, 0x01}, 3, {{ACC, 0, 0xFF}, {PSW, 0, 0xC0}}},
        Program{"decimal_adjust", {0x74, 0x15, 0x24, 0x27, 0xD4}, 3, {{ACC, 0, 0x42}, {PSW, 0, 0x00}}},
        Program{"decimal_adjust_carry", {0x74, 0x99, 0x24, 0x01, 0xD4}, 3, {{ACC, 0, 0x00}, {PSW, 0, 0x80}}},
        Program{"mul", {0x74, 0x50, 0x75, 0xF0, 0xA0, 0xA4}, 3, {{ACC, 0, 0x00}, {B, 0, 0x32}, {PSW, 0, 0x04}}},
        Program{"div", {0x74, 0xFB, 0x75, 0xF0, 0x12, 0x84}, 3, {{ACC, 0, 0x0D}, {B, 0, 0x11}, {PSW, 0, 0x01}}},
        Program{"div_by_zero", {0x74, 0x05, 0x75, 0xF0, 0x00, 0x84}, 3, {{PSW, 0, 0x04}}},
        // Calls push the return address low byte first; returns pop it.
        Program{"acall",
                {0x11, 0x05, 0x80, 0xFE, 0x00, 0x74, 0x33, 0x22},
                1,
                {{PC, 0, 0x8005}, {SP, 0, 0x09}, {IRAM, 0x08, 0x02}, {IRAM, 0x09, 0x80}}},
        Program{"acall_ret", {0x11, 0x05, 0x80, 0xFE, 0x00, 0x74, 0x33, 0x22}, 3,
                {{PC, 0, 0x8002}, {SP, 0, 0x07}, {ACC, 0, 0x33}}},
        Program{"lcall",
                {0x12, 0x80, 0x06, 0x80, 0xFE, 0x00, 0x22},
                1,
                {{PC, 0, 0x8006}, {SP, 0, 0x09}, {IRAM, 0x08, 0x03}, {IRAM, 0x09, 0x80}}},
        Program{"lcall_ret", {0x12, 0x80, 0x06, 0x80, 0xFE, 0x00, 0x22}, 2, {{PC, 0, 0x8003}, {SP, 0, 0x07}}},
        Program{"push_pop", {0x74, 0x42, 0xC0, 0xE0, 0xE4, 0xD0, 0xF0}, 4,
                {{B, 0, 0x42}, {ACC, 0, 0}, {SP, 0, 0x07}, {IRAM, 0x08, 0x42}}},
        // Register banks, direct and indirect addresses.
        Program{"register_bank", {0x75, 0xD0, 0x08, 0x78, 0x05}, 2,
                {{IRAM, 0x08, 5}, {IRAM, 0x00, 0}, {PSW, 0, 0x08}}},
        Program{"mov_direct_direct", {0x75, 0x30, 0x77, 0x85, 0x30, 0x31}, 2, {{IRAM, 0x31, 0x77}}},
        Program{"inc_dec", {0x78, 0x40, 0x76, 0xFF, 0x06, 0x15, 0x41}, 4, {{IRAM, 0x40, 0x00}, {IRAM, 0x41, 0xFF}}},
        Program{"inc_dptr", {0x90, 0x12, 0xFF, 0xA3}, 2, {{DPTR, 0, 0x1300}}},
        Program{"logic_direct",
                {0x75, 0x30, 0xF0, 0x74, 0x3C, 0x52, 0x30, 0x43, 0x30, 0x01, 0x63, 0x30, 0xFF},
                5,
                {{IRAM, 0x30, 0xCE}}},
        Program{"exchanges", {0x74, 0x12, 0x75, 0x30, 0x34, 0xC5, 0x30, 0x78, 0x30, 0xD6}, 5,
                {{ACC, 0, 0x32}, {IRAM, 0x30, 0x14}, {PSW, 0, 0x01}}},
        Program{"rotations", {0x74, 0x81, 0xC3, 0x33, 0x13, 0x23, 0x03, 0xC4}, 7, {{ACC, 0, 0x18}, {PSW, 0, 0x00}}},
        // Bits of bytes $20..$2f and of the special function registers.
        Program{"bits", {0xD2, 0x00, 0xB2, 0x07, 0xA2, 0x07, 0xD2, 0xE7}, 4,
                {{IRAM, 0x20, 0x81}, {ACC, 0, 0x80}, {PSW, 0, 0x81}}},
        Program{"jbc", {0xD2, 0x05, 0x10, 0x05, 0x02, 0x74, 0x11, 0x74, 0x22}, 3,
                {{ACC, 0, 0x22}, {IRAM, 0x20, 0x00}, {PC, 0, 0x8009}}},
        // Branches.
        Program{"cjne_below", {0x74, 0x05, 0xB4, 0x07, 0x02}, 2, {{PC, 0, 0x8007}, {PSW, 0, 0x80}}},
        Program{"cjne_equal", {0x74, 0x05, 0xB4, 0x05, 0x02}, 2, {{PC, 0, 0x8005}, {PSW, 0, 0x00}}},
        Program{"djnz_loop", {0x7A, 0x03, 0x04, 0xDA, 0xFD, 0x80, 0xFE}, 7,
                {{ACC, 0, 3}, {IRAM, 0x02, 0}, {PC, 0, 0x8005}}},
        Program{"conditional_jumps",
                {0xE4, 0x60, 0x02, 0x74, 0x01, 0x04, 0x70, 0x01, 0x00, 0xD3, 0x40, 0x01, 0x00, 0x74, 0x77},
                7,
                {{ACC, 0, 0x77}, {PC, 0, 0x800F}, {PSW, 0, 0x80}}},
        Program{"jmp_a_dptr", {0x90, 0x80, 0x08, 0x74, 0x02, 0x73}, 3, {{PC, 0, 0x800A}}},
        Program{"ajmp", {0x01, 0x10}, 1, {{PC, 0, 0x8010}}},
        // External memory is the program's own RAM; MOVX @Ri takes P2 as
        // the high byte.
        Program{"movx_movc", {0x90, 0x90, 0x00, 0x74, 0x5A, 0xF0, 0xE4, 0x93}, 5,
                {{ACC, 0, 0x5A}, {XRAM, 0x9000, 0x5A}, {PSW, 0, 0x00}}},
        Program{"movx_register", {0x75, 0xA0, 0x91, 0x78, 0x10, 0x74, 0xA5, 0xF2}, 4, {{XRAM, 0x9110, 0xA5}}}),
    [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

// Every instruction that does not jump moves the PC on by its length as the
// board's length table gives it: the check for planted bytes relies on it.
TEST(CoreLengths, AgreeWithTheLengthTable)
{
    // Each opcode runs alone with zero operand bytes, so the distance stepped is its length
    // however its operands are read: 0x75 writes 0 to address 0 and still moves on by 3.
    for (int op = 0; op < 256; op++) {
        // Jumps, calls, returns and branches: their PC is their target.
        const bool jumps = (op & 0x1F) == 0x01 || (op & 0x1F) == 0x11 || op == 0x02 || op == 0x12 || op == 0x22 ||
                           op == 0x32 || op == 0x73 || op == 0x80 || op == 0x10 || op == 0x20 || op == 0x30 ||
                           op == 0x40 || op == 0x50 || op == 0x60 || op == 0x70 || (op >= 0xB4 && op <= 0xBF) ||
                           op == 0xD5 || (op >= 0xD8 && op <= 0xDF);
        // Their new PC is a target, not the end of the instruction: AJMP 0x01 with a zero operand
        // at 0x8000 goes to 0x8000, not 0x8002.
        if (jumps)
            continue;
        std::vector<uint8_t> memory(0x10000, 0);
        memory[0x8000] = static_cast<uint8_t>(op);
        SimCpu cpu;
        sim_cpu_reset(&cpu);
        cpu.pc = 0x8000;
        sim_cpu_step(&cpu, memory.data());
        // The distance the PC moved must match sim_instruction_length for the same opcode.
        EXPECT_EQ(cpu.pc - 0x8000, sim_instruction_length(op)) << std::hex << op;
    }
}

} // namespace
