// The breakpoints of the loaded image on the board: planted again after a
// new download, and taken out (the image's own bytes written back) before
// the debugger lets go of the board, so that the program in the board's RAM
// is again the one downloaded. A breakpoint is an IF_BREAK flag on the
// image byte where it stands; IF_LIFTED marks one whose bytes are not in
// the board's RAM now.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Plants every flagged breakpoint, in address order, stopping at the first
// the board refuses; 0 when all were planted, else -1 (the reason shown).
int plant_flagged_breakpoints();

// The addresses whose breakpoints are planted in the board's RAM now,
// lowest first.
std::vector<int32_t> planted_breakpoints();
// The addresses as the messages give them: "$8005, $8010".
std::string breakpoint_addresses(const std::vector<int32_t>& addresses);

// Takes every flagged breakpoint out of the board and clears its flag, in
// address order, stopping at the first failure. Planted ones are written
// over with the program's bytes while the board may answer its monitor
// (states Monitor, Reset and Error); the board is not written to while the
// program runs or steps. The number of breakpoints left planted.
int take_out_breakpoints();

// What the user is asked and told when the debugger lets go of the board.
class BreakpointUser {
public:
    virtual ~BreakpointUser() = default;
    // A question to answer with yes (true) or no.
    virtual bool Ask(const std::string& question) = 0;
    virtual void Tell(const std::string& text) = 0;
};

// Before the debugger lets go of the board (it ends, or another image
// replaces the loaded one): takes every breakpoint out. A board that is not
// in its monitor (the program runs or steps, or the board did not answer)
// is first stopped when the user agrees; where the user declines or the
// board cannot be reached, the user is told which addresses still hold
// breakpoints. Returns the number of those addresses.
int release_breakpoints(BreakpointUser& user);
