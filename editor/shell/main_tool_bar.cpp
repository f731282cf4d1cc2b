/*
 * Builds the main tool bar from the button table and its bitmap, then appends two pictures: the
 * changed Save picture, whose index it keeps, and the delete-bookmark picture, whose index goes to
 * the caller. ShowModified later swaps the Save button between its own picture and the kept one.
 */
#include "editor/shell/main_tool_bar.h"

#include "editor/shell/resource.h"

#include "winui/frame.h"

// A button's picture is its place among the buttons in the bitmap.
static const UINT toolbar_buttons[] = {ID_FILE_NEW_CMD, ID_FILE_OPEN_CMD, ID_FILE_SAVE_CMD, 0,
                                       ID_EDIT_CUT,     ID_EDIT_COPY,     ID_EDIT_PASTE,    0,
                                       ID_EDIT_UNDO,    ID_FILE_PRINT,    0,
                                       ID_EDIT_FIND,    ID_ADD_BOOKMARK,  0,
                                       ID_TOOL_CANCEL};

bool CMainToolBar::Create(winui::CFrameWnd* frame, int& deleteBookmarkImage)
{
    if (!bar_.Create(frame, WS_CHILD | WS_VISIBLE | winui::CBRS_TOP, winui::AFX_IDW_TOOLBAR) ||
        !bar_.LoadBitmap(IDR_MAINFRAME))
        return false;
    // Fifteen entries, where each 0 is a separator that takes no picture.
    bar_.SetButtons(toolbar_buttons, sizeof toolbar_buttons / sizeof toolbar_buttons[0]);
    // saveModifiedImage_ stays -1 until this runs.
    saveModifiedImage_ = bar_.AddBitmap(IDB_SAVE_MODIFIED);
    deleteBookmarkImage = bar_.AddBitmap(IDB_BOOKMARK_DELETE);
    bar_.m_dwStyle |= winui::CBRS_TOOLTIPS | winui::CBRS_FLYBY | winui::CBRS_GRIPPER;
    bar_.EnableDocking(winui::CBRS_ALIGN_ANY);
    return true;
}

void CMainToolBar::ShowModified(bool modified)
{
    // Save is the third picture in the bitmap, after New (0) and Open (1).
    const int saveImage = 2;
    // Before the bar is made there is no window, and the call does nothing.
    if (bar_.m_hWnd)
        bar_.SetButtonImage(ID_FILE_SAVE_CMD, modified && saveModifiedImage_ >= 0 ? saveModifiedImage_ : saveImage);
}
