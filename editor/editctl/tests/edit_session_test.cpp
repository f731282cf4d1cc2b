// Seeded random editing sessions against a model of the text (the
// driver is shared with the fuzz target fuzz_edit_session).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "edit_fixture.h"
#include "editor/editctl/tests/edit_session.h"
#include "editor/syntax/c_formatter.h"

namespace {

// The sessions of seeds part + 1, part + 1 + parts, ... up to kSessions (or
// the one seed EDIT_SESSION_SEED names, in part 0).
void SeededSessions(uint32_t part, uint32_t parts)
{
    const uint32_t kSessions = 3000;
    const char* only = std::getenv("EDIT_SESSION_SEED");
    if (only && part != 0)
        return;
    // A save waits for the disk: every third session saves, twice at most,
    // where memory stands for a disk when the system has such a folder.
    std::string folder = TempDir();
    struct stat shm;
    if (stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && access("/dev/shm", W_OK) == 0)
        folder = "/dev/shm";
    const std::string file = folder + "/editctl-session-" + std::to_string(getpid()) + ".txt";
    int failures = 0;
    const uint32_t first = only ? static_cast<uint32_t>(std::atoi(only)) : part + 1;
    const uint32_t last = only ? first : kSessions;
    for (uint32_t seed = first; seed <= last && failures < 3; seed += only ? 1 : parts) {
        edit_session::Choices choices(seed * 2654435761u);
        edit_session::Session session(choices, file, seed % 3 == 0 ? 2 : 0);
        std::string error = session.Run(60);
        if (!error.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": " << error;
        }
    }
    std::remove(file.c_str());
}

// The longest tests of all, in four suites that run side by side as ctest
// entries of their own.
TEST(EditSession, SeededSessionsKeepTheTextAndUndoIt) { SeededSessions(0, 4); }
TEST(EditSessionPart2, SeededSessionsKeepTheTextAndUndoIt) { SeededSessions(1, 4); }
TEST(EditSessionPart3, SeededSessionsKeepTheTextAndUndoIt) { SeededSessions(2, 4); }
TEST(EditSessionPart4, SeededSessionsKeepTheTextAndUndoIt) { SeededSessions(3, 4); }

// The C formatter as the session's whole-text change: its two records
// (the old text out, the new in) are one step.
void WithTheFormatter(edit_session::Session& session)
{
    edit_session::Session::Reformat r;
    r.model = [](std::string& text, int tabWidth) { return AlignCSyntax(text, tabWidth, nullptr) == ALIGN_DONE; };
    r.run = [](CColorEditCore& core) { return FormatCText(core, nullptr) == ALIGN_DONE; };
    session.SetReformat(r);
}

// With an undo pool of a few dozen records the oldest steps are recycled
// while the session runs: every undo gives back the text before its step or
// says there is nothing left, never a part of a step (the formatter's
// included).
class SmallPoolSession : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SmallPoolSession, RecycledStepsAreUndoneWholeOrNotAtAll)
{
    const std::string file = TempDir() + "/small-pool.txt";
    for (uint32_t k = 0; k < 40; ++k) {
        const uint32_t seed = GetParam() * 1000 + k;
        edit_session::Choices choices(seed * 2654435761u);
        edit_session::Session session(choices, file, k % 4 == 0 ? 1 : 0, 12 + static_cast<int>(k % 3) * 10);
        WithTheFormatter(session);
        const std::string error = session.Run(80);
        ASSERT_TRUE(error.empty()) << "seed " << seed << ": " << error;
    }
}

// With a pool that holds every step, the formatter's step is undone like
// any other, and undoing everything gives the text of the start.
TEST_P(SmallPoolSession, TheFormattersStepIsUndoneWhole)
{
    const std::string file = TempDir() + "/formatted.txt";
    for (uint32_t k = 0; k < 40; ++k) {
        const uint32_t seed = GetParam() * 1000 + 500 + k;
        edit_session::Choices choices(seed * 2654435761u);
        edit_session::Session session(choices, file, k % 4 == 0 ? 1 : 0);
        WithTheFormatter(session);
        const std::string error = session.Run(80);
        ASSERT_TRUE(error.empty()) << "seed " << seed << ": " << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SmallPoolSession, ::testing::ValuesIn(seeds_to_run(1, 6)));

} // namespace
