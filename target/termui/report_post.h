// report_post: hands a report of the serial library's reader thread to the
// window that shows it.
#pragma once

#include <windows.h>

// Posts message to window with code as wParam and a copy of text, made
// with malloc, as lParam: the window frees it with free() once shown.
// Without a window, or when the post fails, the copy is freed here.
void post_text_report(HWND window, UINT message, int code, const char* text);
