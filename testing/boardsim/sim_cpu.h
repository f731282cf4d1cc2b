// The 8051 core of the simulated board: the whole instruction set over the
// internal RAM, the special function registers and one 64 KB memory that
// is both code and external data (the board runs programs from its RAM, so
// MOVX reaches the program's own memory). No interrupts and no peripherals:
// the ports, timers and serial port are plain registers.
#pragma once

#include <cstdint>

enum SimSfr {
    SFR_SP = 0x81,
    SFR_DPL = 0x82,
    SFR_DPH = 0x83,
    SFR_P2 = 0xA0,
    SFR_PSW = 0xD0,
    SFR_ACC = 0xE0,
    SFR_B = 0xF0,
};

enum SimPswBit { PSW_CY = 0x80, PSW_AC = 0x40, PSW_OV = 0x04, PSW_P = 0x01 };

struct SimCpu {
    uint8_t iram[256]; // internal RAM: 0x00..0x7F also direct, 0x80..0xFF indirect only
    uint8_t sfr[128];  // direct addresses 0x80..0xFF
    uint16_t pc;
    uint32_t external_writes; // MOVX writes so far
};

// The state after a reset: SP 7, the ports 0xFF, everything else 0.
void sim_cpu_reset(SimCpu* cpu);
// A direct address as the program reads and writes it (below 0x80 the
// internal RAM, from 0x80 on the special function registers).
uint8_t sim_cpu_direct(const SimCpu* cpu, int address);
void sim_cpu_set_direct(SimCpu* cpu, int address, uint8_t value);
// Register Rn of the bank that PSW selects.
uint8_t sim_cpu_register(const SimCpu* cpu, int n);
// Executes the instruction at the PC over memory (64 KB, code and external
// data alike) and moves the PC on.
void sim_cpu_step(SimCpu* cpu, uint8_t* memory);
