// Places read back from settings files, kept inside the work area of the
// nearest monitor: a place far off the screens keeps its size where the
// work area allows, whatever its numbers.
#include "winui/work_area.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(WorkArea, APlaceFarOffTheScreensComesUpInsideItAtItsSize)
{
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    const LONG W = work.right - work.left;
    ASSERT_GE(work.bottom - work.top, 700);
    struct Case {
        const char* what;
        RECT place;    // left, top, right, bottom as stored
        RECT expected;
    } cases[] = {
        {"on the screen", {30, 40, 730, 540}, {30, 40, 730, 540}},
        {"far right", {5000, 100, 6000, 700}, {work.right - 1000, 100, work.right, 700}},
        // The width (right - left) does not fit 32 bits: as wide as the work area.
        {"width beyond 32 bits", {-2147483000, 100, 1000, 700}, {work.left, 100, work.left + W, 700}},
        {"at the lowest left", {LONG_MIN, 100, LONG_MIN + 1000, 700}, {work.left, 100, work.left + 1000, 700}},
        {"at the highest right", {LONG_MAX - 1000, 100, LONG_MAX, 700}, {work.right - 1000, 100, work.right, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RECT r = winui::ClampToWorkArea(c.place);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
    // Corner and size, as other settings keep them: their sums may not fit.
    RECT r = winui::ClampToWorkArea(int64_t{INT_MAX} - 10, 100, 1000, 600);
    EXPECT_EQ(r.left, work.right - 1000);
    EXPECT_EQ(r.right, work.right);
    EXPECT_EQ(r.bottom, 700);
}

} // namespace
