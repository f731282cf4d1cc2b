// What the workspace and settings controller needs of the frame it serves:
// the editor font, the frame's place and bars, the status bar's progress,
// the auto-save timer, the text macros, and where the documents' windows
// stand. Every method is the frame's to implement: a binding left out does
// not build.
#pragma once

#include <windows.h>

#include <string>

class COvantaDoc;
class IStatusSink;
class WorkspaceHooks;
struct SettingsValues;

namespace winui {
class CControlBar;
}

// Where a document's window stands, as a workspace keeps it: the first
// visible line, the caret's offset, and 'm' minimised, 'M' maximised or 0.
struct DocumentWindowPlace {
    long topLine = 0;
    long caret = 0;
    char state = 0;
};

class CWorkspaceHost {
public:
    // The place of a document's window; false when it has none.
    virtual bool GetDocumentPlace(COvantaDoc* doc, DocumentWindowPlace& place) = 0;
    // The document's first line and caret put where a workspace kept them
    // (kept within its text).
    virtual void RestoreDocumentPlace(COvantaDoc* doc, long topLine, long caret) = 0;
    virtual void MinimizeDocument(COvantaDoc* doc) = 0;
    // The document's window becomes the active one, maximised when asked.
    virtual void ActivateDocument(COvantaDoc* doc, bool maximize) = 0;
    // The document of the active window (null for none), and whether that
    // window is maximised.
    virtual COvantaDoc* ActiveDocument(bool& maximized) = 0;
    // The editor font; swapping hands the old one back for the caller to
    // delete once the views have taken the new one.
    virtual HFONT EditFont() const = 0;
    virtual HFONT SwapEditFont(HFONT font) = 0;
    // [Ovanta] "Main": "M" maximises the frame, four numbers move it.
    virtual void MoveToStoredPlace(const std::string& place) = 0;
    // The code of a bar's place (1 top, 2 bottom, 3 right, 4 left, +0x10
    // hidden), and docking a bar on a side.
    virtual int GetBarState(HWND bar) = 0;
    virtual void DockBarAtSide(winui::CControlBar& bar, int side) = 0;
    virtual winui::CControlBar& MainToolBar() = 0;
    // The status bar's progress control.
    virtual IStatusSink& Status() = 0;
    // The bars of the other parts that take part in settings and workspaces.
    virtual WorkspaceHooks& Hooks() = 0;
    // Settings without "AutoSaveTime" end the running auto-save timer.
    virtual void StopAutoSave() = 0;
    // A workspace listed project files that are not open: the frame takes
    // the documents' keys and tools bar as if one were open.
    virtual void ProjectFilesListed() = 0;

protected:
    ~CWorkspaceHost() = default;
};
