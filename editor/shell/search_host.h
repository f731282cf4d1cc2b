// What the search commands need of the main frame besides its window: the
// active view and whether it takes commands now, and the editor font for
// the dialogs' lists.
#pragma once

#include <windows.h>

class COvantaView;

class ISearchHost {
public:
    virtual COvantaView* ActiveOvantaView() = 0;
    // An active view, and no print preview shown.
    virtual bool ViewUsable() = 0;
    virtual HFONT EditFont() const = 0;

protected:
    ~ISearchHost() = default;
};
