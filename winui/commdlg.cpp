#include "winui/commdlg.h"

#include "winui/msgbox.h"
#include "winui/script_file.h"

#include "common/os.h"

#include <cderr.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <mutex>

namespace winui {

const char* CommonDialogKindName(CommonDialogKind kind)
{
    switch (kind) {
    case CommonDialogKind::Open: return "open";
    case CommonDialogKind::Save: return "save";
    case CommonDialogKind::Folder: return "folder";
    case CommonDialogKind::Colour: return "colour";
    case CommonDialogKind::Font: return "font";
    case CommonDialogKind::Print: return "print";
    case CommonDialogKind::PrintSetup: return "printsetup";
    }
    return "";
}

CommonDialogAnswer CommonDialogAnswer::Path(std::string path)
{
    CommonDialogAnswer a;
    a.ok = true;
    a.paths.push_back(std::move(path));
    return a;
}

CommonDialogAnswer CommonDialogAnswer::Paths(std::vector<std::string> paths)
{
    CommonDialogAnswer a;
    a.ok = true;
    a.paths = std::move(paths);
    return a;
}

CommonDialogAnswer CommonDialogAnswer::Colour(COLORREF colour)
{
    CommonDialogAnswer a;
    a.ok = true;
    a.colour = colour;
    return a;
}

CommonDialogAnswer CommonDialogAnswer::Font(std::string face, int points, bool bold, bool italic)
{
    CommonDialogAnswer a;
    a.ok = true;
    a.face = std::move(face);
    a.points = points;
    a.bold = bold;
    a.italic = italic;
    return a;
}

CommonDialogAnswer CommonDialogAnswer::Print(int fromPage, int toPage)
{
    CommonDialogAnswer a;
    a.ok = true;
    a.fromPage = fromPage;
    a.toPage = toPage;
    return a;
}

CommonDialogAnswer CommonDialogAnswer::System()
{
    CommonDialogAnswer a;
    a.system = true;
    return a;
}

static std::mutex hook_lock;
static CommonDialogHook hook;

void SetCommonDialogHook(CommonDialogHook h)
{
    std::lock_guard<std::mutex> guard(hook_lock);
    hook = std::move(h);
}

// The hook's answer, or false when no hook is set (the system dialog runs).
static bool ask_hook(const CommonDialogCall& call, CommonDialogAnswer& answer)
{
    LoadScriptFromEnvironment();
    CommonDialogHook h;
    {
        std::lock_guard<std::mutex> guard(hook_lock);
        h = hook;
    }
    if (!h)
        return false;
    answer = h(call);
    return true;
}

bool AskCommonDialogHook(const CommonDialogCall& call, CommonDialogAnswer& answer)
{
    return ask_hook(call, answer);
}

ScriptedCommonDialogs::ScriptedCommonDialogs()
{
    SetCommonDialogHook([this](const CommonDialogCall& call) {
        calls_.push_back(call);
        if (answers_.empty())
            return CommonDialogAnswer::Cancel();
        CommonDialogAnswer answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    });
}

ScriptedCommonDialogs::~ScriptedCommonDialogs()
{
    SetCommonDialogHook(nullptr);
}

// ---- file dialogs

CFileDialog::CFileDialog(bool openFileDialog, const char* defExt, const char* fileName,
                         DWORD flags, const char* filter, HWND owner)
    : open_(openFileDialog), file_(32768, '\0')
{
    std::memset(&m_ofn, 0, sizeof m_ofn);
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = owner;
    m_ofn.hInstance = GetModuleHandleA(nullptr);
    m_ofn.Flags = flags | OFN_EXPLORER;
    if (filter) {
        // "a|b|c|d||" becomes "a\0b\0c\0d\0\0".
        filterText_ = filter;
        filter_ = filter;
        for (char& c : filter_)
            if (c == '|')
                c = '\0';
        filter_.push_back('\0');
        m_ofn.lpstrFilter = filter_.c_str();
    }
    if (defExt) {
        defExt_ = defExt;
        m_ofn.lpstrDefExt = defExt_.c_str();
    }
    if (fileName)
        lstrcpynA(file_.data(), fileName, static_cast<int>(file_.size()));
    m_ofn.lpstrFile = file_.data();
    m_ofn.nMaxFile = static_cast<DWORD>(file_.size());
}

void CFileDialog::SetTitle(const std::string& title)
{
    title_ = title;
    m_ofn.lpstrTitle = title_.c_str();
}

// The hook of a classic file dialog: it leaves every message to the
// dialog, and TRUE for WM_INITDIALOG lets the dialog set its first focus.
static UINT_PTR CALLBACK classic_dialog_hook(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

void CFileDialog::SetExplorerStyle(bool explorer)
{
    if (explorer) {
        m_ofn.Flags |= OFN_EXPLORER;
        if (m_ofn.lpfnHook == classic_dialog_hook) {
            m_ofn.Flags &= ~static_cast<DWORD>(OFN_ENABLEHOOK);
            m_ofn.lpfnHook = nullptr;
        }
        return;
    }
    m_ofn.Flags &= ~static_cast<DWORD>(OFN_EXPLORER);
    // Without OFN_EXPLORER the system still shows its explorer dialog unless
    // the caller brings a hook or a template of the classic kind: the
    // classic dialog is asked for by a hook that changes nothing.
    if (!(m_ofn.Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE))) {
        m_ofn.Flags |= OFN_ENABLEHOOK;
        m_ofn.lpfnHook = classic_dialog_hook;
    }
}

void CFileDialog::SetInitialDir(const std::string& dir)
{
    initialDir_ = dir;
    m_ofn.lpstrInitialDir = initialDir_.c_str();
}

static std::string base_name(const std::string& path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension the system adds to a typed name that has none, when the
// dialog has a default extension: the one of the filter shown (its first
// pattern, when that is "*.ext"), otherwise the default one. A save dialog
// adds it; an open dialog takes the name as typed.
static std::string added_extension(const OPENFILENAMEA& ofn)
{
    if (!ofn.lpstrDefExt)
        return "";
    if (ofn.lpstrFilter) {
        const DWORD wanted = ofn.nFilterIndex ? ofn.nFilterIndex : 1;
        const char* p = ofn.lpstrFilter;
        for (DWORD i = 1; *p; ++i) {
            const char* pattern = p + std::strlen(p) + 1;
            if (i == wanted) {
                std::string first = pattern;
                first = first.substr(0, first.find(';'));
                while (!first.empty() && first.front() == ' ')
                    first.erase(0, 1);
                while (!first.empty() && first.back() == ' ')
                    first.pop_back();
                if (first.size() > 2 && first.compare(0, 2, "*.") == 0 &&
                    first.find_first_of("*?", 2) == std::string::npos)
                    return first.substr(2);
                break;
            }
            p = pattern + std::strlen(pattern) + 1;
        }
    }
    return ofn.lpstrDefExt;
}

// Fills lpstrFile as the system does: one path and its NUL written over the
// start of the buffer (what stood behind it stays); in a dialog that allows
// a multiple selection, one NUL more; when several files were chosen there,
// the folder followed by each name, each with its NUL, and one NUL more at
// the end. A buffer too small for it keeps the length it would need in its
// first two bytes.
// The system's dialog has added the extension to what it hands back
// (addExtension false); a scripted answer is a name as typed.
static bool fill_file_answer(OPENFILENAMEA& ofn, bool open, const std::vector<std::string>& answer,
                             bool addExtension = true)
{
    const bool multi = (ofn.Flags & OFN_ALLOWMULTISELECT) != 0;
    const bool list = answer.size() > 1 && multi;
    std::vector<std::string> paths = answer;
    const std::string extension = addExtension ? added_extension(ofn) : std::string();
    for (std::string& p : paths)
        if (!open && !extension.empty() && base_name(p).find('.') == std::string::npos)
            p += "." + extension;
    std::string block;
    if (!list) {
        block = paths[0];
        block.push_back('\0');
        if (multi)
            block.push_back('\0');
    } else {
        std::string dir = paths[0].substr(0, paths[0].size() - base_name(paths[0]).size());
        if (dir.size() > 3 && (dir.back() == '\\' || dir.back() == '/'))
            dir.pop_back();
        block = dir;
        block.push_back('\0');
        for (const std::string& p : paths) {
            block += base_name(p);
            block.push_back('\0');
        }
        block.push_back('\0');
    }
    if (block.size() > ofn.nMaxFile) {
        // FNERR_BUFFERTOOSMALL in the system dialog.
        if (ofn.nMaxFile >= 2) {
            const WORD needed = static_cast<WORD>(paths[0].size() + 1);
            std::memcpy(ofn.lpstrFile, &needed, sizeof needed);
        }
        return false;
    }
    std::memcpy(ofn.lpstrFile, block.data(), block.size());
    const std::string first = ofn.lpstrFile;
    size_t nameAt = list ? first.size() + 1 : first.size() - base_name(first).size();
    ofn.nFileOffset = static_cast<WORD>(nameAt);
    // Where the extension starts; 0 for a name without one and for a list.
    const std::string name = list ? "" : base_name(first);
    const size_t dot = name.rfind('.');
    ofn.nFileExtension = static_cast<WORD>(dot == std::string::npos ? 0 : nameAt + dot + 1);
    return true;
}

INT_PTR CFileDialog::DoModal()
{
    CommonDialogAnswer answer;
    CommonDialogCall call{open_ ? CommonDialogKind::Open : CommonDialogKind::Save,
                          m_ofn.hwndOwner, m_ofn.lpstrTitle ? m_ofn.lpstrTitle : "",
                          m_ofn.lpstrFile ? m_ofn.lpstrFile : "", m_ofn.Flags, filterText_};
    tooSmall_ = false;
    if (ask_hook(call, answer) && !answer.system) {
        if (!answer.ok || answer.paths.empty())
            return IDCANCEL;
        // The system's dialog does not let a name of no file through when
        // the file must exist: it says so and stays until it is cancelled.
        if (open_ && (m_ofn.Flags & OFN_FILEMUSTEXIST))
            for (const std::string& p : answer.paths)
                if (GetFileAttributesA(p.c_str()) == INVALID_FILE_ATTRIBUTES)
                    return IDCANCEL;
        if (!fill_file_answer(m_ofn, open_, answer.paths)) {
            tooSmall_ = true;
            return IDCANCEL;
        }
        return IDOK;
    }
    return RunSystemDialog();
}

// A block of NUL-ended strings ended by one more NUL (a filter), or one
// string, in UTF-16.
static std::wstring wide_block(const char* text, bool block)
{
    if (!text)
        return std::wstring();
    size_t size = std::strlen(text);
    if (block)
        while (text[size + 1])
            size += 1 + std::strlen(text + size + 1);
    const int n = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(size + 1), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(size + 1), &wide[0], n);
    wide.push_back(L'\0');
    return wide;
}

// The system's dialog runs in UTF-16: its narrow form hands back a
// look-alike for a character the code page lacks ("a.c" for the "\u0101.c"
// typed, after asking whether to replace "\u0101.c"), which names another
// file. Each chosen name is handed on as it opens (os_openable_name: its
// short form when needed), or refused with a message when none does.
INT_PTR CFileDialog::RunSystemDialog()
{
    const std::wstring filter = wide_block(m_ofn.lpstrFilter, true);
    const std::wstring title = wide_block(m_ofn.lpstrTitle, false);
    const std::wstring initialDir = wide_block(m_ofn.lpstrInitialDir, false);
    const std::wstring defExt = wide_block(m_ofn.lpstrDefExt, false);
    const bool namedTemplate = m_ofn.lpTemplateName && !IS_INTRESOURCE(m_ofn.lpTemplateName);
    const std::wstring templateName = namedTemplate ? wide_block(m_ofn.lpTemplateName, false) : L"";
    std::vector<wchar_t> file(m_ofn.nMaxFile ? m_ofn.nMaxFile : 1, L'\0');
    const std::wstring initial = os_wide_name(m_ofn.lpstrFile ? m_ofn.lpstrFile : "");
    std::copy_n(initial.c_str(), std::min(initial.size(), file.size() - 1), file.begin());

    OPENFILENAMEW w;
    std::memset(&w, 0, sizeof w);
    w.lStructSize = sizeof w;
    w.hwndOwner = m_ofn.hwndOwner;
    w.hInstance = m_ofn.hInstance;
    w.lpstrFilter = m_ofn.lpstrFilter ? filter.c_str() : nullptr;
    w.nFilterIndex = m_ofn.nFilterIndex;
    w.lpstrFile = file.data();
    w.nMaxFile = static_cast<DWORD>(file.size());
    w.lpstrInitialDir = m_ofn.lpstrInitialDir ? initialDir.c_str() : nullptr;
    // The classic dialog in UTF-16 shows no caption of its own under Wine:
    // it gets the one its narrow form shows.
    const bool classic = !(m_ofn.Flags & OFN_EXPLORER);
    w.lpstrTitle = m_ofn.lpstrTitle ? title.c_str() : !classic ? nullptr : open_ ? L"Open" : L"Save As";
    w.Flags = m_ofn.Flags;
    w.lpstrDefExt = m_ofn.lpstrDefExt ? defExt.c_str() : nullptr;
    w.lCustData = m_ofn.lCustData;
    w.lpfnHook = m_ofn.lpfnHook;
    w.lpTemplateName = namedTemplate ? templateName.c_str()
                                     : reinterpret_cast<LPCWSTR>(m_ofn.lpTemplateName);
    w.FlagsEx = m_ofn.FlagsEx;

    const BOOL ok = open_ ? GetOpenFileNameW(&w) : GetSaveFileNameW(&w);
    m_ofn.nFilterIndex = w.nFilterIndex;
    m_ofn.Flags = w.Flags;
    if (!ok) {
        tooSmall_ = CommDlgExtendedError() == FNERR_BUFFERTOOSMALL;
        // The size the name needs stands in the buffer's first two bytes,
        // in the caller's buffer as the narrow call leaves it.
        if (tooSmall_ && m_ofn.lpstrFile && m_ofn.nMaxFile >= 2) {
            const WORD needed = static_cast<WORD>(file[0]);
            std::memcpy(m_ofn.lpstrFile, &needed, sizeof needed);
        }
        return IDCANCEL;
    }
    // One path, or (a multiple selection of several) the folder, then
    // the names behind it.
    std::vector<std::wstring> chosen;
    const std::wstring first = file.data();
    if ((w.Flags & OFN_ALLOWMULTISELECT) && w.nFileOffset > first.size()) {
        std::wstring dir = first;
        if (!dir.empty() && dir.back() != L'\\' && dir.back() != L'/')
            dir += L'\\';
        for (const wchar_t* p = file.data() + first.size() + 1; *p; p += std::wcslen(p) + 1)
            chosen.push_back(dir + p);
    } else {
        chosen.push_back(first);
    }
    std::vector<std::string> paths;
    for (const std::wstring& c : chosen) {
        std::string narrow;
        if (!os_openable_name(c, &narrow)) {
            ShowMessageBox(m_ofn.hwndOwner, os_unheld_name_text(narrow).c_str(),
                           m_ofn.lpstrTitle ? m_ofn.lpstrTitle : "", MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        paths.push_back(narrow);
    }
    if (paths.empty())
        return IDCANCEL;
    if (!fill_file_answer(m_ofn, open_, paths, false)) {
        tooSmall_ = true;
        return IDCANCEL;
    }
    return IDOK;
}

std::vector<std::string> CFileDialog::GetPathNames() const
{
    std::vector<std::string> paths;
    const char* p = m_ofn.lpstrFile;
    std::string first = p;
    // The system writes one path and its NUL over the start of the buffer,
    // so what follows that NUL may be the rest of a longer name that stood
    // there before. Only a multiple selection of several files is a list:
    // the folder, then the names from nFileOffset on (behind the folder's
    // NUL); a single file chosen in it is one full path, its name inside it.
    const bool list = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > first.size();
    if (!list) {
        if (!first.empty())
            paths.push_back(first);
        return paths;
    }
    std::string dir = first;
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/')
        dir += '\\';
    for (p += first.size() + 1; *p;) {
        std::string name = p;
        paths.push_back(dir + name);
        p += name.size() + 1;
    }
    return paths;
}

std::string CFileDialog::GetPathName() const
{
    std::vector<std::string> paths = GetPathNames();
    return paths.empty() ? std::string() : paths.front();
}

std::string CFileDialog::GetFileName() const
{
    return base_name(GetPathName());
}

std::string CFileDialog::GetFileExt() const
{
    std::string name = GetFileName();
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const
{
    std::string name = GetFileName();
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// ---- font and colour

CFontDialog::CFontDialog(const LOGFONTA* initial, DWORD flags, HWND owner)
{
    std::memset(&m_cf, 0, sizeof m_cf);
    std::memset(&m_lf, 0, sizeof m_lf);
    if (initial)
        m_lf = *initial;
    m_cf.lStructSize = sizeof m_cf;
    m_cf.hwndOwner = owner;
    m_cf.Flags = flags;
}

INT_PTR CFontDialog::DoModal()
{
    m_cf.lpLogFont = &m_lf;
    CommonDialogAnswer answer;
    if (ask_hook(CommonDialogCall{CommonDialogKind::Font, m_cf.hwndOwner, "", m_lf.lfFaceName},
                 answer)) {
        if (!answer.ok)
            return IDCANCEL;
        // The height in logical units of the DC the fonts are listed for.
        HDC dc = (m_cf.Flags & CF_PRINTERFONTS) && m_cf.hDC ? m_cf.hDC : GetDC(nullptr);
        m_lf.lfHeight = -MulDiv(answer.points, GetDeviceCaps(dc, LOGPIXELSY), 72);
        if (dc != m_cf.hDC)
            ReleaseDC(nullptr, dc);
        m_lf.lfWidth = 0;
        m_lf.lfWeight = answer.bold ? FW_BOLD : FW_NORMAL;
        m_lf.lfItalic = answer.italic ? TRUE : FALSE;
        lstrcpynA(m_lf.lfFaceName, answer.face.c_str(), LF_FACESIZE);
        m_cf.iPointSize = answer.points * 10;
        return IDOK;
    }
    return ChooseFontA(&m_cf) ? IDOK : IDCANCEL;
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, HWND owner)
{
    std::memset(&m_cc, 0, sizeof m_cc);
    for (COLORREF& c : m_custom)
        c = RGB(255, 255, 255);
    m_cc.lStructSize = sizeof m_cc;
    m_cc.hwndOwner = owner;
    m_cc.rgbResult = initial;
    m_cc.Flags = flags;
}

INT_PTR CColorDialog::DoModal()
{
    m_cc.lpCustColors = m_custom;
    CommonDialogAnswer answer;
    if (ask_hook(CommonDialogCall{CommonDialogKind::Colour, m_cc.hwndOwner, "", ""}, answer)) {
        if (!answer.ok)
            return IDCANCEL;
        m_cc.rgbResult = answer.colour;
        return IDOK;
    }
    return ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}

// ---- folder picker

std::string ShellFolderPath(const std::string& folder)
{
    std::string path = folder;
    // A drive's root keeps its separator ("C:\\"), as the shell gives it.
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path;
}

CFolderDialog::CFolderDialog(const char* title, HWND owner, UINT flags)
    : title_(title ? title : ""), owner_(owner), flags_(flags)
{
}

int CALLBACK CFolderDialog::Callback(HWND wnd, UINT message, LPARAM, LPARAM data)
{
    auto* self = reinterpret_cast<CFolderDialog*>(data);
    if (message == BFFM_INITIALIZED && !self->initial_.empty())
        SendMessageA(wnd, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(self->initial_.c_str()));
    return 0;
}

INT_PTR CFolderDialog::DoModal()
{
    CommonDialogAnswer answer;
    if (ask_hook(CommonDialogCall{CommonDialogKind::Folder, owner_, title_, initial_}, answer)) {
        if (!answer.ok || answer.paths.empty())
            return IDCANCEL;
        path_ = ShellFolderPath(answer.paths.front());
        return IDOK;
    }
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    char display[MAX_PATH] = "";
    BROWSEINFOA bi;
    std::memset(&bi, 0, sizeof bi);
    bi.hwndOwner = owner_;
    bi.pszDisplayName = display;
    bi.lpszTitle = title_.c_str();
    bi.ulFlags = flags_;
    bi.lpfn = Callback;
    bi.lParam = reinterpret_cast<LPARAM>(this);
    INT_PTR result = IDCANCEL;
    if (LPITEMIDLIST list = SHBrowseForFolderA(&bi)) {
        char path[MAX_PATH] = "";
        if (SHGetPathFromIDListA(list, path)) {
            path_ = path;
            result = IDOK;
        }
        CoTaskMemFree(list);
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return result;
}

// ---- printing

CPrintDialog::CPrintDialog(bool setupOnly, DWORD flags, HWND owner) : setupOnly_(setupOnly)
{
    std::memset(&m_pd, 0, sizeof m_pd);
    m_pd.lStructSize = sizeof m_pd;
    m_pd.hwndOwner = owner;
    m_pd.Flags = flags | (setupOnly ? PD_PRINTSETUP : 0);
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog()
{
    if (m_pd.hDevMode)
        GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames)
        GlobalFree(m_pd.hDevNames);
}

bool CPrintDialog::GetDefaults()
{
    if (m_pd.hDevMode || m_pd.hDevNames)
        return true;
    PRINTDLGA pd = m_pd;
    pd.Flags = PD_RETURNDEFAULT;
    pd.hDC = nullptr;
    if (!PrintDlgA(&pd))
        return false;
    m_pd.hDevMode = pd.hDevMode;
    m_pd.hDevNames = pd.hDevNames;
    return true;
}

static std::string devnames_field(HGLOBAL names, int which)
{
    if (!names)
        return "";
    auto* dn = static_cast<DEVNAMES*>(GlobalLock(names));
    if (!dn)
        return "";
    WORD offset = which == 0 ? dn->wDriverOffset : which == 1 ? dn->wDeviceOffset : dn->wOutputOffset;
    std::string text = reinterpret_cast<const char*>(dn) + offset;
    GlobalUnlock(names);
    return text;
}

std::string CPrintDialog::GetDriverName() const
{
    return devnames_field(m_pd.hDevNames, 0);
}

std::string CPrintDialog::GetDeviceName() const
{
    return devnames_field(m_pd.hDevNames, 1);
}

std::string CPrintDialog::GetPortName() const
{
    return devnames_field(m_pd.hDevNames, 2);
}

HDC CPrintDialog::CreatePrinterDC() const
{
    if (!m_pd.hDevNames)
        return nullptr;
    std::string device = GetDeviceName();
    auto* mode = m_pd.hDevMode ? static_cast<DEVMODEA*>(GlobalLock(m_pd.hDevMode)) : nullptr;
    HDC dc = CreateDCA("WINSPOOL", device.c_str(), nullptr, mode);
    if (mode)
        GlobalUnlock(m_pd.hDevMode);
    return dc;
}

INT_PTR CPrintDialog::DoModal()
{
    CommonDialogAnswer answer;
    CommonDialogCall call{setupOnly_ ? CommonDialogKind::PrintSetup : CommonDialogKind::Print,
                          m_pd.hwndOwner, "", ""};
    if (ask_hook(call, answer)) {
        // A scripted answer chooses the default printer, as pressing OK
        // without a change would; without a printer the dialog fails.
        if (!answer.ok || !GetDefaults())
            return IDCANCEL;
        if (!setupOnly_ && answer.fromPage > 0) {
            m_pd.Flags = (m_pd.Flags & ~(PD_ALLPAGES | PD_SELECTION)) | PD_PAGENUMS;
            m_pd.nFromPage = static_cast<WORD>(answer.fromPage);
            m_pd.nToPage = static_cast<WORD>(answer.toPage);
        } else if (!setupOnly_) {
            // The dialog hands back its page fields, which it keeps within
            // the document's pages, whatever range was chosen.
            auto within = [&](WORD page) {
                return page < m_pd.nMinPage ? m_pd.nMinPage : page > m_pd.nMaxPage ? m_pd.nMaxPage : page;
            };
            m_pd.nFromPage = within(m_pd.nFromPage);
            m_pd.nToPage = within(m_pd.nToPage);
        }
        if (m_pd.Flags & PD_RETURNDC)
            m_pd.hDC = CreatePrinterDC();
        return IDOK;
    }
    return PrintDlgA(&m_pd) ? IDOK : IDCANCEL;
}

} // namespace winui
