// What the source browser's controller needs of the frame it serves: the
// active view, the output bar's "Tags" pane and the status bar. Every
// method is the frame's to implement: a binding left out does not build.
#pragma once

#include <windows.h>

#include <string>

class COvantaView;
class COutputBar;
class CEditorStatusBar;

class CBrowserHost {
public:
    virtual COvantaView* ActiveOvantaView() = 0;
    // The output bar, null until it is first shown.
    virtual COutputBar* OutputBar() const = 0;
    // The status bar itself, for the browser's animation.
    virtual CEditorStatusBar& StatusBar() = 0;

protected:
    ~CBrowserHost() = default;
};
