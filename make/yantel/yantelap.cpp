/*
 * Application object for Yantel. The constructor points the settings profile at a file derived
 * from the program path, moves the working folder, and reads the font and the recent-file list; if
 * the settings file could not be read, it holds that file and warns the user. InitInstance builds
 * the frame through InitMainWindow: the font first, then the window, status bar and toolbar. The
 * New, Open and recent-file commands act on the frame's view and do nothing while it is Running;
 * opening goes through OpenFile, which reads the file, titles the frame, records the file in the
 * recent list and moves the working folder beside it. The destructor hands the font back to the
 * profile and deletes the frame.
 */
#include "make/yantel/yantelap.h"

#include "make/yantel/resource.h"
#include "make/yantel/yanedtfl.h"
#include "make/yantel/yantel_paths.h"
#include "make/yantel/yantelaboutdlg.h"
#include "make/yantel/yantelframe.h"

#include "winui/commdlg.h"
#include "winui/msgbox.h"
#include "winui/profile.h"


// Starts null, is set by the constructor and is cleared by the destructor only while it still
// names that instance, so Get gives null outside an instance's lifetime.
static TYantelApp* the_app;

// The range covers YANTEL_MRU_SIZE consecutive ids from CM_MRU_FIRST, and each of them reaches
// CmMRUFile, which turns the id back into a list index.
BEGIN_MESSAGE_MAP(TYantelApp, winui::CWinApp)
    ON_COMMAND(CM_FILENEW, &TYantelApp::CmFileNew)
    ON_COMMAND(CM_FILEOPEN, &TYantelApp::CmFileOpen)
    ON_COMMAND(CM_HELPABOUT, &TYantelApp::CmHelpAbout)
    ON_COMMAND_RANGE(CM_MRU_FIRST, CM_MRU_FIRST + YANTEL_MRU_SIZE - 1, &TYantelApp::CmMRUFile)
END_MESSAGE_MAP()

TYantelApp* TYantelApp::Get()
{
    return the_app;
}

TYantelApp::TYantelApp(std::string programPath)
{
    the_app = this;
    m_strAppName = "Yantel";
    m_profile.SetPath(yantel_settings_path(programPath));
    // A program in C:\suite\bin starts working in C:\suite.
    std::string start = yantel_start_folder(programPath);
    if (!start.empty())
        SetCurrentDirectoryA(start.c_str());
    toolPath_ = yantel_tool_path(programPath);
    // A settings file that is there but cannot be read (another program
    // holds it) reads as all defaults: checked before and after reading,
    // it is then held, so that neither the font nor the recent list goes
    // over the user's.
    const bool readable = winui::CProfile::Readable(m_profile.Path());
    ReadSettings();
    // The list of the 10 makefiles opened last ("Recent File List").
    LoadStdProfileSettings(YANTEL_MRU_SIZE);
    if (!readable || !winui::CProfile::Readable(m_profile.Path())) {
        m_profile.Hold(m_profile.Path());
        const std::string text = "The settings could not be read from:\n" + m_profile.Path() +
                                 "\nYantel runs with its default settings and leaves that file as it is.";
        winui::ShowMessageBox(nullptr, text.c_str(), "Yantel", MB_OK | MB_ICONEXCLAMATION);
    }
}

TYantelApp::~TYantelApp()
{
    WriteSettings();
    delete frame_;
    // If a later instance has already replaced the_app, its pointer is left in place.
    if (the_app == this)
        the_app = nullptr;
}

TYanEditFile* TYantelApp::View() const
{
    // frame_ is null until InitMainWindow has succeeded, so every command handler tests the view
    // for null first.
    return frame_ ? &frame_->View() : nullptr;
}

void TYantelApp::ReadSettings()
{
    // Face names are cut to 40 characters before they reach CreateFont.
    fontInfo_.face = m_profile.GetString("FONT", "Font", "Fixedsys").substr(0, 40);
    // A negative height asks GDI for that character height in logical units rather than a cell
    // height.
    fontInfo_.height = m_profile.GetInt("FONT", "Height", -12);
    // The "Bold" key holds the weight itself: 400 is normal and 700 is bold.
    fontInfo_.weight = m_profile.GetInt("FONT", "Bold", 400);
    // Any nonzero value counts as italic, and WriteSettings writes it back as 1.
    fontInfo_.italic = m_profile.GetInt("FONT", "Italic", 0) != 0;
}

void TYantelApp::WriteSettings() const
{
    m_profile.WriteString("FONT", "Font", fontInfo_.face.c_str());
    m_profile.WriteInt("FONT", "Height", fontInfo_.height);
    m_profile.WriteInt("FONT", "Bold", fontInfo_.weight);
    m_profile.WriteInt("FONT", "Italic", fontInfo_.italic ? 1 : 0);
}

void TYantelApp::AddRecentFile(const std::string& path)
{
    AddToRecentFileList(path.c_str());
    // Kept on disk at once: a program that ends abnormally keeps its list.
    SaveStdProfileSettings();
}

bool TYantelApp::MakeFont()
{
    // Each call starts with no font and builds one from the current fontInfo_.
    font_.DeleteObject();
    // Width 0 lets the font mapper choose a width that matches the height.
    return font_.CreateFont(fontInfo_.height, 0, 0, 0, fontInfo_.weight,
                            fontInfo_.italic ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            FIXED_PITCH | FF_DONTCARE, fontInfo_.face.c_str()) != FALSE;
}

BOOL TYantelApp::InitInstance()
{
    // A shortcut's "minimised" or "maximised" still opens a normal window.
    if (m_nCmdShow != SW_HIDE && m_nCmdShow != SW_SHOWMINNOACTIVE)
        m_nCmdShow = SW_SHOWNORMAL;
    // When creation fails, InitMainWindow leaves frame_ null, and FALSE is returned.
    InitMainWindow();
    if (!frame_ || !frame_->m_hWnd)
        return FALSE;
    m_hMainWnd = frame_->m_hWnd;
    ShowWindow(frame_->m_hWnd, m_nCmdShow);
    UpdateWindow(frame_->m_hWnd);
    return TRUE;
}

void TYantelApp::InitMainWindow()
{
    // The app owns frame_ and frees it here when Create fails, or otherwise in the destructor.
    frame_ = new TYantelFrame(this);
    // The font exists before the view's set-up takes it.
    MakeFont();
    if (!frame_->Create(m_strAppName.c_str())) {
        delete frame_;
        frame_ = nullptr;
        return;
    }
    frame_->CreateStatusBar();
    CreateToolBar();
    frame_->SetGadgetFont();
    frame_->UpdateCommandStates();
}

void TYantelApp::CreateToolBar()
{
    frame_->CreateToolBar();
}

void TYantelApp::CmFileNew()
{
    TYanEditFile* view = View();
    if (!view || view->Running())
        return;
    // Edit mode is forced on for NewFile and is restored only when NewFile fails, so after success
    // the view stays in edit mode.
    bool wasEditing = view->EditMode();
    view->SetEditMode(true);
    if (!view->NewFile()) {
        view->SetEditMode(wasEditing);
        return;
    }
    frame_->SetDocTitle("<new makefile>");
    view->SetNameChanged();
    // The previous makefile's targets are emptied and the list is disabled, because the new file
    // has none yet.
    frame_->Targets().ResetContent();
    frame_->Targets().EnableWindow(FALSE);
    frame_->UpdateCommandStates();
}

void TYantelApp::CmFileOpen()
{
    TYanEditFile* view = View();
    if (!view || view->Running())
        return;
    // Clearing the name first means a refused or cancelled open leaves fileName_ empty rather than
    // holding the last name.
    fileName_.clear();
    if (!view->CanClear())
        return;
    winui::CFileDialog dialog(true, fileData_.defExt, nullptr, fileData_.flags, fileData_.filter,
                              frame_->m_hWnd);
    if (dialog.DoModal() != IDOK)
        return;
    fileName_ = dialog.GetPathName();
    // With no argument, OpenFile uses the fileName_ set just above.
    OpenFile();
}

void TYantelApp::CmMRUFile(UINT id)
{
    TYanEditFile* view = View();
    // Example: id CM_MRU_FIRST + 3 gives index 3, the fourth entry; any index outside the list's
    // count is rejected below.
    int index = static_cast<int>(id - CM_MRU_FIRST);
    if (!view || view->Running() || !m_pRecentFileList || index < 0 ||
        index >= m_pRecentFileList->GetCount())
        return;
    // The name is copied, so OpenFile receives a pointer that stays valid for the whole call.
    std::string name = (*m_pRecentFileList)[index];
    if (!view->CanClear())
        return;
    OpenFile(name.c_str());
}

void TYantelApp::OpenFile(const char* name)
{
    TYanEditFile* view = View();
    if (!view)
        return;
    // A null name keeps the fileName_ the caller set, as CmFileOpen does.
    if (name)
        fileName_ = name;
    // After an empty name or a failed read, the title, recent list and working folder all keep
    // their old values.
    if (fileName_.empty() || !view->Read(fileName_))
        return;
    view->SetFileName(fileName_);
    frame_->SetDocTitle(fileName_);
    AddRecentFile(fileName_);
    std::string folder = yantel_folder_of(fileName_);
    if (!folder.empty())
        SetCurrentDirectoryA(folder.size() == 2 ? (folder + "\\").c_str() : folder.c_str());
    view->RefreshTargets();
    frame_->UpdateCommandStates();
}

void TYantelApp::CmHelpAbout()
{
    // With no frame, the about box opens without an owner.
    TYantelAboutDlg dialog(frame_ ? frame_->m_hWnd : nullptr);
    dialog.DoModal();
}
