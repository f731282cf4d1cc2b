// report_post: hands a report of the serial library's reader thread to the
// window that shows it.
#pragma once

#include <windows.h>

// Posts message to window with code as wParam and a copy of text, made
// with malloc, as lParam: the window frees it with free() once shown.
// Without a window, or when the post fails, the copy is freed here.
void post_text_report(HWND window, UINT message, int code, const char* text);

// The program's one hand-off of the reader thread's reports: from now on
// each is posted to window as message, as post_text_report does. A null
// window drops them (the window that showed them is gone, and a box of the
// reader thread would hold it); stop_routing_reports hands them back to
// report_error.
void route_reports_to(HWND window, UINT message);
void stop_routing_reports();
