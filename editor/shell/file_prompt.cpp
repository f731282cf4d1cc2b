#include "editor/shell/file_prompt.h"
#include "editor/editctl/current_folder.h"

#include "editor/shell/settings_profile.h"

#include "winui/commdlg.h"

std::string FileDialogStartDir(const SettingsValues& options)
{
    if (const std::string& dir = options.defaultDir; !dir.empty())
        return dir;
    return CurrentFolder();
}

bool PromptFileName(HWND owner, const SettingsValues& options, std::string& fileName, const char* title, DWORD flags,
                    bool open)
{
    // A name to save under that names a file already there is asked about
    // in the dialog, whatever the caller's flags: the save replaces it.
    if (!open)
        flags |= OFN_OVERWRITEPROMPT;
    winui::CFileDialog dlg(open, nullptr, fileName.c_str(), flags, "All Files (*.*)|*.*||", owner);
    if (title)
        dlg.SetTitle(title);
    dlg.SetInitialDir(FileDialogStartDir(options));
    if (dlg.DoModal() != IDOK)
        return false;
    fileName = dlg.GetPathName();
    return true;
}
