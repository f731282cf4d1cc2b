#include "common/report_error.h"
#include "common/os.h"
#include "testing/kit/test_kit.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#endif

TEST(ReportErrorTitle, DependsOnTheCode)
{
    EXPECT_EQ(report_error_title(0), "Error");
    EXPECT_EQ(report_error_title(1), "Error (Code 1)");
    EXPECT_EQ(report_error_title(3), "Error (Code 3)");
    EXPECT_EQ(report_error_title(-1), "Fatal Error (Code -1)");
    EXPECT_EQ(report_error_title(-20), "Fatal Error (Code -20)");
}

TEST(ReportErrorText, IsFormattedAndCutTo251Characters)
{
    EXPECT_EQ(report_error_text("can't open %s (%d)", "COM3", 5), "can't open COM3 (5)");
    std::string longer(400, 'x');
    EXPECT_EQ(report_error_text("%s", longer.c_str()), std::string(251, 'x'));
}

#ifdef _WIN32
namespace {

struct BoxCall {
    std::string text;
    std::string caption;
    unsigned type;
    void* owner;
};
std::vector<BoxCall> box_calls;

int record_box(void* owner, const char* text, const char* caption, unsigned type)
{
    box_calls.push_back(BoxCall{text, caption, type, owner});
    return IDOK;
}

} // namespace

// A box belongs to the program's frame, from any thread: owned by whatever
// window of the desktop is on top, it may come up behind the frame.
TEST(ReportError, BoxesBelongToTheProgramsFrame)
{
    HWND frame = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(frame, nullptr);
    // Another window on top of the desktop, as another program's would be.
    HWND other = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    box_calls.clear();
    report_error_set_box_hook(record_box);
    report_error_set_owner(frame);
    report_error(0, "from the interface thread");
    std::thread([] { report_error(0, "from a worker"); }).join();
    report_error_set_owner(nullptr);
    report_error_set_box_hook(nullptr);
    ASSERT_EQ(box_calls.size(), 2u);
    EXPECT_EQ(box_calls[0].owner, static_cast<void*>(frame));
    EXPECT_EQ(box_calls[1].owner, static_cast<void*>(frame));
    DestroyWindow(other);
    DestroyWindow(frame);
}

std::atomic<int> boxes_open{0};
std::atomic<int> most_open{0};

int slow_box(void*, const char*, const char*, unsigned)
{
    const int open = ++boxes_open;
    for (int seen = most_open.load(); open > seen && !most_open.compare_exchange_weak(seen, open);)
        ;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    --boxes_open;
    return IDOK;
}

int nesting_box(void*, const char* text, const char*, unsigned)
{
    // A box's message loop may run a handler that reports again.
    if (std::string(text) == "outer")
        report_error(0, "inner");
    box_calls.push_back(BoxCall{text, "", 0, nullptr});
    return IDOK;
}

// Two boxes at once would each enable the frame when closed: the serial
// reader's box waits for the interface thread's, and the other way round.
TEST(ReportError, OneBoxAtATimeFromAnyThread)
{
    boxes_open = 0;
    most_open = 0;
    report_error_set_box_hook(slow_box);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; i++)
        threads.emplace_back([] {
            for (int n = 0; n < 3; n++)
                report_error(0, "board lost");
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(most_open.load(), 1);
    // A report from within a box of the same thread is shown, not waited for.
    box_calls.clear();
    report_error_set_box_hook(nesting_box);
    report_error(0, "outer");
    report_error_set_box_hook(nullptr);
    ASSERT_EQ(box_calls.size(), 2u);
    EXPECT_EQ(box_calls[0].text, "inner");
    EXPECT_EQ(box_calls[1].text, "outer");
}

TEST(ReportError, ShowsAStopBoxAndReturnsItsResult)
{
    box_calls.clear();
    report_error_set_box_hook(record_box);
    EXPECT_EQ(report_error(3, "no answer from %s", "board"), IDOK);
    EXPECT_EQ(report_error(0, "plain"), IDOK);
    report_error_set_box_hook(nullptr);
    ASSERT_EQ(box_calls.size(), 2u);
    EXPECT_EQ(box_calls[0].text, "no answer from board");
    EXPECT_EQ(box_calls[0].caption, "Error (Code 3)");
    EXPECT_EQ(box_calls[0].type, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(box_calls[1].caption, "Error");
}

TEST(ReportError, NegativeCodeEndsTheProcessWithTheCode)
{
    int code = 0;
    ASSERT_EQ(os_run({host_path(REPORT_FATAL_CHILD_PATH)}, &code), OS_RUN_OK);
    EXPECT_EQ(code, -1);
}
#else
TEST(ReportErrorDeathTest, NegativeCodeEndsTheProcessWithTheCode)
{
    EXPECT_EXIT(report_error(-1, "port %s lost", "COM5"), testing::ExitedWithCode(255),
                "Fatal Error \\(Code -1\\): port COM5 lost");
}

TEST(ReportError, NonFatalReturnsOk)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(report_error(2, "x%d", 1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error (Code 2): x1\n");
}
#endif
