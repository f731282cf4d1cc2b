// The window tab control's view of Ovanta's documents: the open documents
// it is given, a document's "Properties" from the navigation host, the
// size of a window it restores from the options.
#pragma once

#include "editor/shell/window_tab_ctrl.h"

class IDocumentRegistry;
class INavigationHost;
struct SettingsValues;

class COvantaWindowTabShell : public CWindowTabShell {
public:
    COvantaWindowTabShell(INavigationHost& host, IDocumentRegistry& documents, const SettingsValues& options)
        : host_(host), documents_(documents), options_(options)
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
    const SettingsValues& options_;
};
