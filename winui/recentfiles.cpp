/*
 * Keeps a most-recent-first list of file paths, at most size_ long. It stores the list in a
 * profile section under keys numbered from 1 and made from entryFormat, and writes it into a menu
 * as numbered entries. Add moves a path that is already listed, compared without regard to case,
 * to the top. UpdateMenu replaces the items whose ids run from FirstId at every menu update, so
 * the menu follows names_.
 */
#include "winui/recentfiles.h"

#include "winui/cmdui.h"

#include <cstdio>

namespace winui {

// The size is held between 1 and 16: 0 becomes 1, and 20 becomes 16.
CRecentFileList::CRecentFileList(UINT start, const char* section, const char* entryFormat,
                                 int size, int maxDisplayLength)
    : start_(start), section_(section), entryFormat_(entryFormat),
      size_(size < 1 ? 1 : (size > 16 ? 16 : size)), maxDisplayLength_(maxDisplayLength)
{
}

void CRecentFileList::Add(const char* path)
{
    if (!path || !*path)
        return;
    std::string entry = path;
    for (size_t i = 0; i < names_.size(); ++i) {
        if (lstrcmpiA(names_[i].c_str(), entry.c_str()) == 0) {
            names_.erase(names_.begin() + static_cast<long>(i));
            break;
        }
    }
    names_.insert(names_.begin(), entry);
    // With size 3, adding B to {a, b, c} gives {B, a, c}; adding d then gives {d, B, a}.
    if (names_.size() > static_cast<size_t>(size_))
        names_.resize(static_cast<size_t>(size_));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetCount())
        names_.erase(names_.begin() + index);
}

static std::string entry_key(const std::string& format, int number)
{
    char key[64];
    // entryFormat must take one int: File%d with 2 gives File2.
    snprintf(key, sizeof key, format.c_str(), number);
    return key;
}

void CRecentFileList::ReadList(const CProfile& profile)
{
    names_.clear();
    for (int i = 0; i < size_; ++i) {
        std::string name =
            profile.GetString(section_.c_str(), entry_key(entryFormat_, i + 1).c_str(), "");
        // Empty or missing keys are skipped, so a section with only File1 and File3 reads as a
        // list of two.
        if (!name.empty())
            names_.push_back(name);
    }
}

void CRecentFileList::WriteList(const CProfile& profile) const
{
    for (int i = 0; i < size_; ++i) {
        std::string key = entry_key(entryFormat_, i + 1);
        // Keys past the end of the list are deleted, so entries of an earlier, longer list do not
        // come back on the next ReadList.
        if (i < GetCount())
            profile.WriteString(section_.c_str(), key.c_str(), names_[static_cast<size_t>(i)].c_str());
        else
            profile.DeleteKey(section_.c_str(), key.c_str());
    }
}

std::string AbbreviatePath(const std::string& path, int maxLength)
{
    if (maxLength <= 0 || static_cast<int>(path.size()) <= maxLength)
        return path;
    size_t nameStart = path.find_last_of("\\/");
    if (nameStart == std::string::npos)
        return path;
    // The root: "C:\" or "\\server\share\".
    size_t rootEnd = 0;
    if (path.size() > 2 && path[1] == ':')
        rootEnd = path.size() > 2 && (path[2] == '\\' || path[2] == '/') ? 3 : 2;
    else if (path.compare(0, 2, "\\\\") == 0) {
        size_t server = path.find('\\', 2);
        size_t share = server == std::string::npos ? std::string::npos : path.find('\\', server + 1);
        rootEnd = share == std::string::npos ? 0 : share + 1;
    }
    std::string root = path.substr(0, rootEnd);
    // Keep as many trailing folders as fit before the file name.
    size_t keepFrom = nameStart;
    for (;;) {
        if (keepFrom <= rootEnd)
            return path;
        size_t prev = path.find_last_of("\\/", keepFrom - 1);
        if (prev == std::string::npos || prev < rootEnd)
            break;
        std::string candidate = root + "..." + path.substr(prev);
        if (static_cast<int>(candidate.size()) > maxLength)
            break;
        keepFrom = prev;
    }
    // The file name is always kept. C:\a\b\c\file.txt (17 characters) with maxLength 16 tries
    // C:\...\c\file.txt (17), which is too long, and so gives C:\...\file.txt (15).
    return root + "..." + path.substr(keepFrom);
}

std::string CRecentFileList::GetDisplayName(int index, const std::string& currentDir) const
{
    std::string name = (*this)[index];
    if (!currentDir.empty()) {
        std::string dir = currentDir;
        if (dir.back() != '\\' && dir.back() != '/')
            dir += '\\';
        // With current directory C:\work, C:\work\a.txt shows as a.txt. A name no longer than the
        // directory, with its separator, is left whole.
        if (name.size() > dir.size() && lstrcmpiA(name.substr(0, dir.size()).c_str(), dir.c_str()) == 0)
            name.erase(0, dir.size());
    }
    std::string shown = AbbreviatePath(name, maxDisplayLength_);
    std::string escaped;
    for (char c : shown) {
        escaped += c;
        // A single & would make the next character a menu mnemonic; doubling it shows the & as
        // written.
        if (c == '&')
            escaped += '&';
    }
    return escaped;
}

void CRecentFileList::UpdateMenu(CCmdUI* ui)
{
    HMENU menu = ui->m_hMenu;
    if (!menu)
        return;
    UINT first = FirstId();
    // The placeholder's text is taken once, before the first deletion removes that item. It is
    // shown greyed whenever the list is empty.
    if (originalText_.empty()) {
        char text[256] = {};
        GetMenuStringA(menu, ui->m_nIndex, text, sizeof text, MF_BYPOSITION);
        originalText_ = text;
    }
    // Remove the entries shown before; ui's item is the first of them.
    for (int i = 0; i < size_; ++i)
        DeleteMenu(menu, first + static_cast<UINT>(i), MF_BYCOMMAND);
    if (names_.empty()) {
        InsertMenuA(menu, ui->m_nIndex, MF_BYPOSITION | MF_STRING | MF_GRAYED, first,
                    originalText_.c_str());
        return;
    }
    char current[MAX_PATH + 1] = "";
    const DWORD n = GetCurrentDirectoryA(sizeof current, current);
    // GetCurrentDirectoryA returns the size it needs when the buffer is too small, so that case
    // gives no directory and no prefix is stripped.
    const std::string currentDir = n > 0 && n < sizeof current ? current : "";
    for (int i = 0; i < GetCount(); ++i) {
        char number[8];
        // The tenth entry gets &0, because 10 % 10 is 0.
        snprintf(number, sizeof number, "&%d ", (i + 1) % 10);
        std::string text = number + GetDisplayName(i, currentDir);
        InsertMenuA(menu, ui->m_nIndex + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                    first + static_cast<UINT>(i), text.c_str());
    }
    ui->m_nIndex += static_cast<UINT>(GetCount()) - 1; // the menu walk goes on after them
    ui->m_bEnableChanged = TRUE;
}

} // namespace winui
