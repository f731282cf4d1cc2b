#include "target/termui/report_post.h"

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
