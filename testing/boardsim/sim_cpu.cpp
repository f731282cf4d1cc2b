// The 8051 instruction set of the simulated board.
#include "testing/boardsim/sim_cpu.h"

#include <cstring>

// Clears all internal RAM and every special function register before setting the non-zero ones, so
// A, B, DPTR and PSW (bank 0, no flags) start at 0; the PC and the MOVX write count are zeroed
// too.
void sim_cpu_reset(SimCpu* cpu)
{
    std::memset(cpu->iram, 0, sizeof cpu->iram);
    std::memset(cpu->sfr, 0, sizeof cpu->sfr);
    // With SP 7 the first push pre-increments to 0x08, just above register bank 0.
    cpu->sfr[SFR_SP - 0x80] = 0x07;
    // The ports sit at direct addresses 0x80, 0x90, 0xA0 and 0xB0; P2 at 0xA0 is the high byte
    // MOVX @Ri uses, so after a reset such an access lands in 0xFF00..0xFFFF.
    static const int ports[4] = {0x80, 0x90, 0xA0, 0xB0};
    for (int port : ports)
        cpu->sfr[port - 0x80] = 0xFF;
    cpu->pc = 0;
    cpu->external_writes = 0;
}

uint8_t sim_cpu_direct(const SimCpu* cpu, int address)
{
    // Only the low byte counts, so 0x1E0 reaches A at 0xE0; direct addresses 0x80..0xFF go to sfr
    // and never to the upper half of iram.
    address &= 0xFF;
    return address < 0x80 ? cpu->iram[address] : cpu->sfr[address - 0x80];
}

void sim_cpu_set_direct(SimCpu* cpu, int address, uint8_t value)
{
    address &= 0xFF;
    if (address < 0x80)
        cpu->iram[address] = value;
    else
        cpu->sfr[address - 0x80] = value;
}

// PSW bits 3 and 4 pick one of four 8-byte banks: PSW 0x08 gives base 0x08, so R0 is iram[0x08]
// and R7 is iram[0x0F]; n above 7 wraps.
uint8_t sim_cpu_register(const SimCpu* cpu, int n)
{
    return cpu->iram[(cpu->sfr[SFR_PSW - 0x80] & 0x18) + (n & 7)];
}

namespace {

// Executes one instruction: it holds the CPU, the shared code and external memory and the opcode's
// address, and run() writes the next PC back to cpu->pc.
struct Exec {
    SimCpu* cpu;
    uint8_t* mem;
    // Fixed while the instruction runs, so operand fetches and relative targets are taken from the
    // opcode's address even after cpu->pc has been written.
    uint16_t pc; // of the instruction being executed

    // Wraps at 64 KB, so an instruction at 0xFFFF reads its operand from 0x0000.
    uint8_t code(int offset) const { return mem[(pc + offset) & 0xFFFF]; }

    uint8_t& sfr(int address) { return cpu->sfr[address - 0x80]; }
    uint8_t& acc() { return sfr(SFR_ACC); }
    uint8_t& psw() { return sfr(SFR_PSW); }
    uint8_t& reg(int n) { return cpu->iram[(psw() & 0x18) + (n & 7)]; }
    // i & 1 picks R0 or R1; the register's value indexes all 256 bytes of iram, so @Ri reaches
    // 0x80..0xFF as internal RAM, not as special function registers.
    uint8_t& indirect(int i) { return cpu->iram[reg(i & 1)]; }
    uint8_t direct(int address) const { return sim_cpu_direct(cpu, address); }
    void set_direct(int address, uint8_t value) { sim_cpu_set_direct(cpu, address, value); }
    uint16_t dptr() { return static_cast<uint16_t>(sfr(SFR_DPH) << 8 | sfr(SFR_DPL)); }

    bool carry() { return (psw() & PSW_CY) != 0; }
    void set_flag(uint8_t flag, bool on) { psw() = static_cast<uint8_t>(on ? psw() | flag : psw() & ~flag); }

    // A bit address: 0x00..0x7F are the bits of bytes 0x20..0x2F, from 0x80
    // on the bits of the special function registers at multiples of 8.
    static int bit_byte(int bit) { return bit < 0x80 ? 0x20 + (bit >> 3) : bit & 0xF8; }
    // Bit 0x07 maps to byte 0x20 and bit 0xE7 to A at 0xE0; b & 7 then picks bit 7 in both.
    bool bit(int b) { return (direct(bit_byte(b)) >> (b & 7)) & 1; }
    void set_bit(int b, bool on)
    {
        // The whole byte is read and written back with one bit changed, so its other bits keep
        // their values.
        uint8_t mask = static_cast<uint8_t>(1 << (b & 7));
        uint8_t value = direct(bit_byte(b));
        set_direct(bit_byte(b), static_cast<uint8_t>(on ? value | mask : value & ~mask));
    }

    // Pre-increments SP and then stores into iram, whose 256 bytes cover any 8-bit SP; SP wraps
    // from 0xFF to 0x00.
    void push(uint8_t value)
    {
        uint8_t& sp = sfr(SFR_SP);
        sp++;
        cpu->iram[sp] = value;
    }
    // Mirrors push: it reads at SP and then decrements, so a push followed by a pop leaves SP as
    // it was.
    uint8_t pop()
    {
        uint8_t& sp = sfr(SFR_SP);
        uint8_t value = cpu->iram[sp];
        sp--;
        return value;
    }

    // CY is the carry out of bit 7, AC the carry out of bit 3, and OV is set when the carry into
    // bit 7 differs from the carry out. Example: 0x7F + 0x01 gives 0x80 with no CY, AC from 0xF +
    // 0x1, and carry6 1 against no carry out, so OV is set.
    void add(uint8_t operand, bool with_carry)
    {
        int c = with_carry && carry() ? 1 : 0;
        int a = acc();
        int sum = a + operand + c;
        set_flag(PSW_CY, sum > 0xFF);
        set_flag(PSW_AC, (a & 0x0F) + (operand & 0x0F) + c > 0x0F);
        int carry6 = (a & 0x7F) + (operand & 0x7F) + c > 0x7F;
        set_flag(PSW_OV, carry6 != (sum > 0xFF));
        acc() = static_cast<uint8_t>(sum);
    }

    // CY and AC are borrows out of bit 7 and bit 3; OV is set when A and the operand differ in
    // sign and the result's sign differs from A's. Example: 0x80 - 0x01 with CY clear gives 0x7F,
    // AC from 0 - 1, and OV because 0x81 & 0xFF has bit 7 set.
    void subb(uint8_t operand)
    {
        int c = carry() ? 1 : 0;
        int a = acc();
        int difference = a - operand - c;
        uint8_t result = static_cast<uint8_t>(difference);
        set_flag(PSW_CY, difference < 0);
        set_flag(PSW_AC, (a & 0x0F) - (operand & 0x0F) - c < 0);
        set_flag(PSW_OV, ((a ^ operand) & (a ^ result) & 0x80) != 0);
        acc() = result;
    }

    // The operand of the arithmetic and logic group by the opcode's low
    // nibble (4: immediate, 5: direct, 6..7: @Ri, 8..F: Rn).
    uint8_t group_operand(int low)
    {
        if (low == 4)
            return code(1);
        if (low == 5)
            return direct(code(1));
        // Low 6 and 7 become @R0 and @R1 through indirect's i & 1; 8..F become R0..R7 through
        // reg's n & 7.
        if (low < 8)
            return indirect(low);
        return reg(low);
    }

    // The instruction after this one, and the target of its relative jump
    // (whose offset is its last byte).
    uint16_t after(int length) const { return static_cast<uint16_t>(pc + length); }
    // The offset byte is sign-extended and counted from the next instruction: SJMP with offset
    // 0xFE at 0x8002 gives 0x8004 - 2 = 0x8002, a jump to itself.
    uint16_t relative(int length) const
    {
        return static_cast<uint16_t>(pc + length + static_cast<int8_t>(code(length - 1)));
    }

    void run();
};

// Only the immediate (4) and direct (5) columns of the arithmetic groups carry an operand byte;
// @Ri and Rn forms are one byte.
int operand_length(int low)
{
    return low == 4 || low == 5 ? 2 : 1;
}

void Exec::run()
{
    const int op = code(0);
    const int low = op & 0x0F;
    const int high = op >> 4;

    // ACALL and AJMP: an 11-bit address in the 2 KB block of the next instruction.
    if ((op & 0x1F) == 0x01 || (op & 0x1F) == 0x11) {
        uint16_t next = after(2);
        if (op & 0x10) {
            push(static_cast<uint8_t>(next));
            push(static_cast<uint8_t>(next >> 8));
        }
        // The top five address bits come from the following instruction's address, so the target
        // stays in that 2 KB block.
        cpu->pc = static_cast<uint16_t>((next & 0xF800) | ((op & 0xE0) << 3) | code(1));
        return;
    }

    // The arithmetic and logic groups: columns 4..F of rows 2..6 and 9.
    if (low >= 4 && (high == 2 || high == 3 || high == 4 || high == 5 || high == 6 || high == 9)) {
        uint8_t v = group_operand(low);
        cpu->pc = after(operand_length(low));
        switch (high) {
        case 2: add(v, false); break;
        case 3: add(v, true); break;
        case 4: acc() |= v; break;
        case 5: acc() &= v; break;
        case 6: acc() ^= v; break;
        default: subb(v); break;
        }
        return;
    }

    // Rows whose columns 5..F move or exchange: INC, DEC, MOV A,x, MOV x,A,
    // XCH, MOV x,#, MOV dir,x, MOV x,dir, CJNE, DJNZ.
    if (low >= 6) {
        // One reference serves the whole row: columns 6 and 7 are @R0 and @R1, 8..F are R0..R7,
        // and every case below reads or writes through it.
        uint8_t& target = low < 8 ? indirect(low) : reg(low);
        switch (high) {
        case 0x0: target++; cpu->pc = after(1); return;
        case 0x1: target--; cpu->pc = after(1); return;
        case 0x7: target = code(1); cpu->pc = after(2); return;
        case 0x8: set_direct(code(1), target); cpu->pc = after(2); return;
        case 0xA: target = direct(code(1)); cpu->pc = after(2); return;
        case 0xB: // CJNE @Ri/Rn,#,rel
            // Unsigned compare: CY is set when the register or @Ri value is below the immediate;
            // the jump offset is the third byte.
            set_flag(PSW_CY, target < code(1));
            cpu->pc = target != code(1) ? relative(3) : after(3);
            return;
        case 0xC: {
            uint8_t a = acc();
            acc() = target;
            target = a;
            cpu->pc = after(1);
            return;
        }
        case 0xD:
            // Row D splits by column. Example of XCHD: A 0x34 with @R0 0x12 gives A 0x32 and @R0
            // 0x14, only the low nibbles swapped.
            if (low < 8) { // XCHD A,@Ri
                uint8_t a = acc();
                acc() = static_cast<uint8_t>((a & 0xF0) | (target & 0x0F));
                target = static_cast<uint8_t>((target & 0xF0) | (a & 0x0F));
                cpu->pc = after(1);
            } else { // DJNZ Rn,rel
                // Decrements first and branches while the result is non-zero, so R2 = 3 runs the
                // loop body three times and 0 wraps to 0xFF.
                target--;
                cpu->pc = target ? relative(2) : after(2);
            }
            return;
        case 0xE: acc() = target; cpu->pc = after(1); return;
        default: target = acc(); cpu->pc = after(1); return; // row F
        }
    }

    // The length of the one-byte instructions; cases with operands or jumps overwrite it.
    uint16_t next = after(1);
    switch (op) {
    case 0x00: break; // NOP
    // LJMP's address is big-endian, high byte first.
    case 0x02: next = static_cast<uint16_t>(code(1) << 8 | code(2)); break;
    case 0x12: {
        uint16_t back = after(3);
        push(static_cast<uint8_t>(back));
        push(static_cast<uint8_t>(back >> 8));
        // The pushed return address is that of the next instruction, pc + 3, low byte first as
        // with ACALL.
        next = static_cast<uint16_t>(code(1) << 8 | code(2));
        break;
    }
    case 0x22: // RET
    case 0x32: { // RETI
        // The high byte is popped first because calls push the low byte first, so a call at 0x8000
        // returns to 0x8002 or 0x8003.
        uint8_t hi = pop();
        uint8_t lo = pop();
        next = static_cast<uint16_t>(hi << 8 | lo);
        break;
    }
    case 0x03: acc() = static_cast<uint8_t>(acc() >> 1 | acc() << 7); break; // RR A
    case 0x13: { // RRC A
        bool c = acc() & 1;
        acc() = static_cast<uint8_t>(acc() >> 1 | (carry() ? 0x80 : 0));
        set_flag(PSW_CY, c);
        break;
    }
    case 0x23: acc() = static_cast<uint8_t>(acc() << 1 | acc() >> 7); break; // RL A
    case 0x33: { // RLC A
        bool c = acc() & 0x80;
        acc() = static_cast<uint8_t>(acc() << 1 | (carry() ? 1 : 0));
        set_flag(PSW_CY, c);
        break;
    }
    case 0x04: acc()++; break;
    case 0x05: set_direct(code(1), static_cast<uint8_t>(direct(code(1)) + 1)); next = after(2); break;
    case 0x14: acc()--; break;
    case 0x15: set_direct(code(1), static_cast<uint8_t>(direct(code(1)) - 1)); next = after(2); break;
    case 0x10: // JBC bit,rel
        next = after(3);
        // The bit is cleared only when it was set, and only then is the jump taken.
        if (bit(code(1))) {
            set_bit(code(1), false);
            next = relative(3);
        }
        break;
    case 0x20: // JB
    case 0x30: // JNB
        // The bit is compared with whether the opcode is JB: JB jumps on 1, JNB on 0.
        next = bit(code(1)) == (op == 0x20) ? relative(3) : after(3);
        break;
    case 0x40: case 0x50: case 0x60: case 0x70: { // JC JNC JZ JNZ
        bool taken = op == 0x40 ? carry() : op == 0x50 ? !carry() : op == 0x60 ? acc() == 0 : acc() != 0;
        next = taken ? relative(2) : after(2);
        break;
    }
    case 0x80: next = relative(2); break; // SJMP
    case 0x42: case 0x52: case 0x62: { // ORL/ANL/XRL dir,A
        uint8_t v = direct(code(1));
        uint8_t a = acc();
        set_direct(code(1), static_cast<uint8_t>(op == 0x42 ? v | a : op == 0x52 ? v & a : v ^ a));
        next = after(2);
        break;
    }
    case 0x43: case 0x53: case 0x63: { // ORL/ANL/XRL dir,#
        uint8_t v = direct(code(1));
        uint8_t k = code(2);
        set_direct(code(1), static_cast<uint8_t>(op == 0x43 ? v | k : op == 0x53 ? v & k : v ^ k));
        next = after(3);
        break;
    }
    // ORL and ANL of C with a bit; 0xA0 and 0xB0 use the complement of the bit.
    case 0x72: set_flag(PSW_CY, carry() || bit(code(1))); next = after(2); break;
    case 0x82: set_flag(PSW_CY, carry() && bit(code(1))); next = after(2); break;
    case 0xA0: set_flag(PSW_CY, carry() || !bit(code(1))); next = after(2); break;
    case 0xB0: set_flag(PSW_CY, carry() && !bit(code(1))); next = after(2); break;
    // Example: DPTR 0x8008 plus A 0x02 jumps to 0x800A.
    case 0x73: next = static_cast<uint16_t>(acc() + dptr()); break; // JMP @A+DPTR
    case 0x74: acc() = code(1); next = after(2); break;
    case 0x75: set_direct(code(1), code(2)); next = after(3); break;
    // The base is the next instruction's address, pc + 1, and the sum wraps at 64 KB.
    case 0x83: acc() = mem[static_cast<uint16_t>(pc + 1 + acc())]; break; // MOVC A,@A+PC
    case 0x93: acc() = mem[static_cast<uint16_t>(dptr() + acc())]; break; // MOVC A,@A+DPTR
    case 0x84: { // DIV AB
        uint8_t b = sfr(SFR_B);
        set_flag(PSW_CY, false);
        // A zero divisor sets OV and leaves A and B unchanged; CY is cleared either way.
        set_flag(PSW_OV, b == 0);
        if (b) {
            uint8_t a = acc();
            acc() = static_cast<uint8_t>(a / b);
            sfr(SFR_B) = static_cast<uint8_t>(a % b);
        }
        break;
    }
    case 0xA4: { // MUL AB
        // Example: 0x50 * 0xA0 = 0x3200 leaves A 0x00 and B 0x32, and OV is set since the product
        // exceeds 0xFF.
        int product = acc() * sfr(SFR_B);
        acc() = static_cast<uint8_t>(product);
        sfr(SFR_B) = static_cast<uint8_t>(product >> 8);
        set_flag(PSW_CY, false);
        set_flag(PSW_OV, product > 0xFF);
        break;
    }
    case 0x85: set_direct(code(2), direct(code(1))); next = after(3); break; // MOV dir,dir: source first
    case 0x90: sfr(SFR_DPH) = code(1); sfr(SFR_DPL) = code(2); next = after(3); break;
    case 0x92: set_bit(code(1), carry()); next = after(2); break;
    case 0xA2: set_flag(PSW_CY, bit(code(1))); next = after(2); break;
    case 0xA3: { // INC DPTR
        uint16_t d = static_cast<uint16_t>(dptr() + 1);
        sfr(SFR_DPH) = static_cast<uint8_t>(d >> 8);
        sfr(SFR_DPL) = static_cast<uint8_t>(d);
        break;
    }
    case 0xA5: break; // reserved: taken as a NOP
    // CPL bit: reads the bit and writes back its complement.
    case 0xB2: set_bit(code(1), !bit(code(1))); next = after(2); break;
    case 0xB3: set_flag(PSW_CY, !carry()); break;
    case 0xC2: set_bit(code(1), false); next = after(2); break;
    case 0xC3: set_flag(PSW_CY, false); break;
    case 0xD2: set_bit(code(1), true); next = after(2); break;
    case 0xD3: set_flag(PSW_CY, true); break;
    case 0xB4: case 0xB5: { // CJNE A,#,rel and CJNE A,dir,rel
        // Same unsigned compare as the register forms, against an immediate or a direct byte.
        uint8_t v = op == 0xB4 ? code(1) : direct(code(1));
        set_flag(PSW_CY, acc() < v);
        next = acc() != v ? relative(3) : after(3);
        break;
    }
    // PUSH and POP take a direct address, so a push of 0xE0 saves A and a pop into 0xF0 restores
    // it into B.
    case 0xC0: push(direct(code(1))); next = after(2); break;
    case 0xD0: set_direct(code(1), pop()); next = after(2); break;
    case 0xC4: acc() = static_cast<uint8_t>(acc() << 4 | acc() >> 4); break;
    case 0xC5: { // XCH A,dir
        uint8_t v = direct(code(1));
        set_direct(code(1), acc());
        acc() = v;
        next = after(2);
        break;
    }
    case 0xD4: { // DA A
        int a = acc();
        // CY is only ever set here, never cleared. Example: 0x15 + 0x27 = 0x3C has low nibble C
        // above 9, so +6 gives 0x42. Another: 0x9A becomes 0xA0, then its high nibble A above 9
        // adds 0x60 for 0x100, setting CY and leaving A 0x00.
        if ((a & 0x0F) > 9 || (psw() & PSW_AC)) {
            a += 6;
            if (a > 0xFF)
                set_flag(PSW_CY, true);
        }
        if (((a >> 4) & 0x0F) > 9 || carry() || a > 0xFF) {
            a += 0x60;
            set_flag(PSW_CY, true);
        }
        acc() = static_cast<uint8_t>(a);
        break;
    }
    case 0xD5: { // DJNZ dir,rel
        // Decrements through the direct address, so 0 wraps to 0xFF and the loop continues.
        uint8_t v = static_cast<uint8_t>(direct(code(1)) - 1);
        set_direct(code(1), v);
        next = v ? relative(3) : after(3);
        break;
    }
    case 0xE0: acc() = mem[dptr()]; break;
    // P2 gives the high byte and R0 or R1 the low byte of the external address.
    case 0xE2: case 0xE3: acc() = mem[static_cast<uint16_t>(sfr(SFR_P2) << 8 | reg(op & 1))]; break;
    case 0xE4: acc() = 0; break;
    case 0xE5: acc() = direct(code(1)); next = after(2); break;
    // MOVX writes change the same memory the program runs from, and each one is counted in
    // external_writes.
    case 0xF0: mem[dptr()] = acc(); cpu->external_writes++; break;
    case 0xF2: case 0xF3:
        mem[static_cast<uint16_t>(sfr(SFR_P2) << 8 | reg(op & 1))] = acc();
        cpu->external_writes++;
        break;
    case 0xF4: acc() = static_cast<uint8_t>(~acc()); break;
    case 0xF5: set_direct(code(1), acc()); next = after(2); break;
    default: break;
    }
    cpu->pc = next;
}

} // namespace

// Runs one instruction, then recomputes P from the number of set bits in A, so P tracks A however
// it was written, including through its direct address or a write to PSW itself. Example: A 0x80
// has one set bit, so P becomes 1.
void sim_cpu_step(SimCpu* cpu, uint8_t* memory)
{
    // The Exec takes the PC before run() moves it on.
    Exec exec{cpu, memory, cpu->pc};
    exec.run();
    // The parity flag follows the accumulator.
    uint8_t a = cpu->sfr[SFR_ACC - 0x80];
    int ones = 0;
    for (int i = 0; i < 8; i++)
        ones += (a >> i) & 1;
    uint8_t& psw = cpu->sfr[SFR_PSW - 0x80];
    psw = static_cast<uint8_t>((psw & ~PSW_P) | (ones & 1));
}
