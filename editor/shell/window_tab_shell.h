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

    bool IsOpen(DocumentId doc) override;
    HWND FrameOf(DocumentId doc) override;
    bool IsModified(DocumentId doc) override;
    std::string PathOf(DocumentId doc) override;
    void ShowProperties(DocumentId doc) override;
    bool AltWndSize() override;

private:
    INavigationHost& host_;
    IDocumentRegistry& documents_;
    const SettingsValues& options_;
};
