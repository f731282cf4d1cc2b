// The window tab control in a frame of the test process with real MDI
// document windows: clicks activate, maximise and restore the windows, a
// right click asks for the properties, the tool tip gives the path.
#include "editor/shell/window_tab_ctrl.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <string>
#include <vector>

namespace {

// One open document as the fake shell reports it: the real MDI child window, whether it counts as
// modified, and the path handed to the tab control.
struct FakeDoc {
    HWND frame = nullptr;
    bool modified = false;
    std::string path;
};

// Answers the tab control's questions from the docs map keyed by the id's value; FrameOf,
// IsModified and PathOf use at(), which throws std::out_of_range for an id not in the map, while
// IsOpen just answers false.
class FakeShell : public CWindowTabShell {
public:
    std::map<unsigned, FakeDoc> docs;
    // Every ShowProperties call in order, so a test can count how many right clicks hit a tab and
    // for which document.
    std::vector<DocumentId> propertiesAsked;
    // Kept as an int so a case table can set it; AltWndSize reports true for any non-zero value,
    // and the default 1 means on.
    int altWndSize = 1;

    bool IsOpen(DocumentId doc) override { return docs.count(doc.Value()) != 0; }
    HWND FrameOf(DocumentId doc) override { return docs.at(doc.Value()).frame; }
    bool IsModified(DocumentId doc) override { return docs.at(doc.Value()).modified; }
    std::string PathOf(DocumentId doc) override { return docs.at(doc.Value()).path; }
    void ShowProperties(DocumentId doc) override { propertiesAsked.push_back(doc); }
    bool AltWndSize() override { return altWndSize != 0; }
};

class CTestFrame : public winui::CWnd {
public:
    void Create()
    {
        // WS_CLIPCHILDREN on the frame keeps its button-face brush from painting over the tab
        // strip and the MDI client.
        RegisterClass("ovanta.tabs.frame", 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        CreateEx(0, "ovanta.tabs.frame", "tabs", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 640,
                 480, nullptr, nullptr);
    }
};

class WindowTabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // DefMDIChildProcA gives the children maximise, restore and activation from the MDI client
        // without a procedure of their own; in later tests RegisterClassA fails because the class
        // already exists, which leaves it usable.
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefMDIChildProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "ovanta.tabs.child";
        RegisterClassA(&wc);
        frame_.Create();
        ASSERT_NE(frame_.m_hWnd, nullptr);
        // No window menu and first child id 0xFF00; the client starts at y 40, below the
        // 30-pixel-high tab control made in MakeTabs.
        CLIENTCREATESTRUCT ccs{nullptr, 0xFF00};
        client_ = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 40, 620,
                                  380, frame_.m_hWnd, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client_, nullptr);
    }
    void TearDown() override
    {
        // A test that already deleted the control sets tabs_ to null, so it is not destroyed or
        // deleted twice.
        if (tabs_)
            tabs_->DestroyWindow();
        delete tabs_;
        frame_.DestroyWindow();
    }

    // WM_MDICREATE makes the new child the active one; ids count up from 1 and never repeat within
    // a test. The document is not put into order_, which the caller fills before MakeTabs.
    DocumentId AddDoc(const std::string& title, const std::string& path)
    {
        MDICREATESTRUCTA mcs{};
        mcs.szClass = "ovanta.tabs.child";
        mcs.szTitle = title.c_str();
        mcs.hOwner = GetModuleHandleA(nullptr);
        mcs.x = mcs.y = mcs.cx = mcs.cy = static_cast<int>(CW_USEDEFAULT);
        HWND child = reinterpret_cast<HWND>(SendMessageA(client_, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
        const DocumentId doc(++lastId_);
        shell_.docs[doc.Value()] = FakeDoc{child, false, path};
        return doc;
    }
    void MakeTabs()
    {
        // Tabs are added in order_'s sequence, so tab index i is the document order_[i].
        tabs_ = new CWindowTabCtrl(&shell_);
        ASSERT_TRUE(tabs_->Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 620, 30}, frame_.m_hWnd, 0x3F0));
        for (auto& d : order_)
            tabs_->AddDocument(d, shell_.docs[d.Value()].path.c_str());
    }
    POINT TabPoint(int index)
    {
        // The middle of the tab's item rect in the control's client coordinates, e.g. a rect of
        // 0,0,80,24 gives 40,12.
        RECT rc{};
        tabs_->GetItemRect(index, &rc);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    void Click(UINT down, int index)
    {
        POINT p = TabPoint(index);
        SendMessageA(tabs_->m_hWnd, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(p.x, p.y));
        // down + 1 is the matching button-up for both buttons (WM_LBUTTONDOWN to WM_LBUTTONUP,
        // WM_RBUTTONDOWN to WM_RBUTTONUP); the messages are sent straight to the control, not
        // through the system queue.
        SendMessageA(tabs_->m_hWnd, down + 1, 0, MAKELPARAM(p.x, p.y));
    }
    HWND Active(BOOL* maximized = nullptr)
    {
        // With a non-null lParam, WM_MDIGETACTIVE also writes whether the active child is
        // maximised.
        return reinterpret_cast<HWND>(SendMessageA(client_, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }

    CTestFrame frame_;
    HWND client_ = nullptr;
    FakeShell shell_;
    CWindowTabCtrl* tabs_ = nullptr;
    std::vector<DocumentId> order_;
    unsigned lastId_ = 0;
};

TEST_F(WindowTabs, ClickOnAnotherTabActivatesItsWindowAndKeepsTheMaximisedState)
{
    order_ = {AddDoc("a", "C:\\src\\a.c"), AddDoc("b", "C:\\src\\b.c")};
    MakeTabs();
    HWND a = shell_.docs[order_[0].Value()].frame, b = shell_.docs[order_[1].Value()].frame;
    tabs_->SetCurSel(1);
    ASSERT_EQ(Active(), b);

    Click(WM_LBUTTONDOWN, 0);
    EXPECT_EQ(tabs_->GetCurSel(), 0);
    // Preset to TRUE so the check below shows the value was really written as false.
    BOOL maximized = TRUE;
    EXPECT_EQ(Active(&maximized), a);
    EXPECT_FALSE(maximized);

    // With the active window maximised, the next one shows maximised.
    SendMessageA(client_, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    Click(WM_LBUTTONDOWN, 1);
    EXPECT_EQ(Active(&maximized), b);
    EXPECT_TRUE(maximized);
    EXPECT_TRUE(IsZoomed(b));

    // A minimised active window: the next one comes back restored.
    SendMessageA(client_, WM_MDIRESTORE, reinterpret_cast<WPARAM>(b), 0);
    // Restored first, then minimised, so the click on tab 0 starts from a minimised active window.
    ShowWindow(b, SW_MINIMIZE);
    Click(WM_LBUTTONDOWN, 0);
    EXPECT_EQ(Active(), a);
    EXPECT_FALSE(IsIconic(a));
    EXPECT_FALSE(IsZoomed(a));
}

TEST_F(WindowTabs, ClickOnTheSelectedTabSwitchesMaximisedAndRestoredOnlyWithAltWndSize)
{
    struct Case {
        int altWndSize;
        bool zoomedAfterFirst;
        bool zoomedAfterSecond;
    };
    // With AltWndSize on, clicks on the selected tab maximise and then restore; with it off, both
    // clicks leave the window restored.
    const Case cases[] = {{1, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.altWndSize);
        shell_.altWndSize = c.altWndSize;
        order_ = {AddDoc("a", "C:\\a.c")};
        MakeTabs();
        EXPECT_EQ(tabs_->AltWndSize(), c.altWndSize != 0);
        HWND a = shell_.docs[order_[0].Value()].frame;
        tabs_->SetCurSel(0);
        ASSERT_FALSE(IsZoomed(a));
        Click(WM_LBUTTONDOWN, 0);
        EXPECT_EQ(IsZoomed(a) != 0, c.zoomedAfterFirst);
        Click(WM_LBUTTONDOWN, 0);
        EXPECT_EQ(IsZoomed(a) != 0, c.zoomedAfterSecond);
        // A minimised window is restored by the click.
        if (c.altWndSize) {
            ShowWindow(a, SW_MINIMIZE);
            Click(WM_LBUTTONDOWN, 0);
            EXPECT_FALSE(IsIconic(a));
            EXPECT_FALSE(IsZoomed(a));
        }
        // Each case ends with no child, no control and an empty map, so the next case starts from
        // one fresh window; lastId_ keeps counting across cases.
        SendMessageA(client_, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
        tabs_->DestroyWindow();
        delete tabs_;
        tabs_ = nullptr;
        shell_.docs.clear();
    }
}

TEST_F(WindowTabs, RightClickAsksForThePropertiesOfThatTabsDocument)
{
    order_ = {AddDoc("a", "C:\\a.c"), AddDoc("b", "C:\\b.c")};
    MakeTabs();
    Click(WM_RBUTTONDOWN, 1);
    ASSERT_EQ(shell_.propertiesAsked.size(), 1u);
    EXPECT_EQ(shell_.propertiesAsked[0], order_[1]);
    // Beside the tabs: no document, nothing asked.
    SendMessageA(tabs_->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(610, 25));
    EXPECT_EQ(shell_.propertiesAsked.size(), 1u);
}

TEST_F(WindowTabs, ToolTipShowsThePathShortenedToItsLastCharacters)
{
    // 3 for the drive, 91 d's and 6 for the file name make 100.
    std::string longPath = "C:\\" + std::string(91, 'd') + "\\abc.c"; // 100 characters
    ASSERT_EQ(longPath.size(), 100u);
    order_ = {AddDoc("a", "C:\\src\\a.c"), AddDoc("b", longPath)};
    MakeTabs();

    struct Case {
        POINT where;
        std::string tip;
    };
    // The long path shows as "..." plus its last 76 characters, substr(24), 79 characters in all;
    // the short one is shown whole and the empty space gets an empty tip.
    const Case cases[] = {
        {TabPoint(0), "C:\\src\\a.c"},
        {TabPoint(1), "..." + longPath.substr(100 - 76)},
        {POINT{610, 25}, ""},
    };
    for (const Case& c : cases) {
        SendMessageA(tabs_->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(c.where.x, c.where.y));
        EXPECT_EQ(tabs_->TipText(), c.tip);
        // What the tool tip is told when it asks, in both character sets.
        NMTTDISPINFOA a{};
        a.hdr.hwndFrom = tabs_->ToolTip();
        a.hdr.idFrom = reinterpret_cast<UINT_PTR>(tabs_->m_hWnd);
        a.hdr.code = TTN_NEEDTEXTA;
        SendMessageA(tabs_->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&a));
        ASSERT_NE(a.lpszText, nullptr);
        EXPECT_EQ(std::string(a.lpszText), c.tip);
        // The same header asked again as TTN_NEEDTEXTW; widening the expected tip char by char
        // holds because these paths are plain ASCII.
        NMTTDISPINFOW w{};
        w.hdr = a.hdr;
        w.hdr.code = TTN_NEEDTEXTW;
        SendMessageA(tabs_->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&w));
        ASSERT_NE(w.lpszText, nullptr);
        EXPECT_EQ(std::wstring(w.lpszText), std::wstring(c.tip.begin(), c.tip.end()));
    }
}

// The colours of the tab texts on the screen: the selected tab blue, a
// modified document's tab dark red, others black.
TEST_F(WindowTabs, TabTextsAreDrawnInTheColoursOfTheirState)
{
    order_ = {AddDoc("a", "AAAAAAAA"), AddDoc("b", "BBBBBBBB"), AddDoc("c", "CCCCCCCC")};
    // b is marked modified before the tabs are made, so its tab is drawn from the start in the
    // modified colour.
    shell_.docs[order_[1].Value()].modified = true;
    MakeTabs();
    tabs_->SetCurSel(0);
    InvalidateRect(tabs_->m_hWnd, nullptr, TRUE);
    // Paints the control at once so GetPixel reads the drawn tabs and not a pending update.
    UpdateWindow(tabs_->m_hWnd);
    // Scans each pixel of the tab's rect and stops at the first one the test accepts.
    auto hasColour = [&](int index, auto test) {
        RECT rc{};
        tabs_->GetItemRect(index, &rc);
        HDC dc = GetDC(tabs_->m_hWnd);
        bool found = false;
        for (int y = rc.top; y < rc.bottom && !found; ++y)
            for (int x = rc.left; x < rc.right && !found; ++x)
                found = test(GetPixel(dc, x, y));
        ReleaseDC(tabs_->m_hWnd, dc);
        return found;
    };
    // Blue needs red and green under 64 and blue over 192; dark red needs red over 100 and green
    // and blue under 40, so black text passes neither.
    auto blue = [](COLORREF c) { return GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) > 192; };
    auto darkRed = [](COLORREF c) { return GetRValue(c) > 100 && GetGValue(c) < 40 && GetBValue(c) < 40; };
    EXPECT_TRUE(hasColour(0, blue));
    EXPECT_FALSE(hasColour(0, darkRed));
    EXPECT_TRUE(hasColour(1, darkRed));
    EXPECT_FALSE(hasColour(1, blue));
    EXPECT_FALSE(hasColour(2, blue));
    EXPECT_FALSE(hasColour(2, darkRed));
}

} // namespace
