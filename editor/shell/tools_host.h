// What the tools controller needs of the frame it serves: the active view,
// the editor font, the number of open documents, the main
// tool bar the tools bar docks beside and the output bar's "Tags" pane.
// Every method is the frame's to implement: a binding left out does not
// build.
#pragma once

#include <windows.h>

class COvantaView;

namespace winui {
class CControlBar;
}

class CToolsHost {
public:
    virtual COvantaView* ActiveOvantaView() = 0;
    virtual HFONT EditFont() const = 0;
    // The number of documents open now.
    virtual int OpenDocumentCount() const = 0;
    // The main tool bar, which the tools bar docks beside.
    virtual winui::CControlBar& MainToolBar() = 0;
    // The output bar was shown or hidden by the user: its "Tags" pane
    // follows the browser's switch.
    virtual void OutputBarToggled() = 0;

protected:
    ~CToolsHost() = default;
};
