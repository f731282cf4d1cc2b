// The hand-off of the reader thread's reports: routed to a window, a report
// arrives there as the message asked for, with its code and a copy of its
// text the window frees; with the window gone it is dropped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include <windows.h>

#include "target/seriallink/ser_report.h"
#include "target/termui/report_post.h"
#include "system_input.h"

namespace {

const UINT kReport = WM_APP + 17;

// The reports waiting for the window, in order: "code: text".
std::string take_reports(HWND window)
{
    std::string taken;
    for (const MSG& msg : TakeWaitingMessages(window, kReport, kReport)) {
        char* text = reinterpret_cast<char*>(msg.lParam);
        taken += std::to_string(static_cast<int>(msg.wParam)) + ": " + text + "\n";
        std::free(text);
    }
    return taken;
}

TEST(ReportHandOff, AReportOfAnotherThreadReachesTheRoutedWindowAndNoneWithoutIt)
{
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    route_reports_to(window, kReport);
    std::thread reader([] { ser_report(4, "Last valid Address: $%04X", 0x8000); });
    reader.join();
    EXPECT_EQ(take_reports(window), "4: Last valid Address: $8000\n");

    // The window that showed them is gone: nothing is posted, nothing shown.
    route_reports_to(nullptr, kReport);
    std::thread late([] { ser_report(2, "late"); });
    late.join();
    EXPECT_EQ(take_reports(window), "");

    stop_routing_reports();
    EXPECT_EQ(ser_report_poster.load(), nullptr);
    DestroyWindow(window);
}

} // namespace
