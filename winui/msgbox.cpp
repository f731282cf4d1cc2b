/*
 * Sends every message box through one optional process-wide hook, read under a mutex, or else
 * through MessageBoxA. The button helpers work out the answer that Enter would give, and
 * ScriptedMessageBoxes returns it once its queue is empty. Setting or clearing a hook also
 * connects or disconnects report_error's boxes.
 */
#include "winui/msgbox.h"

#include "common/report_error.h"
#include "winui/script_file.h"

#include <mutex>

namespace winui {

static std::mutex hook_lock;
static MessageBoxHook hook;

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    LoadScriptFromEnvironment();
    // The hook is copied under the lock and called outside it, so a hook that shows a box or calls
    // SetMessageBoxHook does not block on the mutex.
    MessageBoxHook h;
    {
        std::lock_guard<std::mutex> guard(hook_lock);
        h = hook;
    }
    if (h)
        return h(MessageBoxCall{owner, text ? text : "", caption ? caption : "", type});
    return MessageBoxA(owner, text, caption, type);
}

std::vector<int> MessageBoxButtons(UINT type)
{
    std::vector<int> buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: buttons = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: buttons = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: buttons = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: buttons = {IDRETRY, IDCANCEL}; break;
    case MB_CANCELTRYCONTINUE: buttons = {IDCANCEL, IDTRYAGAIN, IDCONTINUE}; break;
    default: buttons = {IDOK}; break;
    }
    if (type & MB_HELP)
        buttons.push_back(IDHELP);
    return buttons;
}

int DefaultMessageBoxAnswer(UINT type)
{
    const std::vector<int> buttons = MessageBoxButtons(type);
    // A default button the box does not have leaves it without one: Enter
    // then gives the dialog's default command, IDOK, as the system's box
    // does.
    const size_t index = (type & MB_DEFMASK) >> 8;
    // MB_DEFBUTTONn puts n - 1 in these bits. MB_YESNOCANCEL | MB_DEFBUTTON3 gives index 2, which
    // is IDCANCEL; MB_OK | MB_DEFBUTTON2 gives index 1 against a single button, so the result is
    // IDOK.
    return index < buttons.size() ? buttons[index] : IDOK;
}

// The reporter's boxes (report_error) go through the same hook.
static int forward_report_box(void* owner, const char* text, const char* caption, unsigned type)
{
    return ShowMessageBox(static_cast<HWND>(owner), text, caption, type);
}

void SetMessageBoxHook(MessageBoxHook h)
{
    // This is read before the move below empties h.
    bool set = static_cast<bool>(h);
    {
        std::lock_guard<std::mutex> guard(hook_lock);
        hook = std::move(h);
    }
    report_error_set_box_hook(set ? forward_report_box : nullptr);
}

ScriptedMessageBoxes::ScriptedMessageBoxes()
{
    // The lambda holds this, so the object must outlive the hook, and the destructor clears it.
    // Each call is recorded before the front answer is taken.
    SetMessageBoxHook([this](const MessageBoxCall& call) {
        calls_.push_back(call);
        if (answers_.empty())
            return DefaultMessageBoxAnswer(call.type);
        int answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    SetMessageBoxHook(nullptr);
}

} // namespace winui
