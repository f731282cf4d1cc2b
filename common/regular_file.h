// regular_file: how a command-line tool opens a file it reads. Only a plain
// file is read: a folder named as a file (which some systems open and read
// as an empty file) or a device is refused like a file that cannot be
// opened, so that each tool says "unable to open" in its own words.
#pragma once

#include <cstdio>
#include <string>

// fopen for reading, null (errno set) when the path cannot be opened or is
// no plain file.
FILE* open_regular_file(const std::string& path, const char* mode);

// Whether open_regular_file would open the path.
bool is_regular_file(const std::string& path);
