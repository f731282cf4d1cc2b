// Seeded random editing sessions against a plain model of the text (the
// driver is shared with the fuzz target fuzz_edit_session).
#include <gtest/gtest.h>

#include "editor/editctl/tests/edit_session.h"

namespace {

TEST(EditSession, SeededSessionsKeepTheTextAndUndoIt)
{
    const uint32_t kSessions = 3000;
    int failures = 0;
    for (uint32_t seed = 1; seed <= kSessions && failures < 3; ++seed) {
        edit_session::Choices choices(seed * 2654435761u);
        edit_session::Session session(choices);
        std::string error = session.Run(60);
        if (!error.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": " << error;
        }
    }
}

} // namespace
