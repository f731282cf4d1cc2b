// The MDI client of Quibex: sessions, downloads and commands.
#include "target/quibex/quibex_mdi_client.h"

#include <cstdio>

#include "common/os.h"
#include "target/quibex/breakpoints.h"
#include "target/quibex/mdi_children.h"
#include "target/quibex/quibex_look.h"
#include "target/quibex/resource.h"
#include "target/quibex/session.h"
#include "target/seriallink/comport.h"
#include "target/seriallink/listing.h"
#include "target/seriallink/serlink.h"
#include "target/seriallink/target_image.h"
#include "target/termui/com_dialog.h"
#include "target/termui/download_run.h"
#include "target/termui/ser_settings.h"
#include "winui/commdlg.h"
#include "winui/mdi.h"
#include "winui/msgbox.h"

// Runs a debugging session from the subclassed MDICLIENT window. SetupWindow creates the terminal
// and CPU children. OpenSession stages an image with its listing, releases the previous session's
// breakpoints, replaces the source child and downloads. CheckReload, run on each focus, compares
// file times and offers a reload. The frame routes commands here through HandlesCommand,
// CommandEnabled and Command. Enabling reads the board state in ser_link and the listing globals.
// Breakpoint release talks to the user through BoxUser message boxes owned by the frame.
BEGIN_MESSAGE_MAP(TQuibexMDIClient, winui::CWnd)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

TQuibexMDIClient::TQuibexMDIClient() {}

void TQuibexMDIClient::Status(const std::string& text)
{
    if (setStatus)
        setStatus(text);
}

BOOL TQuibexMDIClient::SetupWindow(winui::CMDIFrameWnd* frame)
{
    // frame_ is stored first because the children and every later message box use it as owner.
    frame_ = frame;
    if (!SubclassWindow(frame->m_hWndMDIClient))
        return FALSE;
    // The children are placed in character cells of the current font. The terminal starts half the
    // CPU width to the right and ten rows down. For example, with 8 x 16 cells and CPU_COLUMNS of
    // 40, that is left 40 * 8 / 2 = 160 and top 10 * 16 = 160.
    int w = quibex_look.cell_width, h = quibex_look.cell_height;
    termChild_ = new TTermMDICHild;
    // An empty showState is set so that the view always has one; the frame's OnCreate replaces it
    // after SetupWindow returns.
    termChild_->View().showState = [this](const char*) {};
    RECT termRect{CPU_COLUMNS * w / 2, 10 * h, 0, 0};
    termRect.right = termRect.left + TERM_COLUMNS * w;
    termRect.bottom = termRect.top + TERM_ROWS * h;
    // A child that cannot be made makes SetupWindow fail, and the frame's OnCreate then refuses
    // the main window.
    if (!termChild_->CreateChild(frame, "Terminal", &termRect, IDI_QUIBEX)) {
        termChild_ = nullptr;
        return FALSE;
    }
    // FitClient resizes the child so that its client area equals the view's grid, whatever the
    // border of the rectangle above left out.
    termChild_->FitClient(termChild_->View().GridSize().cx, termChild_->View().GridSize().cy);
    cpuChild_ = new TCPUMDIChild;
    RECT cpuRect{0, 0, CPU_COLUMNS * w, CPU_ROWS * h};
    if (!cpuChild_->CreateChild(frame, "CPU Registers", &cpuRect, IDI_QUIBEX)) {
        cpuChild_ = nullptr;
        return FALSE;
    }
    cpuChild_->FitClient(cpuChild_->View().GridSize().cx, cpuChild_->View().GridSize().cy);
    ser_link.read_registers = 1;
    return TRUE;
}

static bool file_time(const std::string& path, int64_t* time)
{
    return os_file_time(path, time) == OS_TIME_OK;
}

int TQuibexMDIClient::OpenSession(const std::string& path)
{
    // proposal_ is set even when staging fails, so the next File Open dialog offers the path the
    // user last tried.
    proposal_ = path;
    StagedSession staged;
    // Staging happens before anything is released, so a file that cannot be staged leaves the old
    // session, its view and its planted breakpoints as they were.
    if (stage_session(path, &staged) != 0)
        return -1;
    // The board gets the old program's own bytes back before its image is
    // let go: nothing of this session stays planted in the board's RAM
    // without the user knowing.
    EndSession();
    // The old view goes first: it shows the listing being replaced.
    if (sourceChild_) {
        sourceChild_->DestroyWindow();
        sourceChild_ = nullptr;
    }
    // commit_session installs the staged pair; the paths and times below record that pair for
    // CheckReload.
    commit_session(&staged);
    loadedPath_ = staged.image_path;
    listingPath_ = staged.has_listing ? staged.listing_path : std::string();
    // A time that cannot be read is kept as 0. A later CheckReload that can read the file then
    // sees a change and asks about a reload.
    if (!file_time(loadedPath_, &imageTime_))
        imageTime_ = 0;
    // Without a listing, listingTime_ is 0, matching the 0 that CheckReload keeps for a missing
    // listing path.
    if (listingPath_.empty() || !file_time(listingPath_, &listingTime_))
        listingTime_ = 0;
    // The recent-file list gets the path as the user gave it, not staged.image_path.
    if (addRecentFile)
        addRecentFile(path);

    if (!staged.has_listing) {
        // The image alone: downloaded and run without source lines.
        int r = DownloadToRam();
        // A failed download adds no status text here, and OpenSession still returns 0.
        if (r == 0)
            Status("Downloaded without listing ('" + staged.listing_path + "' not found)");
        return 0;
    }
    auto* child = new TQuibexMDIChild;
    // The source view gets the client's own status callback, so its messages land in the frame's
    // status bar.
    child->View().setStatus = setStatus;
    RECT rect = TQuibexWindow::ChildRect();
    // If the child cannot be made it is deleted. The staged pair stays committed, with no view and
    // no download.
    if (!child->CreateChild(frame_, listingPath_.c_str(), &rect, IDI_SOURCE)) {
        delete child;
        return -1;
    }
    sourceChild_ = child;
    // The child is activated before DownloadToRam, which gives the view focus on success; the
    // download's result is not returned.
    child->MDIActivate();
    DownloadToRam();
    return 0;
}

int TQuibexMDIClient::DownloadToRam()
{
    // frame_ is null before SetupWindow; the download then runs without an owner window.
    int r = ser_download_to_ram(frame_ ? frame_->m_hWnd : nullptr,
                                [this](const std::string& text) { Status(text); });
    if (r == 0 && sourceChild_)
        sourceChild_->View().SetFocus();
    return r;
}

void TQuibexMDIClient::CheckReload()
{
    // checking_ stops a nested check while this one's box is up, because focus returning to the
    // client calls CheckReload again.
    if (loadedPath_.empty() || checking_)
        return;
    // An image loaded without its listing is checked alone.
    int64_t imageTime = 0, listingTime = 0;
    if (!file_time(loadedPath_, &imageTime) ||
        (!listingPath_.empty() && !file_time(listingPath_, &listingTime))) {
        // A file whose time cannot be read only causes a beep. The stored times stay, so the check
        // repeats on the next focus.
        MessageBeep(0xFFFFFFFF);
        return;
    }
    if (imageTime == imageTime_ && listingTime == listingTime_)
        return;
    // Image and listing are one pair: a change of either reloads both.
    imageTime_ = imageTime;
    listingTime_ = listingTime;
    checking_ = true;
    std::string message = "File '" + loadedPath_ + "' on Disk is newer!\nOk to reload?";
    int answer = winui::ShowMessageBox(frame_ ? frame_->m_hWnd : nullptr, message.c_str(),
                                       "Reload Binary", MB_OKCANCEL | MB_ICONQUESTION);
    if (answer == IDOK)
        OpenSession(loadedPath_);
    else
        MessageBeep(0xFFFFFFFF);
    checking_ = false;
}

void TQuibexMDIClient::OnSetFocus(HWND)
{
    Default();
    // This runs on every focus the client gets, including the one the frame posts when the main
    // window is activated.
    CheckReload();
}

bool TQuibexMDIClient::HandlesCommand(UINT id)
{
    // The frame asks this first; ids not listed here, such as the recent files, go to the frame's
    // own handlers.
    switch (id) {
    case CM_FILEOPEN: case CM_RELOAD: case CM_STEPCPU: case CM_STEPLINE: case CM_ANIMATECPU:
    case CM_ANIMATELINE: case CM_EXECUTE: case CM_STOP: case CM_BOARDID: case CM_RESET:
    case CM_COMSETTINGS: case CM_FONT: case CM_FIND: case CM_EXIT: case CM_CASCADE:
    case CM_TILEVERT: case CM_TILEHORZ: case CM_ARRANGEICONS:
        return true;
    default:
        return false;
    }
}

bool TQuibexMDIClient::CommandEnabled(UINT id) const
{
    // Every enable test reads the board state that ser_link holds; Stop is offered only for states
    // numbered above BS_MONITOR.
    int state = ser_link.board_state;
    bool monitor = state == BS_MONITOR;
    switch (id) {
    // Reload needs a loaded image; CmReload downloads it again and plants the flagged breakpoints.
    case CM_RELOAD: return image_size() > 0;
    case CM_STEPCPU:
    // Stepping by instruction needs code lines in the listing; stepping by source line needs echo
    // lines.
    case CM_ANIMATECPU: return monitor && listing.code_line_count > 0;
    case CM_STEPLINE:
    case CM_ANIMATELINE: return monitor && listing.echo_count > 0;
    case CM_EXECUTE: return monitor;
    case CM_STOP: return state > BS_MONITOR;
    // Board ID is also offered right after a reset.
    case CM_BOARDID: return monitor || state == BS_RESET;
    // Find needs a source view and listing labels.
    case CM_FIND: return sourceChild_ && listing.labels;
    // Every other handled id, including File Open, Reset, Exit and the window arrangements, is
    // always enabled.
    default: return true;
    }
}

void TQuibexMDIClient::Command(UINT id)
{
    switch (id) {
    case CM_FILEOPEN: CmFileOpen(); break;
    case CM_RELOAD: CmReload(); break;
    // The return value of ser_command is ignored for each board command.
    case CM_STEPCPU: ser_command(SC_STEP_ASM); break;
    case CM_STEPLINE: ser_command(SC_STEP_HLL); break;
    case CM_ANIMATECPU: ser_command(SC_ANIM_ASM); break;
    case CM_ANIMATELINE: ser_command(SC_ANIM_HLL); break;
    case CM_EXECUTE: ser_command(SC_RUN); break;
    case CM_STOP: ser_command(SC_STOP); break;
    case CM_BOARDID: ser_command(SC_BOARD_ID); break;
    case CM_RESET: ser_command(SC_RESET); break;
    case CM_COMSETTINGS: CmComSettings(); break;
    case CM_FONT: CmFont(); break;
    case CM_FIND:
        if (sourceChild_)
            sourceChild_->View().CmFind();
        break;
    case CM_EXIT:
        // Exit posts WM_CLOSE, so the frame's OnClose ends the session before the frame goes.
        if (frame_)
            frame_->PostMessage(WM_CLOSE);
        break;
    case CM_CASCADE: SendMessage(WM_MDICASCADE); break;
    case CM_TILEVERT: SendMessage(WM_MDITILE, MDITILE_VERTICAL); break;
    case CM_TILEHORZ: SendMessage(WM_MDITILE, MDITILE_HORIZONTAL); break;
    case CM_ARRANGEICONS: SendMessage(WM_MDIICONARRANGE); break;
    default: break;
    }
}

void TQuibexMDIClient::CmFileOpen()
{
    // OFN_FILEMUSTEXIST lets only existing files reach OpenSession.
    winui::CFileDialog dialog(true, "bin", proposal_.empty() ? nullptr : proposal_.c_str(),
                              OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                              "Binaries (*.bin)|*.bin|", frame_ ? frame_->m_hWnd : nullptr);
    if (dialog.DoModal() == IDOK)
        OpenSession(dialog.GetPathName());
}

void TQuibexMDIClient::CmReload()
{
    // The flagged breakpoints are planted again only after a download that succeeded.
    if (DownloadToRam() != 0)
        return;
    plant_flagged_breakpoints();
}

namespace {

// The user's answers and the messages come through message boxes.
class BoxUser : public BreakpointUser {
public:
    explicit BoxUser(HWND owner) : owner_(owner) {}
    bool Ask(const std::string& question) override
    {
        // Any answer other than Yes, including closing the box, counts as no.
        return winui::ShowMessageBox(owner_, question.c_str(), "Breakpoints", MB_YESNO | MB_ICONQUESTION) ==
               IDYES;
    }
    void Tell(const std::string& text) override
    {
        winui::ShowMessageBox(owner_, text.c_str(), "Breakpoints", MB_OK | MB_ICONWARNING);
    }

private:
    HWND owner_;
};

} // namespace

void TQuibexMDIClient::EndSession()
{
    // Before SetupWindow, frame_ is null and the boxes have no owner.
    BoxUser user(frame_ ? frame_->m_hWnd : nullptr);
    // The count of breakpoints still planted is not used here; release_breakpoints tells the user
    // itself.
    release_breakpoints(user);
}

void TQuibexMDIClient::CmComSettings()
{
    TComDialog dialog(frame_ ? frame_->m_hWnd : nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    // port_index starts at 0, so index 0 opens COM1, as the message below says.
    OpenCom(ser_settings.port_index + 1, ser_settings.baud_rate, ser_work);
    char text[64];
    // The 64-byte buffer holds this message for any int port number and rate.
    std::snprintf(text, sizeof text, "\n<Reconfigured: COM%d: %d Bd>\n", ser_settings.port_index + 1,
                  static_cast<int>(ser_settings.baud_rate));
    ser_print(text);
}

void TQuibexMDIClient::CmFont()
{
    // Nothing changes unless the terminal's font dialog returns true.
    if (!termChild_ || !termChild_->View().CmFont())
        return;
    // The shared font and marker bitmaps are rebuilt first, because every view sizes itself from
    // the cell size in quibex_look.
    quibex_make_font();
    quibex_load_markers();
    // Each window fits itself to its grid in the new cell size.
    termChild_->FitClient(termChild_->View().GridSize().cx, termChild_->View().GridSize().cy);
    if (cpuChild_)
        cpuChild_->FitClient(cpuChild_->View().GridSize().cx, cpuChild_->View().GridSize().cy);
    // The source child keeps its size. A WM_SIZE with its current client area makes the view
    // recompute its visible lines for the new cell height.
    if (sourceChild_) {
        RECT r;
        sourceChild_->View().GetClientRect(&r);
        sourceChild_->View().SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
        sourceChild_->View().Invalidate(FALSE);
    }
}
