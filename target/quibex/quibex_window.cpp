// The source view: painting the listing, following the PC, breakpoints.
#include "target/quibex/quibex_window.h"

#include <cstdio>
#include <cstring>

#include "common/report_error.h"
#include "target/quibex/quibex_look.h"
#include "target/quibex/quibex_messages.h"
#include "target/quibex/cpu_window.h"
#include "target/quibex/source_model.h"
#include "target/quibex/sym_search.h"
#include "target/seriallink/listing.h"
#include "target/seriallink/serlink.h"
#include "target/seriallink/target_image.h"
#include "winui/gdi.h"
#include "winui/msgbox.h"

// Paints the loaded listing in the source view, one row per line, with each line's marker and the
// line at the current PC tinted. It scrolls by the scroll bar, keys and wheel. The constructor and
// destructor keep one live view in open_view, and the window handle is published in
// ser_link.view_window. WM_SHOWPC moves the PC highlight and asks the CPU view to refresh. Clicks
// set or clear breakpoints through ser_command and keep the image's IF_BREAK flags in step.
// WM_GETTEXT returns the visible lines as text.
static TQuibexWindow* open_view = nullptr;
// This outlives each view: OnDestroy stores the child's last rectangle here, and ChildRect offers
// it to the next source child.
static RECT remembered_child{0, 0, 0, 0};

static const COLORREF pc_background = RGB(255, 255, 192);
static const COLORREF echo_colour = RGB(0, 128, 255);

BEGIN_MESSAGE_MAP(TQuibexWindow, winui::CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_MOUSEWHEEL, &TQuibexWindow::OnMouseWheel)
    ON_MESSAGE(WM_SHOWPC, &TQuibexWindow::OnShowPc)
    ON_MESSAGE(WM_GETTEXT, &TQuibexWindow::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &TQuibexWindow::OnGetTextLength)
END_MESSAGE_MAP()

TQuibexWindow::TQuibexWindow()
{
    // A second live view is reported, but it still replaces open_view.
    if (open_view)
        report_error(-1, "QuibexWindow open!");
    open_view = this;
}

TQuibexWindow::~TQuibexWindow()
{
    if (m_hWnd)
        DestroyWindow();
    if (open_view != this)
        report_error(-1, "QuibexWindow not open!");
    open_view = nullptr;
}

TQuibexWindow* TQuibexWindow::Open()
{
    return open_view;
}

RECT TQuibexWindow::ChildRect()
{
    RECT r = remembered_child;
    // A remembered rectangle smaller than 100 x 50, including the empty one before any view has
    // closed, falls back to 80 x 25 cells plus frame, caption and scroll bar. For example, with
    // 8-pixel cells, a 3-pixel frame and a 17-pixel bar, the width is 640 + 23 = 663.
    if (r.right - r.left < 100 || r.bottom - r.top < 50) {
        int frameX = 2 * GetSystemMetrics(SM_CXFIXEDFRAME) + GetSystemMetrics(SM_CXVSCROLL);
        int frameY = 2 * GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION);
        r = RECT{0, 0, 80 * quibex_look.cell_width + frameX, 25 * quibex_look.cell_height + frameY};
    }
    return r;
}

BOOL TQuibexWindow::Create(HWND parent, UINT id)
{
    RegisterClass("TQuibexWindow", CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
    return CreateEx(0, "TQuibexWindow", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPSIBLINGS, 0,
                    0, 100, 100, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

int TQuibexWindow::OnCreate(LPCREATESTRUCTA)
{
    // view_window is atomic, as the compare_exchange in OnDestroy shows.
    ser_link.view_window = reinterpret_cast<intptr_t>(m_hWnd);
    return 0;
}

void TQuibexWindow::OnDestroy()
{
    // The child's place is kept for the next source view.
    HWND child = GetParent();
    HWND client = child ? ::GetParent(child) : nullptr;
    // An iconic child's rectangle is that of its icon, so it is not remembered.
    if (child && client && !IsIconic(child)) {
        RECT r;
        GetWindowRect(child, &r);
        // Screen coordinates are mapped into the MDI client's, the coordinates in which
        // CreateChild places a child.
        MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&r), 2);
        remembered_child = r;
    }
    intptr_t self = reinterpret_cast<intptr_t>(m_hWnd);
    // The handle is cleared only if it is still this view's, so a newer view that has already
    // published itself is not wiped.
    ser_link.view_window.compare_exchange_strong(self, 0);
}

void TQuibexWindow::Status(const std::string& text)
{
    if (setStatus)
        setStatus(text);
}

void TQuibexWindow::ShowAnimationSpeed()
{
    uint32_t now = ser_tick();
    // Unsigned subtraction keeps elapsed correct across a wrap of the tick counter.
    uint32_t elapsed = now - ser_link.command_tick;
    int steps = ser_link.anim_steps;
    // The rate is shown at most every two seconds and only after more than 10 steps. For example,
    // 250 steps in 2500 ms give 250 * 1000 / 2500 = 100. The 64-bit product keeps steps * 1000
    // from overflowing.
    if (elapsed > 2000 && steps > 10) {
        char text[64];
        std::snprintf(text, sizeof text, "Animation Speed: %d Steps/sec",
                      static_cast<int>(static_cast<int64_t>(steps) * 1000 / elapsed));
        Status(text);
        ser_link.anim_steps = 0;
        ser_link.command_tick = now;
    }
}

BOOL TQuibexWindow::OnEraseBkgnd(HDC)
{
    return TRUE; // every row is painted whole
}

void TQuibexWindow::OnPaint()
{
    winui::CPaintDC dc(m_hWnd);
    // pcDrawn_ is reset on each paint, and DrawLine sets it when it draws the PC line; OnShowPc
    // relies on it to repaint just two rows.
    pcDrawn_ = false;
    ShowAnimationSpeed();
    // A minimised view paints nothing but still updates the speed shown.
    if (minimised_)
        return;
    PaintLines(dc, dc.Info().rcPaint);
}

void TQuibexWindow::PaintLines(HDC dc, const RECT& area)
{
    HDC bitmaps = CreateCompatibleDC(dc);
    // One memory DC serves every marker bitmap; the bitmap it held first is restored before the DC
    // is deleted.
    HGDIOBJ oldBitmap = SelectObject(bitmaps, quibex_look.markers[MARKER_ASSNO]);
    HGDIOBJ oldFont = SelectObject(dc, quibex_look.font);
    int h = quibex_look.cell_height;
    // row runs up to visibleLines_ inclusive, so the partly visible last row is painted too.
    for (int row = 0; row <= visibleLines_; row++) {
        RECT line{0, row * h, width_, (row + 1) * h};
        if (line.bottom <= area.top || line.top >= area.bottom)
            continue;
        int index = topLine_ + row;
        if (index < listing.line_count) {
            DrawLine(dc, bitmaps, index);
        } else {
            SetBkColor(dc, RGB(255, 255, 255));
            ExtTextOutA(dc, 0, line.top, ETO_OPAQUE, &line, "", 0, nullptr);
        }
    }
    SelectObject(dc, oldFont);
    SelectObject(bitmaps, oldBitmap);
    DeleteDC(bitmaps);
}

void TQuibexWindow::DrawLine(HDC dc, HDC bitmaps, int index)
{
    const ListingLine* line = listing.lines[index];
    int h = quibex_look.cell_height;
    int y = (index - topLine_) * h;
    LineLook look = line_look(line, ser_link.current_pc);
    // The text area starts h pixels in, after the square marker column that is one cell height
    // wide.
    RECT rest{h, y, width_ > h ? width_ : h, y + h};
    const char* text = line->text ? line->text : "";
    int x = h;
    if (look.echo)
        x = 26 * quibex_look.cell_width + h;
    SetTextColor(dc, look.echo ? echo_colour : RGB(0, 0, 0));
    SetBkColor(dc, look.pc_line ? pc_background : RGB(255, 255, 255));
    // ETO_OPAQUE fills the whole row right of the marker, so the PC line's tint spans the width.
    ExtTextOutA(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &rest, text, static_cast<UINT>(strlen(text)),
                nullptr);
    RECT marker{0, y, h, y + h};
    if (look.marker == MARKER_NONE) {
        ExtTextOutA(dc, 0, y, ETO_OPAQUE, &marker, "", 0, nullptr);
    } else {
        SelectObject(bitmaps, quibex_look.markers[look.marker]);
        BitBlt(dc, 0, y, h, h, bitmaps, 0, 0, SRCCOPY);
    }
    if (look.pc_line) {
        pcDrawn_ = true;
        // pcRow_ is the row on screen, not the listing index.
        pcRow_ = index - topLine_;
    }
}

void TQuibexWindow::UpdateScrollBar()
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // nMax is the last line index; an empty listing still gets a range of 0.
    info.nMax = listing.line_count > 0 ? listing.line_count - 1 : 0;
    info.nPage = static_cast<UINT>(visibleLines_);
    info.nPos = topLine_;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

void TQuibexWindow::ShowLine(int top)
{
    // The scroll bar is always resynced; the view is repainted only when the top line moved.
    int clamped = clamp_top_line(top, listing.line_count, visibleLines_);
    bool changed = clamped != topLine_;
    topLine_ = clamped;
    UpdateScrollBar();
    if (changed)
        Invalidate(FALSE);
}

LRESULT TQuibexWindow::OnShowPc(WPARAM, LPARAM)
{
    int32_t pc = ser_link.current_pc;
    // What a click said of a breakpoint belongs to the click: after a stop
    // it would read as news of the stop.
    if (breakStatus_) {
        breakStatus_ = false;
        Status("");
    }
    if (!minimised_) {
        int found = find_pc_line(topLine_, visibleLines_, pc);
        // When find_pc_line returns a line, topLine_ stays and only rows are repainted; found is a
        // listing index.
        if (found >= 0) {
            int h = quibex_look.cell_height;
            // If the PC was drawn before, only its old row and its new row are invalidated;
            // otherwise the whole view is, since the old row is unknown.
            if (pcDrawn_) {
                RECT old{0, pcRow_ * h, width_, (pcRow_ + 1) * h};
                InvalidateRect(&old, FALSE);
                RECT now{0, (found - topLine_) * h, width_, (found - topLine_ + 1) * h};
                InvalidateRect(&now, FALSE);
            } else {
                Invalidate(FALSE);
            }
        } else {
            // A negative PC means no address, and the status shows No Sourcecode. Otherwise the
            // code line for the PC is searched in the listing and placed by quarter_top_line.
            ListingLine* line = pc >= 0 ? listing_node(pc, MK_CODE, 1) : nullptr;
            if (line) {
                topLine_ = quarter_top_line(line->line_number, visibleLines_);
            } else {
                topLine_ = 0;
                char text[64];
                if (pc < 0)
                    std::snprintf(text, sizeof text, "No Sourcecode");
                else
                    std::snprintf(text, sizeof text, "No Sourcecode found for Adr. $%04x",
                                  static_cast<unsigned>(pc));
                Status(text);
            }
            Invalidate(FALSE);
            UpdateScrollBar();
        }
    }
    // The CPU view gets a posted refresh on every WM_SHOWPC, even while this view is minimised.
    if (HWND cpu = TCPUWindow::Handle())
        ::PostMessageA(cpu, WM_CPUREFRESH, 0, 0);
    // This counts down one pending notification without going below zero. A failed
    // compare_exchange_weak reloads outstanding, so the loop retries with the current value.
    int outstanding = ser_link.notifications;
    while (outstanding > 0 &&
           !ser_link.notifications.compare_exchange_weak(outstanding, outstanding - 1)) {
    }
    return 0;
}

void TQuibexWindow::OnVScroll(UINT code, UINT thumb, HWND)
{
    int top = scrolled_top_line(static_cast<int>(code), topLine_, static_cast<int>(thumb),
                                listing.line_count, visibleLines_);
    if ((code == SB_THUMBTRACK || code == SB_THUMBPOSITION) && listing.line_count > 0xFFFF) {
        // The 16-bit thumb of the message is too short for long listings.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        // If GetScrollInfo fails, the position from the message stays.
        if (GetScrollInfo(SB_VERT, &info))
            top = clamp_top_line(info.nTrackPos, listing.line_count, visibleLines_);
    }
    ShowLine(top);
}

void TQuibexWindow::OnKeyDown(UINT key, UINT, UINT)
{
    switch (key) {
    case VK_PRIOR: OnVScroll(SB_PAGEUP, 0, nullptr); break;
    case VK_NEXT: OnVScroll(SB_PAGEDOWN, 0, nullptr); break;
    case VK_END: OnVScroll(SB_BOTTOM, 0, nullptr); break;
    case VK_HOME: OnVScroll(SB_TOP, 0, nullptr); break;
    case VK_UP: OnVScroll(SB_LINEUP, 0, nullptr); break;
    case VK_DOWN: OnVScroll(SB_LINEDOWN, 0, nullptr); break;
    // Any other key sends WM_SHOWPC synchronously, which brings the PC line into view and also
    // counts one notification down.
    default: SendMessage(WM_SHOWPC); break;
    }
}

void TQuibexWindow::OnSize(UINT type, int cx, int cy)
{
    if (type == SIZE_MINIMIZED) {
        // Minimising keeps the width, height and visible lines, so the old layout returns on
        // restore.
        minimised_ = true;
        UpdateScrollBar();
        return;
    }
    minimised_ = false;
    width_ = cx;
    height_ = cy;
    // For example, 410 pixels at 16-pixel cells give 25 full lines; the minimum of 1 keeps the
    // scroll arithmetic from seeing 0.
    visibleLines_ = cy / quibex_look.cell_height;
    if (visibleLines_ < 1)
        visibleLines_ = 1;
    topLine_ = clamp_top_line(topLine_, listing.line_count, visibleLines_);
    UpdateScrollBar();
}

// The wheel scrolls the listing by the system's lines per notch (a page for
// WHEEL_PAGESCROLL), as the scroll bar's arrows do.
LRESULT TQuibexWindow::OnMouseWheel(WPARAM wParam, LPARAM)
{
    // Deltas are summed, so a wheel sending less than WHEEL_DELTA per message still scrolls once
    // the sum reaches a notch; the remainder is kept.
    wheelDelta_ += GET_WHEEL_DELTA_WPARAM(wParam);
    const int notches = wheelDelta_ / WHEEL_DELTA;
    if (notches == 0)
        return 0;
    wheelDelta_ -= notches * WHEEL_DELTA;
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // A setting of 0 lines means the wheel does not scroll.
    if (lines == 0)
        return 0;
    const int step = lines == WHEEL_PAGESCROLL ? visibleLines_ : static_cast<int>(lines);
    // A positive delta moves the top up; for example, one notch at 3 lines from top 10 gives 7.
    ShowLine(topLine_ - notches * step);
    return 0;
}

void TQuibexWindow::OnLButtonDown(UINT, POINT pt)
{
    int state = ser_link.board_state;
    // Breakpoints change only while the board answers its monitor, that is in the Monitor or Reset
    // state.
    if (state != BS_MONITOR && state != BS_RESET) {
        ser_beep();
        Status("Board is busy...");
        return;
    }
    Status("");
    SetFocus();
    int row = pt.y / quibex_look.cell_height;
    int index = topLine_ + row;
    // row may equal visibleLines_ for the partly shown last row, as in PaintLines.
    if (row > visibleLines_ || index >= listing.line_count)
        return;
    const ListingLine* line = listing.lines[index];
    int column = pt.x / quibex_look.cell_width;
    // breakpoint_action chooses from the line, the clicked column and the PC.
    BreakAction action = breakpoint_action(line, column, ser_link.current_pc);
    if (action == BREAK_IGNORE)
        return;
    int32_t address = line->address;
    int32_t offset = 0;
    image_offset_of(address, &offset); // set and clear lie inside the image
    bool changed = false;
    char text[64];
    if (action == BREAK_CLEAR) {
        ser_link.command_address = address;
        // The IF_BREAK flag changes only when the board accepts the command, so the image flags
        // follow what is planted.
        if (ser_command(SC_CLEAR_BREAK) == 0) {
            image_set_flags(offset, 0, IF_BREAK);
            std::snprintf(text, sizeof text, "Breakpoint cleared at Adr. $%04x",
                          static_cast<unsigned>(address));
            Status(text);
            breakStatus_ = true;
            changed = true;
        }
    } else if (const char* refusal = breakpoint_refusal(action)) {
        Status(refusal);
        // A reason the user cannot see in the listing is said in a box,
        // with where a breakpoint can go instead.
        const std::string message = breakpoint_refusal_message(action, line);
        if (!message.empty()) {
            ser_beep();
            HWND child = GetParent();
            HWND client = child ? ::GetParent(child) : nullptr;
            // The box is owned by the frame: the view's parent is the child, the child's parent
            // the MDI client, and the client's parent the frame.
            HWND frame = client ? ::GetParent(client) : nullptr;
            winui::ShowMessageBox(frame ? frame : m_hWnd, message.c_str(), "Breakpoints", MB_OK | MB_ICONWARNING);
            return;
        }
    } else if (action == BREAK_SET) {
        ser_link.command_address = address;
        if (ser_command(SC_SET_BREAK) == 0) {
            std::snprintf(text, sizeof text, "Breakpoint set at Adr. $%04x",
                          static_cast<unsigned>(address));
            Status(text);
            breakStatus_ = true;
            image_set_flags(offset, IF_BREAK, 0);
            changed = true;
        }
    }
    // A refused or failed board command ends in a beep.
    if (changed)
        Invalidate(FALSE);
    else
        ser_beep();
}

void TQuibexWindow::CmFind()
{
    TSymSearch dialog(this, GetParent());
    dialog.DoModal();
    // Focus goes back to the view after the modal search.
    SetFocus();
}

std::string TQuibexWindow::VisibleText() const
{
    std::string text;
    // Only the lines on screen are returned. An echo line gets the same 26-column indent as when
    // painted, followed by a > mark.
    for (int i = topLine_; i < topLine_ + visibleLines_ && i < listing.line_count; i++) {
        const ListingLine* line = listing.lines[i];
        if (line->kind == LK_ECHO)
            text += std::string(26, ' ') + ">";
        text += line->text ? line->text : "";
        text += "\r\n";
    }
    return text;
}

LRESULT TQuibexWindow::OnGetText(WPARAM size, LPARAM buffer)
{
    std::string text = VisibleText();
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    // Room is left for the terminator; for example, a size of 10 copies at most 9 characters and
    // returns 9.
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT TQuibexWindow::OnGetTextLength(WPARAM, LPARAM)
{
    // The text is built by the same VisibleText as in OnGetText, so the length and the text agree.
    return static_cast<LRESULT>(VisibleText().size());
}
