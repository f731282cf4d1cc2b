// CMainToolBar: the main frame's tool bar: its buttons and pictures, and
// the Save button's picture, which shows whether the active text is
// changed.
#pragma once

#include "winui/toolbar.h"

namespace winui {
class CFrameWnd;
}

class CMainToolBar {
public:
    // The picture of the bookmark button's "add" state: its place among
    // the buttons in the bitmap.
    static const int kAddBookmarkImage = 9;

    // Creates the bar on the frame with its buttons, floating and docking
    // anywhere; false when it cannot be made (the program does not start
    // without it). deleteBookmarkImage gets the picture added for the
    // bookmark button's "delete" state.
    bool Create(winui::CFrameWnd* frame, int& deleteBookmarkImage);
    void ShowModified(bool modified);
    winui::CToolBar& Bar() { return bar_; }

private:
    winui::CToolBar bar_;
    int saveModifiedImage_ = -1;
};
