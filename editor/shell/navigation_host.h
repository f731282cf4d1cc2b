// What the navigation commands need of the main frame besides its window:
// the active view and whether its commands are usable now (no print
// preview), a document's "Properties" (asked for on its tab), and the
// frame's default handling of a message that the stay-on-top button
// follows.
#pragma once

#include <windows.h>

class COvantaDoc;
class COvantaView;

class INavigationHost {
public:
    virtual COvantaView* ActiveOvantaView() = 0;
    virtual bool ViewUsable() = 0;
    virtual void ShowFileProperties(COvantaDoc* doc) = 0;
    virtual LRESULT DefaultFrameProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~INavigationHost() = default;
};
