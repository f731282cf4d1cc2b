// CNavigationController: the main frame's ways between documents. It owns
// the document tab bar, the stay-on-top button in the caption and the
// position history: the tabs follow the documents, the button switches the
// frame between topmost and normal stacking, the back and forward commands
// return to the places visited in the editors, and "Go to Definition Of"
// shows the defining document. Its navigator is the one way a document's
// place is shown (the frame hands it out).
#pragma once

#include "editor/shell/doc_tab_bar.h"
#include "editor/shell/document_navigator.h"
#include "editor/shell/frame_bases.h"
#include "editor/shell/navigation_host.h"
#include "editor/shell/place_navigator.h"
#include "editor/shell/position_history.h"
#include "editor/shell/position_tracker.h"
#include "editor/shell/small_toggle_button.h"

#include "winui/cmdtarget.h"

class COvantaDoc;
class CNColorEditCtrl;
class IDocumentRegistry;
class ISettingsPlace;
struct CSymbolHit;
struct SettingsValues;

namespace winui {
class CCmdUI;
}

// The documents' windows in the frame, as the navigator reaches them.
class CFrameDocumentWindows : public IPlaceWindows {
public:
    CFrameDocumentWindows(CMainFrameBase& frame, INavigationHost& host, IDocumentRegistry& documents)
        : frame_(frame), host_(host), documents_(documents)
    {
    }

    CColorEdit* EditorOfDocument(COvantaDoc* doc) override;
    CColorEdit* EditorOfOpenFile(const std::string& path) override;
    CColorEdit* OpenFile(const std::string& path) override;
    COvantaDoc* OpenDocument(const std::string& path) override;
    CColorEdit* ActiveEditor() override;
    void BringForward(CColorEdit& editor) override;
    void CaretPlaced(CColorEdit& editor) override;

private:
    CMainFrameBase& frame_;
    INavigationHost& host_;
    IDocumentRegistry& documents_;
};

// Where "Go to Definition Of" takes the user for a symbol: its document
// while the registry has it open, else its file (opened there), at the
// start of the symbol's line.
DocumentPlace DefinitionPlace(const CSymbolHit& symbol, const IDocumentRegistry& documents);

class CNavigationController : public winui::CCmdTarget, public IPositionTracker {
public:
    // The open documents, the settings place the tab bar's place is
    // written to, and the options that hold it.
    CNavigationController(CMainFrameBase& frame, INavigationHost& host, IDocumentRegistry& documents,
                          ISettingsPlace& settings, SettingsValues& options)
        : frame_(frame), host_(host), documents_(documents), settings_(settings), options_(options),
          tabBar_(host, documents, options), windows_(frame, host, documents)
    {
    }

    CDocTabBar& TabBar() { return tabBar_; }
    CPositionHistory& History() { return history_; }
    // The one way to show a place of a document.
    IDocumentNavigator& Navigator() { return navigator_; }
    // The tab bar and the button are made before the frame's sides accept
    // bars; the tab bar is docked, hidden, after.
    void CreateBars();
    void DockBars();
    // The frame's size changed: a minimised frame has no button to press.
    void FrameSized();

    // Documents tell the tabs.
    void DocumentOpened(COvantaDoc* doc);
    void DocumentRenamed(COvantaDoc* doc);
    void DocumentActivated(COvantaDoc* doc);
    void DocumentClosing(COvantaDoc* doc);
    void LastDocumentClosed();
    // The tabs mark changed documents.
    void RedrawTabs();

    // The editors' places: the one left is recorded when another editor
    // takes the focus.
    void SetPendingPosition(CNColorEditCtrl& editor, int topLine, int caretLine, int offset) override;
    void EditorActivated(CNColorEditCtrl& editor) override;
    LRESULT GoToDefinition(CNColorEditCtrl& from, const CSymbolHit& symbol) override;
    // Forgets every place (windows come and go).
    void ResetPositions();

private:
    bool GoToPosition(const PositionEntry& entry);
    void OnFileBar();
    void OnUpdateFileBar(winui::CCmdUI* ui);
    void OnNextDocument();
    void OnUpdateNextDocument(winui::CCmdUI* ui);
    void OnPreviousDocument();
    void OnUpdatePreviousDocument(winui::CCmdUI* ui);
    LRESULT OnNcPaintMsg(WPARAM, LPARAM);
    LRESULT OnMoveMsg(WPARAM, LPARAM);

    CMainFrameBase& frame_;
    INavigationHost& host_;
    IDocumentRegistry& documents_;
    ISettingsPlace& settings_;
    SettingsValues& options_;
    CDocTabBar tabBar_;
    CSmallToggleButton toggleButton_;
    CPositionHistory history_{100};
    CFrameDocumentWindows windows_;
    CPlaceNavigator navigator_{windows_, history_};

    DECLARE_MESSAGE_MAP()
};
