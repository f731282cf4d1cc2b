// The clipboard's CF_TEXT format: OpenClipboard, EmptyClipboard,
// GetClipboardData / GlobalLock, GlobalAlloc + SetClipboardData,
// CloseClipboard. The clipboard is open while a CClipboard lives.
#pragma once

#include <windows.h>

#include <string>

namespace winui {

class CClipboard {
public:
    // OpenClipboard(owner); IsOpen tells whether it succeeded. A few retries
    // cover another program holding the clipboard for a moment.
    explicit CClipboard(HWND owner);
    ~CClipboard() { Close(); }
    CClipboard(const CClipboard&) = delete;
    CClipboard& operator=(const CClipboard&) = delete;

    bool IsOpen() const { return open_; }
    // CloseClipboard; the result of the call (false when it was not open).
    bool Close();
    bool Empty() { return open_ && ::EmptyClipboard(); }
    // The CF_TEXT data up to its zero byte; false when there is none.
    bool GetText(std::string& text) const;
    // Puts text (and a zero byte) as CF_TEXT into a movable global block;
    // false, with the clipboard unchanged, when the block cannot be made.
    bool SetText(const std::string& text);
    // The clipboard's contents become text alone: the block is made first,
    // and only then is the clipboard emptied, so a failed allocation leaves
    // the old contents in place (false).
    bool ReplaceText(const std::string& text);

private:
    // A movable block holding text and a zero byte; null when it cannot be
    // made.
    static HGLOBAL MakeTextBlock(const std::string& text);
    // The block of text as CF_TEXT, the clipboard emptied just before it
    // when asked.
    bool PutText(const std::string& text, bool emptyFirst);

    bool open_ = false;
};

// Test hook: replaces GlobalAlloc for the clipboard's blocks (null
// restores it), so that tests can make the allocation fail.
typedef HGLOBAL (*ClipboardAllocFn)(UINT flags, SIZE_T size);
void SetClipboardAllocator(ClipboardAllocFn fn);
// The tests' allocator that fails as GlobalAlloc does when no block can be
// had: null, with the thread's last error ERROR_NOT_ENOUGH_MEMORY.
HGLOBAL FailingClipboardAlloc(UINT flags, SIZE_T size);

} // namespace winui
