// CHelpCommands: "&Help Topics", F1 and Shift+F1 open the help document
// ("HelpPath", or the page beside the program) with the program the system
// gives its kind; the user is told when it cannot be opened.
#pragma once

#include "editor/shell/frame_bases.h"

#include "winui/cmdtarget.h"

struct SettingsValues;

class CHelpCommands : public winui::CCmdTarget {
public:
    CHelpCommands(CMainFrameBase& frame, const SettingsValues& options) : frame_(frame), options_(options) {}

private:
    void OnHelpTopics();

    CMainFrameBase& frame_;
    const SettingsValues& options_;

    DECLARE_MESSAGE_MAP()
};
