// CDocumentWindowPlaces: the documents' windows inside the main frame, as the
// workspaces keep them and the views reach the active one: a document's
// first line, caret and minimised or maximised state, read and put back,
// and which window is the active one.
#pragma once

#include "editor/shell/workspace_host.h"

class COvantaDoc;
class COvantaView;

namespace winui {
class CMDIFrameWnd;
}

class CDocumentWindowPlaces final : public IDocumentWindowPlaces {
public:
    explicit CDocumentWindowPlaces(winui::CMDIFrameWnd& frame) : frame_(frame) {}

    bool GetDocumentPlace(COvantaDoc* doc, DocumentWindowPlace& place) override;
    void RestoreDocumentPlace(COvantaDoc* doc, long topLine, long caret, bool plain) override;
    void MinimizeDocument(COvantaDoc* doc) override;
    void ActivateDocument(COvantaDoc* doc, bool maximize) override;
    COvantaDoc* ActiveDocument(bool& maximized) override;
    // The view of the active document window (null without one, or while
    // the print preview stands in its place).
    COvantaView* ActiveOvantaView();

private:
    winui::CMDIFrameWnd& frame_;
};
