// A large C document made of real sources, as the function-list benchmarks
// use it: googletest's sources and curl's examples (both installed by
// scripts/setup) one after another until it has the size, and after each
// larger file a table of rows in braces as big C files hold them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The corpora's files in a fixed order, each with the editor's line ends
// (CR) and without the bytes the editor keeps for itself; empty when none
// is installed.
std::vector<std::string> ReadCorpusTexts();

// The document of at least bytes bytes, with CR line ends.
std::string MakeCDocument(const std::vector<std::string>& texts, size_t bytes);
