// The window tab control's view of Ovanta's documents: the open documents
// and a document's "Properties" come from the navigation host it is given.
#pragma once

#include "editor/shell/window_tab_ctrl.h"

class INavigationHost;

class COvantaWindowTabShell : public CWindowTabShell {
public:
    explicit COvantaWindowTabShell(INavigationHost& host) : host_(host) {}

    bool IsOpen(COvantaDoc* doc) override;
    HWND FrameOf(COvantaDoc* doc) override;
    bool IsModified(COvantaDoc* doc) override;
    std::string PathOf(COvantaDoc* doc) override;
    void ShowProperties(COvantaDoc* doc) override;
    bool AltWndSize() override;

private:
    INavigationHost& host_;
};
