#include "target/termui/report_post.h"

#include "target/seriallink/ser_report.h"

#include <atomic>

#include <cstdlib>
#include <cstring>

void post_text_report(HWND window, UINT message, int code, const char* text)
{
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    if (!copy)
        return;
    std::strcpy(copy, text);
    if (!window || !PostMessageA(window, message, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(copy)))
        std::free(copy);
}

// The window and message the reports go to: the reader thread reads them
// while the window's thread sets them.
static std::atomic<HWND> report_window{nullptr};
static std::atomic<UINT> report_message{0};

static void post_routed_report(int code, const char* text)
{
    post_text_report(report_window, report_message, code, text);
}

void route_reports_to(HWND window, UINT message)
{
    report_message = message;
    report_window = window;
    ser_report_poster = post_routed_report;
}

void stop_routing_reports()
{
    report_window = nullptr;
    ser_report_poster = nullptr;
}
