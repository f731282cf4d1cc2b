// The real C and C++ sources the browser's benchmarks read: googletest's
// sources and curl's examples, both installed by scripts/setup.
#pragma once

#include <filesystem>
#include <vector>

struct RealSource {
    std::filesystem::path file;
    std::filesystem::path below; // below a folder named after its corpus
};

// Every source file of the corpora that are installed (none when neither
// is), in the order the folders list them.
std::vector<RealSource> RealSources();
