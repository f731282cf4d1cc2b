// outside_tool: tests that need something from outside the suite (a
// program such as as31 or universal-ctags, or sources installed to be read).
// Without it such a test does not pass as if it had run: it is skipped with
// the line "outside tool missing: WHAT", which the ctest entries of these
// tests read as "skipped" (suite_test's OUTSIDE tests), and where the test
// command installed everything (SUITE_REQUIRE_OUTSIDE_TOOLS set) its
// absence is a failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

inline bool outside_tools_required()
{
    const char* v = std::getenv("SUITE_REQUIRE_OUTSIDE_TOOLS");
    return v && *v && std::string(v) != "0";
}

#define SUITE_SKIP_WITHOUT(what)                                                        \
    do {                                                                                \
        const std::string suite_missing_ = (what);                                      \
        if (outside_tools_required())                                                   \
            FAIL() << "not installed: " << suite_missing_                        \
                   << " (the test command installs it: scripts/setup)";                 \
        std::printf("outside tool missing: %s\n", suite_missing_.c_str());              \
        std::fflush(stdout);                                                            \
        GTEST_SKIP() << "outside tool missing: " << suite_missing_;                     \
    } while (0)
