// COvantaView: the window of one document pane. It embeds the editor
// control, joins it to the document's storage, relays the control's
// notifications to the frame and the document, draws the line-number
// margin left of the control, goes to lines on request and expands the
// "$" macros of a tool's parameters.
#pragma once

#include "editor/editctl/text_lines.h"
#include "editor/shell/document_services.h"
#include "editor/shell/ovanta_editor.h"
#include "editor/shell/ovanta_editor_shell.h"
#include "editor/shell/view_text_commands.h"

#include "winui/view.h"

#include <optional>
#include <string>
#include <vector>

class COvantaDoc;

class COvantaView : public winui::CView, private IDocumentWatcher {
public:
    explicit COvantaView(const DocumentServices& services);
    ~COvantaView() override = default;

    // What the view was given when it was made.
    const DocumentServices& Services() const { return services_; }

    COvantaEditCtrl& Editor() { return m_wndEdit; }
    // The commands on the view's text, chained into the view's map.
    CViewTextCommands& TextCommands() { return m_textCommands; }
    COvantaDoc* GetOvantaDoc() const;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void OnInitialUpdate() override;
    void OnUpdate(winui::CView* sender, LPARAM hint, winui::CCmdTarget* hintObject) override;
    void OnActivateView(BOOL activate, winui::CView* activateView, winui::CView* deactiveView) override;

    // Appends the parameter text to result with its macros replaced for
    // this view's document; returns the length of result.
    int ExpandToolMacros(const char* params, std::string& result);
    // Tells the frame where the caret stands now.
    void NotifyCaret();
    // The size the file would have on disk, saved now (tab fill and soft
    // breaks not counted unless saved as line breaks).
    int DiskSize();
    // Whether a save writes soft breaks as line breaks (counted, no walk
    // over the text).
    bool SavesBreaks() const;

    // The line-number margin (view_margin.cpp), drawn while "ShowLineNo"
    // is on: into the given context, or a client context of the view.
    void DrawLineNumbers(HDC dc);
    int MarginWidth() const { return m_nMarginWidth; }
    HWND MarginBox() const { return m_wndMarginBox; }

    // Printing (view_print.cpp): the print options dialog in print mode;
    // true when its "&Print" ended it (its "Print preview" asked for the
    // preview, Cancel stops).
    bool PreparePrinting();
    // The print dialog (or the default printer), then the pages of the
    // print range held by the application.
    void Print(bool askPrinter);
    // The range the print options dialog opens with, 1-based: the selected
    // lines when the selection spans lines, else the range held by the
    // application; false (and -1, -1) for the whole text.
    bool PrintRange(int& from, int& to);
    // The document's title without its modified mark.
    std::string PrintTitle();
    void TellPrinterNotReady();

    // Messages.
    int OnCreate(LPCREATESTRUCTA cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(HWND oldFocus);
    BOOL OnEraseBkgnd(HDC dc);
    LRESULT OnGotoLine(WPARAM line, LPARAM);
    LRESULT OnCaretMoved(WPARAM, LPARAM);
    void DocumentChanged(CTextDocument& document, const TextDocumentEvent& event) override;
    LRESULT OnDeleteTrailing(WPARAM, LPARAM);
    LRESULT OnDeleteLeading(WPARAM, LPARAM);
    LRESULT OnReformatC(WPARAM, LPARAM);
    LRESULT OnDeleteEmptyLines(WPARAM, LPARAM);
    void OnDeleteLine();
    void OnIndentBlock();
    void OnUnindentBlock();
    void OnIndentRange();
    void OnUnindentRange();
    void OnEditUndo();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditSelectAll();
    void OnTabSettings();
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    void OnPaint();
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    LRESULT OnSetCursorMsg(WPARAM window, LPARAM hitTest);
    void OnVScroll(UINT code, UINT pos, HWND bar);
    void OnHScroll(UINT code, UINT pos, HWND bar);

private:
    // The window that owns the view's dialogs and boxes: the main frame,
    // else the view.
    HWND Owner() const;
    void LayoutEditor();
    // Colours the whole text, or clears its colours with colouring off.
    void Recolour();
    FileLineRange OperationLines();
    void AfterOperation(bool redraw);
    void ShiftSelectedLines(int count);
    // Margin: on when "ShowLineNo" is set; its width by the line count.
    bool ShowLineNumbers() const;
    int ComputeMarginWidth() const;
    void CreateMarginBox();
    // The margin line under a client point, and a whole-line selection
    // from one line to another (in either order).
    FileLine MarginLineAt(int y);
    void SelectLines(FileLine from, FileLine to);
    bool LineHasBookmark(FileLine line) const;

    DocumentServices services_;
    // What the view's editor control asks of the program around it.
    COvantaEditorShell m_shell{*this, services_};
    int m_bDigitWidthSet = 0;
    int m_nDigitWidth = 0;
    COvantaEditCtrl m_wndEdit;
    // Lines of the file, as the margin shows them.
    FileLine m_nDragLine{-1};
    FileLine m_nAnchorLine{-1};
    int m_nMarginWidth = 20;
    // Small disabled window in the bottom-left corner beside the control's
    // horizontal scroll bar; its clicks reach the view.
    HWND m_wndMarginBox = nullptr;
    int m_nMarginTopLine = 0;
    CViewTextCommands m_textCommands{*this};

    DECLARE_MESSAGE_MAP()
};
