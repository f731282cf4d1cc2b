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

class CDocumentWindowPlaces {
public:
    explicit CDocumentWindowPlaces(winui::CMDIFrameWnd& frame) : frame_(frame) {}

    // The place of a document's window; false when it has none.
    bool GetDocumentPlace(COvantaDoc* doc, DocumentWindowPlace& place);
    // The document's first line and caret put where a workspace kept them
    // (kept within its text).
    void RestoreDocumentPlace(COvantaDoc* doc, long topLine, long caret);
    void MinimizeDocument(COvantaDoc* doc);
    // The document's window becomes the active one, maximised when asked.
    void ActivateDocument(COvantaDoc* doc, bool maximize);
    // The document of the active window (null for none), and whether that
    // window is maximised.
    COvantaDoc* ActiveDocument(bool& maximized);
    // The view of the active document window (null without one, or while
    // the print preview stands in its place).
    COvantaView* ActiveOvantaView();

private:
    winui::CMDIFrameWnd& frame_;
};
