/*
 * Drives a program's system file dialog from the test process. The dialog is found among the
 * process's top-level windows, a name is set into its file name edit with WM_SETTEXT, and OK is
 * posted; the test then waits for the dialog to close. A message box owned by the dialog counts as
 * a question: its text is read from its static controls and it is answered with a posted button.
 * On any failure the dialog is cancelled so the program under test is not left blocked.
 * ChooseSeveralInFileDialog first enters a folder and waits for the cmb2 box to show its last
 * component, then types the quoted names.
 */
#include "testing/winprog/system_file_dialog.h"

#include "testing/kit/test_kit.h"
#include "testing/winprog/wait.h"
#include "testing/winprog/window_search.h"

#include <dlgs.h>

HWND WaitForFileDialog(DWORD processId, const char* caption, DWORD timeoutMs)
{
    return WaitForProcessDialog(processId, caption, timeoutMs);
}

// The file name field: an edit of its own in the older layout, the edit
// inside a combo box (itself inside an extended one) in the explorer one.
static HWND file_name_field(HWND dialog)
{
    // edt1 is tried before cmb13: the classic layout has a plain edit there, the explorer one a
    // combo box whose edit is found at any depth by DescendantWhere.
    for (int id : {edt1, cmb13}) {
        HWND field = GetDlgItem(dialog, id);
        if (!field)
            continue;
        if (ClassOf(field) == "Edit")
            return field;
        if (HWND inner = DescendantWhere(field, [](HWND w) { return ClassOf(w) == "Edit"; }))
            return inner;
    }
    // Null when neither id yields an edit; the callers then cancel the dialog.
    return nullptr;
}

static bool enter_file_name(HWND dialog, const std::wstring& name)
{
    HWND field = nullptr;
    // The dialog fills its fields once it has come up.
    WaitUntil([&] { return (field = file_name_field(dialog)) != nullptr; }, 10000);
    // WaitUntil's result is not used: field itself tells whether the 10 seconds passed without an
    // edit.
    if (!field)
        return false;
    // The wide message carries the name in UTF-16, so characters the test's code page lacks reach
    // the dialog as they are.
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // Posted, so this returns before the dialog checks the name or asks a question; callers wait
    // for the close themselves.
    PressButton(dialog, IDOK);
    return true;
}

static std::wstring wide_of(const std::string& text, UINT page)
{
    // With -1 the count includes the terminating zero, e.g. "ab" gives n = 3.
    const int n = MultiByteToWideChar(page, 0, text.c_str(), -1, nullptr, 0);
    // At least one element, so the resize below never underflows; a failed conversion yields an
    // empty string.
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    if (n > 0)
        MultiByteToWideChar(page, 0, text.c_str(), -1, &wide[0], n);
    // Drops the zero the conversion wrote (or the placeholder), leaving only the characters.
    wide.resize(wide.size() - 1);
    return wide;
}

bool EnterFileName(HWND dialog, const std::string& name)
{
    return enter_file_name(dialog, wide_of(name, CP_ACP));
}

bool EnterFileNameUtf8(HWND dialog, const std::string& name)
{
    return enter_file_name(dialog, wide_of(name, CP_UTF8));
}

HWND WaitForDialogQuestion(HWND dialog, std::string* text, DWORD timeoutMs)
{
    HWND box = nullptr;
    WaitUntil(
        [&] {
            box = TopWindowWhere([&](HWND w) {
                // The box must be owned by the dialog, visible and of the dialog class; the first
                // such window in the system's order is taken.
                return w != dialog && GetWindow(w, GW_OWNER) == dialog && IsWindowVisible(w) &&
                       ClassOf(w) == "#32770";
            });
            return box != nullptr;
        },
        static_cast<int>(timeoutMs));
    if (box && text) {
        text->clear();
        // The box's text is its static control's (0xFFFF in the system's
        // message box).
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (ClassOf(c) == "Static")
                *text += WindowTextOf(c);
    }
    return box;
}

void PressButton(HWND window, int id)
{
    // lParam carries the button's handle as a click's notification does; with no such control
    // GetDlgItem gives null and the command is still posted.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

bool ChooseInFileDialog(DWORD processId, const char* caption, const std::string& name,
                        std::string* why, int answer)
{
    // Records the reason when the caller asked for one and yields false, so each failure path is a
    // single return.
    auto fail = [&](const std::string& reason) {
        if (why)
            *why = reason;
        return false;
    };
    HWND dialog = WaitForFileDialog(processId, caption);
    if (!dialog)
        return fail("no file dialog came");
    if (!EnterFileName(dialog, name)) {
        PressButton(dialog, IDCANCEL);
        return fail("the dialog has no file name field");
    }
    // A close within 10 seconds means the name was taken without a question.
    if (WaitUntil([&] { return !IsWindow(dialog); }, 10000))
        return true;
    std::string question;
    // The question is looked for only after that wait, for 2 seconds more.
    if (HWND box = WaitForDialogQuestion(dialog, &question, 2000)) {
        // With answer 0 the question is cancelled, and the call goes on to fail with the
        // question's text.
        PressButton(box, answer ? answer : IDCANCEL);
        WaitUntil([&] { return !IsWindow(box); }, 5000);
        // Only a nonzero answer can still end in success, and only when the dialog then closes.
        if (answer && WaitUntil([&] { return !IsWindow(dialog); }, 10000))
            return true;
    }
    // Reached when no question came, when it was cancelled, or when the dialog stayed after the
    // answer.
    PressButton(dialog, IDCANCEL);
    return fail("the dialog stayed" + (question.empty() ? std::string() : ", asking: " + question));
}

bool ChooseSeveralInFileDialog(HWND dialog, const std::string& folder,
                               const std::vector<std::string>& names, std::string* why)
{
    // Each failure first clears a pending question with OK, then cancels the dialog if it still
    // exists, so the program goes on.
    auto fail = [&](const std::string& reason) {
        std::string question;
        if (HWND box = WaitForDialogQuestion(dialog, &question, 1000)) {
            PressButton(box, IDOK);
            WaitUntil([&] { return !IsWindow(box); }, 5000);
        }
        if (IsWindow(dialog))
            PressButton(dialog, IDCANCEL);
        if (why)
            *why = reason + (question.empty() ? std::string() : ", asking: " + question);
        return false;
    };
    if (!EnterFileName(dialog, folder))
        return fail("the dialog has no file name field");
    // The folder is shown when the "Look in" box names it.
    HWND field = file_name_field(dialog);
    // The part after the last separator; with none, npos + 1 wraps to 0 and the whole folder is
    // kept, e.g. "C:\tmp\out" gives "out".
    const std::string shown = folder.substr(folder.find_last_of("\\/") + 1);
    // Stops early when the dialog closed, which is then reported instead of waited out.
    WaitUntil([&] { return !IsWindow(dialog) || WindowTextOf(GetDlgItem(dialog, cmb2)) == shown; }, 10000);
    if (!IsWindow(dialog))
        return fail("the dialog closed on the folder");
    std::string typed;
    // E.g. names a and b give "a" "b", with one space between them.
    for (const std::string& name : names)
        typed += (typed.empty() ? "\"" : " \"") + name + "\"";
    if (!EnterFileName(dialog, typed))
        return fail("the dialog has no file name field");
    // field was found before the names were typed and is read again for the report.
    if (!WaitUntil([&] { return !IsWindow(dialog); }, 10000))
        return fail("the dialog stayed with " + typed + " typed, the field reading " +
                    WindowTextOf(field));
    return true;
}

std::map<std::string, std::string> FolderContents(const std::string& dir)
{
    std::map<std::string, std::string> out;
    // Keys drop dir and the separator after it, e.g. dir "d" and path "d\x\y" give "x\y".
    for (const std::string& path : files_below(dir, {""}))
        out[path.substr(dir.size() + 1)] = read_file(path);
    return out;
}
