// The window tab control's view of Ovanta's documents: the open documents
// it is given, and a document's "Properties" from the navigation host.
#pragma once

#include "editor/shell/window_tab_ctrl.h"

class IDocumentRegistry;
class INavigationHost;

class COvantaWindowTabShell : public CWindowTabShell {
public:
    COvantaWindowTabShell(INavigationHost& host, IDocumentRegistry& documents) : host_(host), documents_(documents)
    {
    }

    bool IsOpen(COvantaDoc* doc) override;
    HWND FrameOf(COvantaDoc* doc) override;
    bool IsModified(COvantaDoc* doc) override;
    std::string PathOf(COvantaDoc* doc) override;
    void ShowProperties(COvantaDoc* doc) override;
    bool AltWndSize() override;

private:
    INavigationHost& host_;
    IDocumentRegistry& documents_;
};
