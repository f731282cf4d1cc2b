/*
 * Wraps one open session of the clipboard. The constructor opens it with up to 10 tries 10 ms
 * apart, and every other member checks open_ first, so after a failed open they all return false.
 * Text is stored as CF_TEXT in a movable global block made by MakeTextBlock, and a test can swap
 * that block's allocation through a file-scope function pointer.
 */
#include "winui/clipboard.h"

#include <cstring>

namespace winui {

CClipboard::CClipboard(HWND owner)
{
    for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
        open_ = ::OpenClipboard(owner) != 0;
        if (!open_)
            ::Sleep(10);
    }
}

bool CClipboard::Close()
{
    if (!open_)
        return false;
    // open_ is cleared before the call, so a second Close, or the destructor after Close, does not
    // close the clipboard again.
    open_ = false;
    return ::CloseClipboard() != 0;
}

bool CClipboard::GetText(std::string& text) const
{
    text.clear();
    if (!open_)
        return false;
    HANDLE data = ::GetClipboardData(CF_TEXT);
    if (!data)
        return false;
    const char* p = static_cast<const char*>(::GlobalLock(data));
    if (!p)
        return false;
    // strnlen, bounded by the block's size, stops at the first zero, or at the block's end when
    // there is no zero.
    text.assign(p, strnlen(p, ::GlobalSize(data)));
    ::GlobalUnlock(data);
    return true;
}

namespace {
ClipboardAllocFn g_alloc = nullptr;
} // namespace

void SetClipboardAllocator(ClipboardAllocFn fn)
{
    g_alloc = fn;
}

HGLOBAL FailingClipboardAlloc(UINT, SIZE_T)
{
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

HGLOBAL CClipboard::MakeTextBlock(const std::string& text)
{
    const UINT flags = GMEM_MOVEABLE | GMEM_DDESHARE;
    // The size counts the trailing zero, e.g. "ab" gets a 3-byte block.
    HGLOBAL block = g_alloc ? g_alloc(flags, text.size() + 1) : ::GlobalAlloc(flags, text.size() + 1);
    if (!block)
        return nullptr;
    char* p = static_cast<char*>(::GlobalLock(block));
    if (!p) {
        ::GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
    ::GlobalUnlock(block);
    return block;
}

bool CClipboard::SetText(const std::string& text)
{
    return PutText(text, false);
}

bool CClipboard::ReplaceText(const std::string& text)
{
    return PutText(text, true);
}

bool CClipboard::PutText(const std::string& text, bool emptyFirst)
{
    if (!open_)
        return false;
    HGLOBAL block = MakeTextBlock(text);
    if (!block)
        return false;
    if (emptyFirst)
        ::EmptyClipboard();
    if (!::SetClipboardData(CF_TEXT, block)) {
        ::GlobalFree(block);
        return false;
    }
    return true;
}

} // namespace winui
