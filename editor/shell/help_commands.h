// CHelpCommands: "&Help Topics", F1 and Shift+F1 open the help document
// ("HelpPath", or the page beside the program) with the program the system
// gives its kind; the user is told when it cannot be opened.
#pragma once

#include "editor/shell/frame_bases.h"

#include "winui/cmdtarget.h"

class CHelpCommands : public winui::CCmdTarget {
public:
    explicit CHelpCommands(CMainFrameBase& frame) : frame_(frame) {}

private:
    void OnHelpTopics();

    CMainFrameBase& frame_;

    DECLARE_MESSAGE_MAP()
};
