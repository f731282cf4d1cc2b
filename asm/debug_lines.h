// debug_lines: the debug line records of a run (-g, -ga), one per listed
// line, kept in the order the lines were finished. A record is stored as
// the line of the object file's debug part that stands for it ("dco",
// "dtx" or "dhl" with the listing text), in large blocks: a run of many
// lines then makes a few allocations instead of two per line, and the
// object file takes the records over as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace morrin {

// Appends a record: a high-level line (hll), a line with count bytes at
// offset of segment seg_number, or a line without bytes (count 0), with
// its listing text.
void debug_lines_add(bool hll, int32_t seg_number, int32_t offset, int32_t count, const char* text,
                     size_t length);

// The bytes of all records.
size_t debug_lines_size(void);
// Appends all records to out, in their order.
void debug_lines_append(std::string& out);

void debug_lines_reset(void);

} // namespace morrin
