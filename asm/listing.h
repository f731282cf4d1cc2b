// listing: the assembler listing and the debug line records.
// When a source line is finished, its listing rows are written (-s) and its
// debug record is kept for the object file (-g, -ga; debug_lines).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace morrin {

enum { LINE_SOURCE = 1, LINE_EXPANSION = 2, LINE_HLL = 3 };

extern int32_t show_level;

// The listing file (null = none), written in binary with CR LF line ends.
// The stream stays its owner's; listing_close only stops writing to it.
void listing_open(FILE* file);
void listing_close(void);

// The run's listing file: written to a temporary beside name, which takes
// name's place only at listing_commit, so that a source that includes a
// file of that name still reads it whole. False when the temporary cannot
// be made.
bool listing_create(const std::string& name);
// Puts the listing in place; false (with *why) when a write, the close or
// the rename failed. Without a listing file: true.
bool listing_commit(std::string* why);
// Writes text as it stands (the heading line).
void listing_put_text(const std::string& text);
// Drops the listing written so far; the file of its name stays as it was.
void listing_discard(void);
// A run that ends early: the listing is left as far as written.
void listing_end_of_run(void);

// Marks a line as pending with its raw text and kind.
void listing_set_pending(const char* text, int kind);
// Finishes the pending line (listing rows and debug record) and takes the
// snapshot for the next one.
void finish_line(void);
// Takes the snapshot without finishing (start of a run).
void listing_snapshot(void);

// The listing text of a raw line: up to the line end, tabs expanded, cut to
// the listing width.
void listing_text(const char* raw, char* out, int out_size);

void listing_reset(void);

} // namespace morrin
