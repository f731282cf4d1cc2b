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

namespace {

TEST(EditSession, SeededSessionsKeepTheTextAndUndoIt)
{
    const uint32_t kSessions = 3000;
    // A save waits for the disk: every third session saves, twice at most,
    // where memory stands for a disk when the system has such a folder.
    std::string folder = TempDir();
    struct stat shm;
    if (stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && access("/dev/shm", W_OK) == 0)
        folder = "/dev/shm";
    const std::string file = folder + "/editctl-session-" + std::to_string(getpid()) + ".txt";
    int failures = 0;
    const char* only = std::getenv("EDIT_SESSION_SEED");
    for (uint32_t seed = only ? static_cast<uint32_t>(std::atoi(only)) : 1;
         seed <= (only ? static_cast<uint32_t>(std::atoi(only)) : kSessions) && failures < 3; ++seed) {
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

} // namespace
