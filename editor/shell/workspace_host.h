// What the workspace and settings controller needs of the frame it serves:
// what its state parts need (the editor font, the frame's place, the
// auto-save timer) and the status bar's progress; and what it needs of the
// frame's other parts: where the documents' windows stand, the bars' codes,
// and the parts told of what a workspace does that is not kept state.
// Every method is its owner's to implement: a binding left out does not
// build.
#pragma once

#include "editor/shell/main_place_part.h"
#include "editor/shell/option_set_part.h"

#include <windows.h>

#include <string>

class COvantaDoc;
class IStatusSink;

// Where a document's window stands, as a workspace keeps it: the first
// visible line, the caret's offset, and 'm' minimised, 'M' maximised or 0.
struct DocumentWindowPlace {
    long topLine = 0;
    long caret = 0;
    char state = 0;
};

// What the other parts of the frame do while a workspace opens, changes
// and closes.
class IWorkspaceEvents {
public:
    // The stored bookmarks of a document restored after the workspace
    // opened it.
    virtual void RestoreBookmarks(COvantaDoc* doc) = 0;
    // The position history stops recording while a workspace loads.
    virtual void RecordPositions(bool on) = 0;
    // The functions bar shows the workspace's files (called after a
    // workspace opened, changed or closed), and a closed file the user
    // added to the project.
    virtual void WorkspaceFilesChanged() = 0;
    virtual void ClosedFileAdded(const std::string& stored) = 0;
    // The workspace closed with its documents: the project's tools bar is
    // put away and its symbols go.
    virtual void ProjectClosed() = 0;

protected:
    ~IWorkspaceEvents() = default;
};

// Where the documents' windows stand, read for a workspace and put back
// when it opens.
class IDocumentWindowPlaces {
public:
    // The place of a document's window; false when it has none.
    virtual bool GetDocumentPlace(COvantaDoc* doc, DocumentWindowPlace& place) = 0;
    // The document's first line and caret put where a workspace kept them
    // (kept within its text): a file line and a plain position, or, for a
    // place of the earlier stored form (plain false), a display row and an
    // offset in the laid-out text.
    virtual void RestoreDocumentPlace(COvantaDoc* doc, long topLine, long caret, bool plain) = 0;
    virtual void MinimizeDocument(COvantaDoc* doc) = 0;
    // The document's window becomes the active one, maximised when asked.
    virtual void ActivateDocument(COvantaDoc* doc, bool maximize) = 0;
    // The document of the active window (null for none), and whether that
    // window is maximised.
    virtual COvantaDoc* ActiveDocument(bool& maximized) = 0;

protected:
    ~IDocumentWindowPlaces() = default;
};

// The frame's parts that a workspace reaches besides the frame itself:
// the documents' windows, the status bar, the bars' codes and the parts
// told of what a workspace does.
struct WorkspaceFrameParts {
    IDocumentWindowPlaces& windows;
    // The status bar's progress control.
    IStatusSink& status;
    IBarCodes& bars;
    IWorkspaceEvents& events;
};

class CWorkspaceHost : public IOptionSetHost, public IMainPlaceHost {
public:
    // A workspace listed project files that are not open: the frame takes
    // the documents' keys and tools bar as if one were open.
    virtual void ProjectFilesListed() = 0;

protected:
    ~CWorkspaceHost() = default;
};
