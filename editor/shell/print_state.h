// What printing keeps between its dialogs: the lines to print (-1, -1 for
// the whole text), the printer font ([PrintFont]; "Change Font..." of the
// print options changes it, printing uses it), whether the preview shows
// and how many pages it shows at first.
#pragma once

#include <windows.h>

struct PrintState {
    int fromLine = -1;
    int toLine = -1;
    LOGFONTA font{};
    bool inPreview = false;
    // [Settings] "PreviewPages": 2 shows two pages side by side at first.
    int previewPages = 0;
};
