// Running a command-line tool's entry point from a fuzz target, with the
// end of a run (diag_exit) turned into an exception, so that one process
// runs the tool again and again. Its messages go nowhere. The current
// folder stays (libFuzzer reads its corpus by relative paths): arguments
// name files of the scratch folder by their full paths.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <dirent.h>

#include "common/diagnostics.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {

struct RunEnded {
    int code;
};

[[noreturn]] inline void ThrowRunEnded(int code) { throw RunEnded{code}; }

// Calls main with the words as its arguments; its exit code.
template <typename Main>
int RunTool(Main main, std::vector<std::string> words)
{
    static std::FILE* const quiet = std::fopen("/dev/null", "w");
    if (quiet)
        diag_set_default_stream(quiet);
    diag_set_exit_hook(ThrowRunEnded);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    int code = 0;
    try {
        code = main(static_cast<int>(words.size()), argv.data());
    } catch (const RunEnded& e) {
        code = e.code;
    }
    diag_close_error_out();
    return code;
}

// The names in the scratch folder, sorted.
inline std::vector<std::string> ScratchNames()
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(ScratchFolder().c_str())) {
        while (const dirent* e = readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes files of the scratch folder: a run's outputs go before the next
// run, so that what is there afterwards is what that run left.
inline void RemoveScratch(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        std::remove((ScratchFolder() + "/" + name).c_str());
}

// Whether every name in the scratch folder is one of the allowed: after an
// error exit a tool leaves no output (nor a temporary of one) behind.
inline bool OnlyScratch(std::vector<std::string> allowed)
{
    std::sort(allowed.begin(), allowed.end());
    for (const std::string& name : ScratchNames())
        if (!std::binary_search(allowed.begin(), allowed.end(), name))
            return false;
    return true;
}

} // namespace fuzz
