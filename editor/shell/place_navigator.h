// CPlaceNavigator: the one implementation of showing a place. It finds the
// editor the place means (opening its file when no document shows it),
// brings its window forward, places caret and selection once and keeps the
// position history: the place left is recorded when the move asks for it,
// and the focus change of the move records nothing of its own. What it
// needs of the documents and their windows comes through IPlaceWindows, so
// that it works on plain edit controls as well.
#pragma once

#include "editor/shell/document_navigator.h"
#include "editor/shell/position_history.h"

class CColorEdit;
class COvantaDoc;

// The documents and their windows as the navigator reaches them.
class IPlaceWindows {
public:
    // The editor of the document's view the user works in, else of its
    // first view; null when it has none.
    virtual CColorEdit* EditorOfDocument(COvantaDoc* doc) = 0;
    // The editor of the open document of the file (names compared without
    // regard to case); null when no document shows it.
    virtual CColorEdit* EditorOfOpenFile(const std::string& path) = 0;
    // Opens the file: the editor of its document, null when it could not
    // be opened (the opening said why).
    virtual CColorEdit* OpenFile(const std::string& path) = 0;
    // The document of the file, opened or already open, without showing a
    // place; null when it could not be opened.
    virtual COvantaDoc* OpenDocument(const std::string& path) = 0;
    // The editor of the active document window; null without one.
    virtual CColorEdit* ActiveEditor() = 0;
    // Activates the editor's document window; an iconic one comes back.
    virtual void BringForward(CColorEdit& editor) = 0;
    // The caret's new place reaches the status bar and the line margin.
    virtual void CaretPlaced(CColorEdit& editor) = 0;

protected:
    ~IPlaceWindows() = default;
};

// Where the user is in an editor: its top file line and the caret (the
// selection's start) as a place in the file, which a new layout of the
// text never moves.
PositionEntry PositionOf(CColorEdit& editor);

class CPlaceNavigator : public IDocumentNavigator {
public:
    CPlaceNavigator(IPlaceWindows& windows, CPositionHistory& history) : windows_(windows), history_(history) {}

    COvantaDoc* OpenDocument(const std::string& path) override;
    bool ShowPlace(const DocumentPlace& place) override;
    // The same, with the given place as the one left (the word that "Go to
    // Definition Of" was asked on), recorded whatever the place asks.
    bool ShowPlaceFrom(const DocumentPlace& place, const PositionEntry& left);

    // The editors' places: the one an editor leaves is recorded when
    // another editor takes the focus.
    void SetPendingPosition(const PositionEntry& entry) { pending_ = entry; }
    void EditorActivated(HWND editor);
    void ForgetPending() { pending_ = PositionEntry{}; }

private:
    CColorEdit* EditorOf(const DocumentPlace& place);
    bool Show(const DocumentPlace& place, const PositionEntry* left);

    IPlaceWindows& windows_;
    CPositionHistory& history_;
    PositionEntry pending_;
};
