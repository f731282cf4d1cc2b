// A main frame that is there and does nothing: the links of documents and
// views made in a test without a frame of their own. Each answer is the
// one of a frame with no window, no active document, no bookmarks, no text
// macros, no search dialog and no source browser. A test that watches one
// link hands in its own object for it.
#pragma once

#include "editor/shell/bookmark_index.h"
#include "editor/shell/document_events.h"
#include "editor/shell/editor_search_host.h"
#include "editor/shell/frame_links.h"
#include "editor/shell/frame_window.h"
#include "editor/shell/position_tracker.h"
#include "editor/shell/status_sink.h"
#include "editor/shell/symbol_source.h"
#include "editor/shell/text_macro_host.h"

#include <string>
#include <vector>

class QuietFrame : public IDocumentEvents,
                   public IStatusSink,
                   public IBookmarkIndex,
                   public ITextMacroHost,
                   public IFrameWindow,
                   public IEditorSearchHost,
                   public IPositionTracker,
                   public ISymbolSource {
public:
    FrameLinks Links() { return FrameLinks{*this, *this, *this, *this, *this, *this, *this, *this}; }

    void DocumentOpened(COvantaDoc*) override {}
    void DocumentClosing(COvantaDoc*) override {}
    void DocumentClosed() override {}
    void DocumentSaved(COvantaDoc*, const std::string&) override {}
    void DocumentActivated(COvantaDoc*) override {}

    void UpdateStatusBar(int, int, int) override {}
    void ShowModifiedState(int) override {}
    void SetReadOnlyPane(bool) override {}
    void ShowProgress(bool) override {}
    void SetProgressPos(int) override {}
    void SetProgressMode(int) override {}
    void SetMessageText(const char*) override {}
    void SetPaneText(int, const char*) override {}

    bool HasBookmark(const CNColorEditCtrl&, FileLine) const override { return false; }
    bool AddBookmarkAt(CNColorEditCtrl&, FileLine, const std::string&) override { return false; }
    void RemoveBookmarkAt(CNColorEditCtrl&, FileLine) override {}
    void RemoveBookmarksOf(DocumentId) override {}
    void RefreshBookmarkButtons() override {}

    const std::vector<TextMacro>& TextMacros() const override { return macros_; }
    void LoadTextMacros() override {}
    void ActualizeMacros(CNColorEditCtrl&) override {}
    bool MacrosBeforeSave(const std::string&, CNColorEditCtrl&) override { return false; }
    bool MacrosBeforeSave(const std::string&, CTextDocument&, const TextMacroContext&) override { return false; }

    // The window the documents' boxes and dialogs belong to.
    HWND window = nullptr;
    HWND FrameWindow() const override { return window; }
    COvantaView* ActiveOvantaView() override { return nullptr; }
    bool HasActiveDocumentWindow() override { return false; }
    HFONT EditFont() const override { return nullptr; }
    bool UseShortPathNames() const override { return false; }
    COutputBar* OutputBar() const override { return nullptr; }
    void AskGotoLine() override {}
    void ShowFileProperties(COvantaDoc*) override {}
    void OpenWorkspace(const char*) override {}

    int PrepareEditorSearch(const std::string&) override { return 0; }
    void PostEditorSearch() override {}

    void SetPendingPosition(CNColorEditCtrl&, int, int, int) override {}
    void EditorActivated(CNColorEditCtrl&) override {}
    LRESULT GoToDefinition(CNColorEditCtrl&, const CSymbolHit&) override { return 0; }

    int LookupSymbols(const std::string&, CSymbolHitLists&) override { return 0; }
    bool AutoBrowserEnabled() override { return false; }

private:
    std::vector<TextMacro> macros_;
};
