/*
 * Lists the C and C++ files below the two corpus folders, each with its full path and its path
 * below a folder named after its corpus.
 */
#include "real_sources.h"

#include <string>
#include <system_error>

namespace fs = std::filesystem;

static bool is_source(const fs::path& p)
{
    const std::string e = p.extension().string();
    return e == ".c" || e == ".cc" || e == ".h" || e == ".cpp";
}

std::vector<RealSource> RealSources()
{
    std::vector<RealSource> sources;
    for (const char* c : {"/usr/src/googletest", "/usr/share/doc/libcurl4/examples"}) {
        std::error_code ec;
        if (!fs::is_directory(c, ec))
            continue;
        // The error code ends the walk at the first failure instead of throwing; files found so
        // far are kept.
        for (auto it = fs::recursive_directory_iterator(c, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec) && is_source(it->path()))
                sources.push_back({it->path(), fs::path(fs::path(c).filename()) / fs::relative(it->path(), c, ec)});
    }
    return sources;
}
