// The stand-ins that tests use for system calls, side by side with the real
// calls under Wine on the same input: what each leaves (buffers, return
// values, lengths, error codes) must be the same, or a test that passes on
// the stand-in says nothing of the program on the system. A modal system
// dialog is driven from a second thread as a user would: its window found,
// a name typed into it, OK pressed.
#include "winui/clipboard.h"
#include "winui/commdlg.h"
#include "winui/folder_dialog.h"
#include "winui/msgbox.h"

#include "testing/kit/test_kit.h"
#include "testing/winprog/system_file_dialog.h"
#include "testing/winprog/test_printer.h"
#include "testing/winprog/wait.h"
#include "testing/winprog/window_search.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cderr.h>
#include <dlgs.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using winui::CommonDialogAnswer;

// Runs what on this thread while driver runs on another, and waits for both.
template <class Result>
Result while_driven(const std::function<Result()>& what, const std::function<void()>& driver)
{
    std::thread t(driver);
    Result r = what();
    t.join();
    return r;
}

// What a file dialog left: the result, the error, the whole name buffer,
// the offsets, and the paths CFileDialog reads from it.
struct FileDialogOutcome {
    INT_PTR result = 0;
    bool tooSmall = false;
    std::string buffer;
    WORD nameAt = 0, extensionAt = 0;
    std::vector<std::string> paths;
};

std::string printable(const std::string& bytes)
{
    std::string out;
    for (char c : bytes)
        out += c ? std::string(1, c) : std::string("\\0");
    return out;
}

// One case: the dialog and its start, what the user types into the
// system's dialog, and the same choice as a test's scripted answer.
struct FileCase {
    const char* what;
    bool open;
    const char* defExt;
    std::string initial;
    DWORD flags;
    std::string typed;
    std::vector<std::string> answer;
    std::vector<std::string> chosen; // the paths the caller must read
    DWORD filterIndex = 0;           // the filter shown (0: the first)
    bool refused = false;            // the dialog says the name will not do
};

class SystemFakes : public testing::Test {
protected:
    void SetUp() override { dir_ = host_path(test_folder("fakes")); }
    std::string Path(const std::string& name) const { return dir_ + "\\" + name; }

    FileDialogOutcome RunFileDialog(const FileCase& c, bool system, DWORD maxFile = 0)
    {
        winui::ScriptedCommonDialogs script;
        if (system)
            script.Answer(CommonDialogAnswer::System());
        else
            script.Answer(CommonDialogAnswer::Paths(c.answer));
        winui::CFileDialog dlg(c.open, c.defExt, c.initial.empty() ? nullptr : c.initial.c_str(),
                               c.flags, "C files (*.c)|*.c|All Files (*.*)|*.*||");
        const std::string title = std::string("Side by side: ") + c.what;
        dlg.SetTitle(title);
        dlg.SetInitialDir(dir_);
        if (maxFile)
            dlg.m_ofn.nMaxFile = maxFile;
        dlg.m_ofn.nFilterIndex = c.filterIndex;
        auto drive = [&] {
            if (!system)
                return;
            HWND d = WaitForFileDialog(GetCurrentProcessId(), title.c_str());
            if (!d)
                return;
            if (!EnterFileName(d, c.typed))
                PressButton(d, IDCANCEL);
            // A dialog that stays (a name it refused, a question) is
            // cancelled, so that the case ends.
            if (!WaitUntil([&] { return !IsWindow(d); }, 5000)) {
                std::string text;
                if (HWND box = WaitForDialogQuestion(d, &text, 1000)) {
                    if (!c.refused)
                        ADD_FAILURE() << c.what << ": the dialog asked " << text;
                    PressButton(box, IDOK);
                    WaitUntil([&] { return !IsWindow(box); }, 5000);
                }
                // The user gives up.
                PressButton(d, IDCANCEL);
            }
        };
        FileDialogOutcome out;
        out.result = while_driven<INT_PTR>([&] { return dlg.DoModal(); }, drive);
        out.tooSmall = dlg.BufferTooSmall();
        out.buffer.assign(dlg.m_ofn.lpstrFile, 600);
        out.nameAt = dlg.m_ofn.nFileOffset;
        out.extensionAt = dlg.m_ofn.nFileExtension;
        out.paths = dlg.GetPathNames();
        return out;
    }

    std::string dir_;
};

TEST_F(SystemFakes, FileDialogAnswerLeavesWhatTheSystemDialogLeaves)
{
    for (const char* name : {"q.c", "a.c", "b.h", "longname_document.c", "longer_name.c", "makefile"})
        ASSERT_TRUE(write_file(Path(name), name));
    const std::string longInitial = Path("longname_document.c");
    const DWORD openFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    const DWORD saveFlags = OFN_HIDEREADONLY;
    const DWORD multiFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
    const FileCase cases[] = {
        {"open a shorter name", true, nullptr, longInitial, openFlags, Path("q.c"), {Path("q.c")},
         {Path("q.c")}},
        {"save a shorter name", false, nullptr, longInitial, saveFlags, Path("new.c"),
         {Path("new.c")}, {Path("new.c")}},
        {"save a shorter bare name", false, "c", "longname_document.c", saveFlags, Path("n.c"),
         {Path("n.c")}, {Path("n.c")}},
        {"save a longer name", false, nullptr, Path("a.c"), saveFlags, Path("much_longer_name.c"),
         {Path("much_longer_name.c")}, {Path("much_longer_name.c")}},
        {"save without an initial name", false, nullptr, "", saveFlags, Path("x.txt"),
         {Path("x.txt")}, {Path("x.txt")}},
        {"save a name without extension", false, nullptr, longInitial, saveFlags, Path("plain"),
         {Path("plain")}, {Path("plain")}},
        {"save a name without extension with a default one", false, "wsp", longInitial, saveFlags,
         Path("q"), {Path("q")}, {Path("q.c")}},
        {"save a name without extension, all files shown", false, "wsp", longInitial, saveFlags,
         Path("r"), {Path("r")}, {Path("r.wsp")}, 2},
        {"save a name with an extension of its own", false, "wsp", longInitial, saveFlags,
         Path("s.txt"), {Path("s.txt")}, {Path("s.txt")}},
        {"open a name without extension that a file has", true, "c", longInitial, openFlags,
         Path("makefile"), {Path("makefile")}, {Path("makefile")}},
        {"open a name of no file", true, "c", longInitial, openFlags, Path("q"), {Path("q")},
         {longInitial}, 0, true},
        {"open one file in a multiple selection", true, nullptr, longInitial, multiFlags,
         Path("a.c"), {Path("a.c")}, {Path("a.c")}},
        {"open two files in a multiple selection", true, nullptr, "", multiFlags,
         "\"a.c\" \"b.h\"", {Path("a.c"), Path("b.h")}, {Path("a.c"), Path("b.h")}},
        {"open three files after a long initial name", true, nullptr, longInitial, multiFlags,
         "\"q.c\" \"a.c\" \"b.h\"", {Path("q.c"), Path("a.c"), Path("b.h")},
         {Path("q.c"), Path("a.c"), Path("b.h")}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        FileDialogOutcome real = RunFileDialog(c, true);
        FileDialogOutcome fake = RunFileDialog(c, false);
        EXPECT_EQ(real.result, c.refused ? IDCANCEL : IDOK);
        EXPECT_EQ(fake.result, real.result);
        EXPECT_EQ(printable(fake.buffer), printable(real.buffer));
        EXPECT_EQ(fake.nameAt, real.nameAt);
        EXPECT_EQ(fake.extensionAt, real.extensionAt);
        EXPECT_EQ(real.paths, c.chosen);
        EXPECT_EQ(fake.paths, c.chosen);
    }
}

// A buffer too small for the chosen path: the dialog fails with
// FNERR_BUFFERTOOSMALL and the caller can tell.
TEST_F(SystemFakes, FileDialogBufferTooSmallFailsAsTheSystemDialogDoes)
{
    ASSERT_TRUE(write_file(Path("a_rather_long_file_name.c"), "x"));
    FileCase c{"too small", true, nullptr, "s.c", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
               Path("a_rather_long_file_name.c"), {Path("a_rather_long_file_name.c")}, {}};
    const DWORD small = 12;
    FileDialogOutcome real = RunFileDialog(c, true, small);
    FileDialogOutcome fake = RunFileDialog(c, false, small);
    EXPECT_EQ(real.result, IDCANCEL);
    EXPECT_TRUE(real.tooSmall);
    EXPECT_EQ(fake.result, real.result);
    EXPECT_EQ(fake.tooSmall, real.tooSmall);
    EXPECT_EQ(printable(fake.buffer.substr(0, small)), printable(real.buffer.substr(0, small)));
}

// Message boxes: the answer a box takes when nobody scripted one is the
// button Enter presses in the real box (its default button), and every
// answer the fake may give is a button the real box has.
TEST_F(SystemFakes, MessageBoxDefaultIsTheButtonEnterPressesInTheRealBox)
{
    const UINT types[] = {MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO,
                          MB_RETRYCANCEL, MB_CANCELTRYCONTINUE};
    const UINT defaults[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3, MB_DEFBUTTON4};
    for (UINT type : types)
        for (UINT def : defaults) {
            const UINT style = type | def | MB_ICONQUESTION;
            SCOPED_TRACE(style);
            const std::string caption = "Side by side box " + std::to_string(style);
            std::vector<int> shown;
            auto drive = [&] {
                HWND box = WaitForProcessDialog(GetCurrentProcessId(), caption.c_str(), 10000);
                if (!box)
                    return;
                for (int b : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDTRYAGAIN,
                              IDCONTINUE, IDHELP})
                    if (HWND button = GetDlgItem(box, b); button && IsWindowVisible(button))
                        shown.push_back(b);
                // Enter, where the box has put the keyboard focus.
                GUITHREADINFO info{};
                info.cbSize = sizeof info;
                WaitUntil([&] {
                    return GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info) &&
                           info.hwndFocus != nullptr;
                }, 5000);
                HWND focus = info.hwndFocus ? info.hwndFocus : box;
                PostMessageA(focus, WM_KEYDOWN, VK_RETURN, 1);
                PostMessageA(focus, WM_KEYUP, VK_RETURN, 0xC0000001);
                if (!WaitUntil([&] { return !IsWindow(box); }, 5000))
                    PressButton(box, IDCANCEL);
            };
            int real = while_driven<int>(
                [&] { return MessageBoxA(nullptr, "Which button?", caption.c_str(), style); },
                drive);
            EXPECT_EQ(winui::DefaultMessageBoxAnswer(style), real);
            std::vector<int> listed = winui::MessageBoxButtons(style);
            std::sort(listed.begin(), listed.end());
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(listed, shown);
        }
}

// The folder dialogs: the folder chosen in the system's browser and the
// same folder as a scripted answer give the caller the same path.
TEST_F(SystemFakes, FolderDialogAnswerGivesWhatTheSystemBrowserGives)
{
    ASSERT_TRUE(make_dirs(Path("Sub Folder")));
    const std::string inputs[] = {Path("Sub Folder"), Path("Sub Folder") + "\\", dir_};
    for (const std::string& folder : inputs) {
        SCOPED_TRACE(folder);
        auto pressOk = [&] {
            HWND d = WaitForProcessDialog(GetCurrentProcessId(), nullptr, 10000);
            if (!d)
                return;
            // The user's choice: the folder selected in the tree, then OK.
            SendMessageA(d, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
            PressButton(d, IDOK);
        };
        std::string realPath, fakePath;
        INT_PTR realResult, fakeResult;
        {
            winui::SetCommonDialogHook(nullptr);
            winui::CFolderDialog real("Choose");
            real.SetInitialFolder(folder);
            realResult = while_driven<INT_PTR>([&] { return real.DoModal(); }, pressOk);
            realPath = real.GetPath();
        }
        {
            winui::ScriptedCommonDialogs script;
            script.Answer(CommonDialogAnswer::Path(folder));
            winui::CFolderDialog fake("Choose");
            fake.SetInitialFolder(folder);
            fakeResult = fake.DoModal();
            fakePath = fake.GetPath();
        }
        EXPECT_EQ(realResult, IDOK);
        EXPECT_EQ(fakeResult, realResult);
        EXPECT_EQ(fakePath, realPath);

        // The browser with a status line.
        {
            winui::SetCommonDialogHook(nullptr);
            ::CFolderDialog real(folder.c_str());
            realResult = while_driven<INT_PTR>([&] { return real.DoModal(); }, pressOk);
            realPath = real.GetFolderPath();
        }
        {
            winui::ScriptedCommonDialogs script;
            script.Answer(CommonDialogAnswer::Path(folder));
            ::CFolderDialog fake(folder.c_str());
            fakeResult = fake.DoModal();
            fakePath = fake.GetFolderPath();
        }
        EXPECT_EQ(realResult, IDOK);
        EXPECT_EQ(fakeResult, realResult);
        EXPECT_EQ(fakePath, realPath);
    }
}

// The clipboard's failing allocator against GlobalAlloc asked for more than
// can be had: the same null and error, and the clipboard left alike.
TEST_F(SystemFakes, FailingClipboardAllocatorFailsAsGlobalAllocDoes)
{
    const UINT flags = GMEM_MOVEABLE | GMEM_DDESHARE;
    SetLastError(0);
    HGLOBAL real = GlobalAlloc(flags, ~static_cast<SIZE_T>(0) - 0x10000);
    const DWORD realError = GetLastError();
    SetLastError(0);
    HGLOBAL fake = winui::FailingClipboardAlloc(flags, 10);
    const DWORD fakeError = GetLastError();
    EXPECT_EQ(real, nullptr);
    EXPECT_EQ(fake, real);
    EXPECT_EQ(fakeError, realError);

    static auto impossible = [](UINT f, SIZE_T) -> HGLOBAL {
        return GlobalAlloc(f, ~static_cast<SIZE_T>(0) - 0x10000);
    };
    std::string left[2];
    bool replaced[2];
    winui::ClipboardAllocFn allocators[2] = {[](UINT f, SIZE_T n) { return impossible(f, n); },
                                             winui::FailingClipboardAlloc};
    for (int k = 0; k < 2; ++k) {
        {
            winui::CClipboard clip(nullptr);
            ASSERT_TRUE(clip.IsOpen());
            ASSERT_TRUE(clip.ReplaceText("before"));
        }
        winui::SetClipboardAllocator(allocators[k]);
        {
            winui::CClipboard clip(nullptr);
            replaced[k] = clip.ReplaceText("after");
        }
        winui::SetClipboardAllocator(nullptr);
        winui::CClipboard clip(nullptr);
        clip.GetText(left[k]);
    }
    EXPECT_FALSE(replaced[0]);
    EXPECT_EQ(replaced[1], replaced[0]);
    EXPECT_EQ(left[0], "before");
    EXPECT_EQ(left[1], left[0]);
}

// What a print dialog left for its caller: the result, the range, the
// printer, and its device context's page.
struct PrintOutcome {
    INT_PTR result = 0;
    DWORD range = 0;
    int from = 0, to = 0;
    std::string device, port;
    bool dc = false;
    int caps[6] = {};
};

PrintOutcome print_outcome(winui::CPrintDialog& pd, INT_PTR result)
{
    PrintOutcome out;
    out.result = result;
    out.range = pd.m_pd.Flags & (PD_PAGENUMS | PD_SELECTION);
    out.from = pd.GetFromPage();
    out.to = pd.GetToPage();
    out.device = pd.GetDeviceName();
    out.port = pd.GetPortName();
    out.dc = pd.m_pd.hDC != nullptr;
    if (pd.m_pd.hDC) {
        const int which[6] = {HORZRES, VERTRES, LOGPIXELSX, LOGPIXELSY, PHYSICALWIDTH, PHYSICALOFFSETX};
        for (int i = 0; i < 6; ++i)
            out.caps[i] = GetDeviceCaps(pd.m_pd.hDC, which[i]);
        DeleteDC(pd.m_pd.hDC);
        pd.m_pd.hDC = nullptr;
    }
    return out;
}

// The print dialog: the default printer taken with OK, all pages or a
// range, from the system's dialog and from a scripted answer alike; the
// printer's device context is the same page.
TEST_F(SystemFakes, PrintDialogAnswerGivesThePrinterAndDeviceContextOfTheSystemDialog)
{
    std::string why;
    ASSERT_TRUE(AddTestPrinter("Side by side printer", why)) << why;
    struct Case {
        int from, to;
    } cases[] = {{0, 0}, {2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const DWORD flags = PD_ALLPAGES | PD_RETURNDC | PD_HIDEPRINTTOFILE | PD_NOSELECTION;
        PrintOutcome real, fake;
        {
            winui::SetCommonDialogHook(nullptr);
            winui::CPrintDialog pd(false, flags);
            pd.m_pd.nMinPage = 1;
            pd.m_pd.nMaxPage = 9;
            auto drive = [&] {
                HWND d = WaitForProcessDialog(GetCurrentProcessId(), "Print", 10000);
                if (!d)
                    return;
                Sleep(300);
                if (c.from) {
                    SendMessageA(GetDlgItem(d, rad1), BM_SETCHECK, BST_UNCHECKED, 0);
                    SendMessageA(GetDlgItem(d, rad3), BM_SETCHECK, BST_CHECKED, 0);
                    SetDlgItemInt(d, edt1, static_cast<UINT>(c.from), FALSE);
                    SetDlgItemInt(d, edt2, static_cast<UINT>(c.to), FALSE);
                }
                PressButton(d, IDOK);
            };
            INT_PTR r = while_driven<INT_PTR>([&] { return pd.DoModal(); }, drive);
            real = print_outcome(pd, r);
        }
        {
            winui::ScriptedCommonDialogs script;
            script.Answer(CommonDialogAnswer::Print(c.from, c.to));
            winui::CPrintDialog pd(false, flags);
            pd.m_pd.nMinPage = 1;
            pd.m_pd.nMaxPage = 9;
            INT_PTR r = pd.DoModal();
            fake = print_outcome(pd, r);
        }
        EXPECT_EQ(real.result, IDOK);
        EXPECT_EQ(fake.result, real.result);
        EXPECT_EQ(fake.range, real.range);
        EXPECT_EQ(fake.from, real.from);
        EXPECT_EQ(fake.to, real.to);
        EXPECT_EQ(real.device, "Side by side printer");
        EXPECT_EQ(fake.device, real.device);
        EXPECT_EQ(fake.port, real.port);
        EXPECT_TRUE(real.dc);
        EXPECT_EQ(fake.dc, real.dc);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(fake.caps[i], real.caps[i]) << i;
    }
}

} // namespace
