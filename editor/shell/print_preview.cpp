/*
 * Shows print preview pages in a top-level window of their own: a bar of five buttons and a page
 * label above a preview child that paints pages through the given painter and printer context.
 * RunModal disables the owner and pumps messages until a button, closing or Escape ends the loop,
 * and Finish records whether printing was asked. The button states and the label follow the
 * preview after each page step.
 */
#include "editor/shell/print_preview.h"

namespace {
// The height of the button bar; buttons and label sit 3 pixels inside it, and the preview fills
// the client area below.
const int kBarHeight = 30;
const int kButtonWidth = 90;
} // namespace

BEGIN_MESSAGE_MAP(CPrintPreviewWindow, winui::CWnd)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_COMMAND(kPrint, &CPrintPreviewWindow::OnPrint)
    ON_COMMAND(kNext, &CPrintPreviewWindow::OnNext)
    ON_COMMAND(kPrev, &CPrintPreviewWindow::OnPrev)
    ON_COMMAND(kTwoPages, &CPrintPreviewWindow::OnTwoPages)
    ON_COMMAND(kClose, &CPrintPreviewWindow::OnCloseButton)
END_MESSAGE_MAP()

CPrintPreviewWindow::CPrintPreviewWindow(winui::CPagePainter& painter, HDC printerDC,
                                         winui::CPrintInfo& info)
    : painter_(painter), dc_(printerDC), info_(info)
{
}

CPrintPreviewWindow::~CPrintPreviewWindow()
{
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
}

BOOL CPrintPreviewWindow::Create(HWND owner, const char* caption)
{
    const char* cls = RegisterClass("OvantaPreview", CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The window opens at the owner's window rectangle, or at 800 by 600 at the origin without an
    // owner. The preview child starts at 1 by 1 and Layout sizes it.
    RECT place{0, 0, 800, 600};
    if (owner)
        ::GetWindowRect(owner, &place);
    if (!CreateEx(0, cls, caption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.left, place.top,
                  place.right - place.left, place.bottom - place.top, owner, nullptr))
        return FALSE;
    HINSTANCE inst = GetModuleHandleA(nullptr);
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    static const struct {
        UINT id;
        const char* text;
    } buttons[] = {{kPrint, "&Print..."},
                   {kNext, "&Next Page"},
                   {kPrev, "Pre&v Page"},
                   {kTwoPages, "&Two Page"},
                   {kClose, "&Close"}};
    // The count matches the five entries of the table. Each button's child id is its command id,
    // so its clicks reach the message map.
    for (int i = 0; i < 5; ++i) {
        buttons_[i] = CreateWindowExA(0, "BUTTON", buttons[i].text,
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0,
                                      0, m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(buttons[i].id)),
                                      inst, nullptr);
        ::SendMessageA(buttons_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    pageText_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE,
                                0, 0, 0, 0, m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kPageText)), inst,
                                nullptr);
    ::SendMessageA(pageText_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    preview_ = std::make_unique<winui::CPreviewWnd>(painter_, dc_, info_);
    RECT none{0, 0, 1, 1};
    if (!preview_->Create(m_hWnd, none, WS_CHILD | WS_VISIBLE))
        return FALSE;
    Layout();
    UpdateButtons();
    return TRUE;
}

void CPrintPreviewWindow::ShowPages(int pages)
{
    // Nothing changes when the preview already shows that many pages; any count other than 2 means
    // one page.
    if (!preview_ || preview_->TwoPages() == (pages == 2))
        return;
    preview_->SetTwoPages(pages == 2);
    UpdateButtons();
}

void CPrintPreviewWindow::Layout()
{
    if (!m_hWnd || !preview_ || !preview_->m_hWnd)
        return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // Buttons go left to right, 90 wide with 4 pixels between them. The five end at x = 4 + 5 × 94
    // = 474, and the label starts 8 further, at 482.
    int x = 4;
    for (HWND button : buttons_) {
        ::MoveWindow(button, x, 3, kButtonWidth, kBarHeight - 6, TRUE);
        x += kButtonWidth + 4;
    }
    ::MoveWindow(pageText_, x + 8, 3, 160, kBarHeight - 6, TRUE);
    ::MoveWindow(preview_->m_hWnd, 0, kBarHeight, rc.right, rc.bottom > kBarHeight ? rc.bottom - kBarHeight : 0,
                 TRUE);
}

void CPrintPreviewWindow::UpdateButtons()
{
    if (!preview_)
        return;
    // The last page shown. With two pages from page 3 it is 4, and Next is enabled only while it
    // is below the maximum page; Prev needs a first page above 1.
    UINT last = preview_->FirstPage() + (preview_->TwoPages() ? 1 : 0);
    ::EnableWindow(buttons_[1], last < info_.m_nMaxPage);
    ::EnableWindow(buttons_[2], preview_->FirstPage() > 1);
    ::SetWindowTextA(buttons_[3], preview_->TwoPages() ? "&One Page" : "&Two Page");
    ::SetWindowTextA(pageText_, preview_->PageText().c_str());
}

void CPrintPreviewWindow::OnSize(UINT, int, int)
{
    Layout();
}

void CPrintPreviewWindow::Finish(bool print)
{
    print_ = print;
    done_ = true;
    // Wakes the modal loop, which may be waiting for a message.
    ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
}

void CPrintPreviewWindow::OnClose()
{
    Finish(false);
}

void CPrintPreviewWindow::OnPrint()
{
    Finish(true);
}

void CPrintPreviewWindow::OnNext()
{
    preview_->NextPage();
    UpdateButtons();
}

void CPrintPreviewWindow::OnPrev()
{
    preview_->PrevPage();
    UpdateButtons();
}

void CPrintPreviewWindow::OnTwoPages()
{
    preview_->SetTwoPages(!preview_->TwoPages());
    UpdateButtons();
}

void CPrintPreviewWindow::OnCloseButton()
{
    Finish(false);
}

bool CPrintPreviewWindow::RunModal()
{
    // The owner is disabled for the loop so that only the preview takes input, and it is enabled
    // and activated again afterwards.
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner)
        ::EnableWindow(owner, FALSE);
    ::ShowWindow(m_hWnd, SW_SHOW);
    // The painter learns the last page while painting: the buttons follow.
    UpdateButtons();
    MSG msg;
    while (!done_ && ::IsWindow(m_hWnd)) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The program is ending: the main loop sees the quit as well.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Escape ends the loop without calling Finish, so print_ is left as it stands.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            done_ = true;
            continue;
        }
        // Tab and the buttons' access keys work as they do in a dialog.
        if (::IsDialogMessageA(m_hWnd, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (owner) {
        ::EnableWindow(owner, TRUE);
        ::SetActiveWindow(owner);
    }
    // The window is hidden, not destroyed; the destructor destroys it.
    if (::IsWindow(m_hWnd))
        ::ShowWindow(m_hWnd, SW_HIDE);
    return print_;
}
