// The breakpoints of the loaded image on the board: planted again after a
// new download, and taken out (the image's own bytes written back) before
// the debugger lets go of the board, so that the program in the board's RAM
// is again the one downloaded. A breakpoint is an IF_BREAK flag on the
// image byte where it stands.
#pragma once

// Plants every flagged breakpoint, in address order, stopping at the first
// the board refuses; 0 when all were planted, else -1 (the reason shown).
int plant_flagged_breakpoints();

// Takes every flagged breakpoint out of the board and clears its flag, in
// address order, stopping at the first failure; only while the board
// answers the monitor (states Monitor and Reset), a board that runs
// keeps them. The number of breakpoints left in place.
int take_out_breakpoints();
