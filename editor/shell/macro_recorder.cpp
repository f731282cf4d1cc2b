/*
 * Keeps a keyboard macro as a growing vector of event words behind one recording flag. Start arms
 * the flag and clears the words unless it is resuming. Record appends only while the flag is set,
 * and Pause drops the flag but keeps the words. The recorder bar's Record, Stop and Play buttons
 * sit over this, and destroying the bar discards the recording and clears its paused state.
 */
#include "editor/shell/macro_recorder.h"

#include "editor/shell/keyboard_macro.h"
#include "editor/shell/macros_res.h"
#include "editor/shell/resource.h"

#include "editor/editctl/window/coloredit.h"

void CMacroRecorder::Start(bool resume)
{
    // A resume keeps the paused events so that the new ones follow them.
    if (!resume)
        events_.clear();
    recording_ = true;
}

void CMacroRecorder::Record(uintptr_t value, int modifiers, uint32_t flags)
{
    if (!recording_)
        return;
    // The editor's modifier bits are the macro's (0x1000, 0x2000, 0x4000).
    if (modifiers == -1)
        modifiers = GetKeyModifiers();
    AppendMacroEvent(events_, value, static_cast<uint32_t>(modifiers), flags);
}

void CMacroRecorder::Discard()
{
    recording_ = false;
    events_.clear();
}

BEGIN_MESSAGE_MAP(CMacroRecorderBar, winui::CToolBar)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CMacroRecorderBar::Create(winui::CFrameWnd* frame)
{
    if (!winui::CToolBar::Create(frame, WS_CHILD | WS_VISIBLE | winui::CBRS_TOP, IDW_MACRO_RECORDER_BAR) ||
        !LoadBitmap(IDR_MACRO_RECORDER))
        return FALSE;
    static const UINT buttons[] = {ID_MACRO_RECORD, ID_MACRO_STOP, ID_MACRO_PLAY};
    // The count must match the three entries of buttons.
    SetButtons(buttons, 3);
    m_dwStyle |= winui::CBRS_TOOLTIPS | winui::CBRS_FLYBY | winui::CBRS_SIZE_DYNAMIC | winui::CBRS_GRIPPER;
    ::SetWindowTextA(m_hWnd, "MacroRec");
    return TRUE;
}

void CMacroRecorderBar::OnDestroy()
{
    // A closed bar ends the recording, so no events are kept behind it.
    recorder_.Discard();
    m_bPaused = false;
    Default();
}
