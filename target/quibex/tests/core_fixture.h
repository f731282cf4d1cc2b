// Sources and links for the debugger's tests, made by the suite's own
// assembler and linker: the example project linked for the board's RAM,
// and a small program whose local data segments are overlaid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Assembles the sources and links them at $8000 into <folder>/<name>.bin
// with its listing; false (with the tools' output in *report) on failure.
bool link_program(const std::string& folder, const std::string& name,
                  const std::vector<std::string>& sources, std::string* report);

// Copies the example project's sources into the folder and links main.bin
// and main.lst; false on failure.
bool build_demo(const std::string& folder, std::string* report);

// Writes hll.s51 (with its C source hll.c echoed into the listing through
// ".line") into the folder and links hll.bin and hll.lst. Its labels
// "first_target" and "second_target" stand far down the listing; in the
// listing they are renamed to long_label("first") and long_label("second"),
// names longer than the assembler takes, as other tools write them.
bool build_hll(const std::string& folder, std::string* report);
// A name of more than a hundred characters ending in "_<end>".
std::string long_label(const std::string& end);

// Writes steps.s51 (with its C source steps.c echoed into the listing) into
// the folder and links steps.bin and steps.lst: a loop of five rounds that
// stores a running count at $9000 (steps_results()), with a one-byte
// "loop: inc a", an "acall store" and a three-byte "djnz 30h,loop", after
// which the program waits in "done: sjmp done".
bool build_steps(const std::string& folder, std::string* report);
// What the steps program leaves at $9000.
std::vector<uint8_t> steps_results();

// Writes tables.s51 and the file tab.bin it takes in with .ibytes into the
// folder and links tables.bin and tables.lst: a loop that copies the eight
// bytes of the table "table" to $9100 with MOVC, then waits in "fin: sjmp
// fin", followed by "inc a", a macro that lays down 01 02 03 04 without
// listing them, the table and "mov a,#1" / "ret".
bool build_tables(const std::string& folder, std::string* report);
// What the tables program leaves at $9100.
std::vector<uint8_t> tables_results();

// Writes ovl.s51 (two routines whose data share memory) into the folder and
// links ovl.bin and ovl.lst; false on failure.
bool build_overlaid(const std::string& folder, std::string* report);
