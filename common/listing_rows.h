// How the assembler's and the linker's listings show space reserved in a
// notext segment. Its rows show no bytes, only "xx" per byte, five to a row:
// they are written as they come up to this many bytes, so that the usual
// buffers and stacks are listed row by row; a larger reservation would give
// thousands of rows that tell nothing, and is shown as its first row, a row
// with its size (" ... N bytes reserved") and its last row.
#pragma once

#include <cstdint>

const int64_t kReservationListedWhole = 256;

// Whether a reservation of count bytes is shown condensed.
inline bool reservation_condensed(int64_t count) { return count > kReservationListedWhole; }
