/*
 * Handles all three help commands the same way: the help document's path comes from
 * HelpDocumentPath, given the "HelpPath" option and the directory of the running program, and is
 * opened through the shell.
 */
#include "editor/shell/help_commands.h"

#include "editor/shell/resource.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/shell_text.h"

#include "winui/msgbox.h"

#include <shellapi.h>

#include <string>

BEGIN_MESSAGE_MAP(CHelpCommands, winui::CCmdTarget)
    ON_COMMAND(ID_HELP_TOPICS, &CHelpCommands::OnHelpTopics)
    ON_COMMAND(ID_HELP_CMD, &CHelpCommands::OnHelpTopics)
    ON_COMMAND(ID_CONTEXT_HELP, &CHelpCommands::OnHelpTopics)
END_MESSAGE_MAP()

void CHelpCommands::OnHelpTopics()
{
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    const std::string help = HelpDocumentPath(options_.helpPath, DirectoryOf(program));
    // ShellExecuteA returns a value above 32 on success; 32 or less is an error code, so the user
    // gets a stop box and nothing else happens.
    if (reinterpret_cast<INT_PTR>(ShellExecuteA(frame_.m_hWnd, "open", help.c_str(), nullptr, nullptr,
                                                SW_SHOWNORMAL)) <= 32) {
        std::string text = "Can't open the help document '" + help + "'.";
        winui::ShowMessageBox(frame_.m_hWnd, text.c_str(), "Help Topics", MB_OK | MB_ICONSTOP);
    }
}
