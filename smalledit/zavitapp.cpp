/*
 * Holds the one application object, reached through a file-scope pointer that the constructor sets
 * and the destructor clears, and ties together settings, default font, printer setup and main
 * frame. Construction reads the settings file and may change the working folder. InitInstance then
 * builds the frame, opens the command-line files and shows the window in its saved state.
 * Destruction writes the settings back unless they could not be read. Problems are shown in
 * message boxes, and zavit_report_error ends the process for negative codes.
 */
#include "smalledit/zavitapp.h"

#include "smalledit/resource.h"
#include "smalledit/zavitdlg.h"
#include "smalledit/zavitmdi.h"

#include "common/report_error.h"
#include "common/safe_file.h"
#include "winui/msgbox.h"
#include "winui/work_area.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

static TZavitApp* the_app;

TZavitApp* TZavitApp::Get()
{
    return the_app;
}

FileWindowEntry* FindFileWindowEntry(const std::string& name)
{
    // Needs a live application object, since it goes through the pointer the constructor sets.
    return the_app->files.Find(name);
}

BEGIN_MESSAGE_MAP(TZavitApp, winui::CWinApp)
    ON_COMMAND(CM_HELPABOUT, &TZavitApp::CmHelpAbout)
END_MESSAGE_MAP()

TZavitApp::TZavitApp(std::vector<std::string> args) : args_(std::move(args))
{
    the_app = this;
    m_strAppName = "Zavit";
    // The settings path is derived from args_[0], so an empty list gets a program name first.
    if (args_.empty())
        args_.push_back("zavit.exe");
    settingsPath_ = zavit_settings_path(args_[0]);
    // Started without files, the editor works in the parent of its folder.
    if (args_.size() <= 1) {
        std::string folder = zavit_start_folder(settingsPath_);
        if (!folder.empty())
            SetCurrentDirectoryA(folder.c_str());
    }
    ReadSettings();
}

TZavitApp::~TZavitApp()
{
    printer_.reset();
    WriteSettings();
    // The pointer is cleared only if it still names this object, so a newer application object is
    // not unset.
    if (the_app == this)
        the_app = nullptr;
}

void TZavitApp::ReadSettings()
{
    // Cleared so that the ENOENT test below reflects only this fopen.
    errno = 0;
    FILE* f = std::fopen(settingsPath_.c_str(), "rb");
    // A missing file gives the defaults; one that is there and cannot be
    // read does not, and is left as it is.
    bool unread = !f && errno != ENOENT;
    std::string text;
    if (f) {
        char buffer[8192];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, got);
        // A read error after opening also counts as unread and replaces the earlier false.
        unread = std::ferror(f) != 0;
        std::fclose(f);
    }
    if (unread) {
        // This flag makes WriteSettings return false without writing, so the file on disk is not
        // overwritten with defaults.
        settingsUnread_ = true;
        const std::string message = settingsPath_ +
                                    "\n\nThe settings could not be read. Zavit runs with its default settings "
                                    "and leaves this file as it is.";
        winui::ShowMessageBox(nullptr, message.c_str(), "Zavit: File Read Error", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!f)
        return;
    // The callback shows only the path, with a format-error title.
    zavit_read_settings(text, settings, files, [this] {
        winui::ShowMessageBox(nullptr, settingsPath_.c_str(), "Zavit: File Format Error", MB_OK);
    });
}

bool TZavitApp::WriteSettings() const
{
    if (settingsUnread_)
        return false;
    std::string text = zavit_settings_text(settings, files);
    return safe_file_write_all(settingsPath_, text.data(), text.size(), false);
}

bool TZavitApp::MakeDefaultFont()
{
    font_.DeleteObject();
    return font_.CreateFont(settings.height, 0, 0, 0, settings.weight, settings.italic ? TRUE : FALSE,
                            FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH,
                            settings.face.c_str()) != FALSE;
}

winui::CPrintDialog* TZavitApp::Printer()
{
    // Defaults are fetched on first use; if that fails nothing is kept, so the next call tries
    // again.
    if (!printer_) {
        auto printer = std::make_unique<winui::CPrintDialog>(false);
        if (!printer->GetDefaults())
            return nullptr;
        printer_ = std::move(printer);
    }
    return printer_.get();
}

TZavitMDIClient* TZavitApp::Client() const
{
    return frame_ ? &frame_->Client() : nullptr;
}

BOOL TZavitApp::InitInstance()
{
    BuildMainWindow();
    if (!frame_ || !frame_->m_hWnd)
        return FALSE;
    m_hMainWnd = frame_->m_hWnd;
    // The files are open when the window first shows.
    frame_->Client().OpenCommandLineFiles();
    int show = m_nCmdShow;
    // Minimized takes precedence over maximized; otherwise the show command the program was
    // started with is used.
    if (settings.minimized)
        show = SW_SHOWMINIMIZED;
    else if (settings.maximized)
        show = SW_SHOWMAXIMIZED;
    ShowWindow(frame_->m_hWnd, show);
    UpdateWindow(frame_->m_hWnd);
    return TRUE;
}

void TZavitApp::BuildMainWindow()
{
    MakeDefaultFont();
    // Open dialog: existing files only, explorer style unless the classic
    // dialog is chosen.
    openData.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT |
                     (settings.classic ? 0 : OFN_EXPLORER);
    openData.filter =
        "Standard files (*.txt;*.c;*.h;*.s??:*.out)|*.txt;*.c;*.h;*.s??;*.out|"
        "C, C++ (*.c;*.cpp;*.h)|*.c;*.cpp;*.h|"
        "Assembler (*.s??;*.lst;*.obj;*.inc;*.mem)|*.s??;*.lst;*.obj;*.inc;*.mem|"
        "Backups (*.bak)|*.bak|All Files (*.*)|*.*|";
    frame_ = new TZavitFrame(this);
    RECT place{};
    // A negative size is no place either: the system chooses then.
    bool placed = settings.w > 0 && settings.h > 0;
    // The place may come from a monitor that is gone or from a hand-edited
    // file: the window comes up where it can be seen.
    if (placed)
        place = winui::ClampToWorkArea(settings.x, settings.y, settings.w, settings.h);
    // A frame whose creation fails is deleted and left null, which InitInstance then reports as
    // FALSE.
    if (!frame_->Create(placed ? &place : nullptr)) {
        delete frame_;
        frame_ = nullptr;
    }
}

void TZavitApp::CmHelpAbout()
{
    TZavitAboutDlg dialog(m_hMainWnd);
    dialog.DoModal();
}

int zavit_report_error(int code, const char* format, ...)
{
    char text[252];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 251 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string title = report_error_title(code);
    int result = winui::ShowMessageBox(nullptr, text, title.c_str(),
                                       MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    if (code < 0)
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    return result;
}
