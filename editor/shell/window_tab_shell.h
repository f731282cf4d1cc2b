// The window tab control's view of Ovanta's documents: the open documents
// and a document's "Properties" come from the navigation host it is given,
// the size of a window it restores from the options.
#pragma once

#include "editor/shell/window_tab_ctrl.h"

class INavigationHost;
struct SettingsValues;

class COvantaWindowTabShell : public CWindowTabShell {
public:
    COvantaWindowTabShell(INavigationHost& host, const SettingsValues& options) : host_(host), options_(options) {}

    bool IsOpen(COvantaDoc* doc) override;
    HWND FrameOf(COvantaDoc* doc) override;
    bool IsModified(COvantaDoc* doc) override;
    std::string PathOf(COvantaDoc* doc) override;
    void ShowProperties(COvantaDoc* doc) override;
    bool AltWndSize() override;

private:
    INavigationHost& host_;
    const SettingsValues& options_;
};
