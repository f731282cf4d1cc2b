// COvantaEditorShell: what the editor control of one of Ovanta's views asks
// of the program around it, answered by the main frame's parts, the open
// documents and the settings place. Each view makes its own with what the
// view was given (DocumentServices) and hands it to its control: the
// editor the shell speaks for is its view's.
#pragma once

#include "editor/syntax/window/editor_shell.h"

class COvantaView;
struct DocumentServices;

class COvantaEditorShell : public CEditorShell {
public:
    COvantaEditorShell(COvantaView& view, const DocumentServices& services) : view_(view), services_(services) {}
    COvantaEditorShell(const COvantaEditorShell&) = delete;
    COvantaEditorShell& operator=(const COvantaEditorShell&) = delete;

    COvantaView& View() const { return view_; }

    HWND MainFrame() override;
    void SetStatusText(int pane, const std::string& text) override;
    void SetProgress(int percent) override;
    void ShowCaretPosition(FilePlace caret, int position) override;
    void EditorRefreshed() override;
    std::string DocumentTitle() override;
    void ShowProperties() override;
    void DirectoryChanged(const std::string& dir) override;
    std::string WorkspacePath() override;
    // Keyboard and text macros (the frame's recorder and "macro.txt").
    void RecordMacroEvent(intptr_t value, int extra, uint32_t kind) override;
    int TextMacroCount() override;
    bool GetTextMacro(int index, std::string& name, std::string& text) override;
    void ReloadTextMacros() override;
    // Bookmarks and the position history (the frame's bookmark bar and
    // history).
    bool HasBookmark(FileLine line) override;
    void AddBookmark(FileLine line, const std::string& name) override;
    void RemoveBookmark(FileLine line) override;
    void RefreshBookmarks() override;
    bool TracksPositions() override;
    void SetPendingPosition(int topRow, FileLine caretLine, int offset) override;
    void EditorActivated() override;
    // The source browser's maps.
    int LookupSymbols(const std::string& name, CSymbolHitLists& hits) override;
    bool AutoBrowserEnabled() override;
    LRESULT GoToDefinition(const CSymbolHit& symbol) override;
    // The editor's "Search" command through the frame's find dialog.
    int PrepareSearch(const std::string& word) override;
    void PostSearch() override;
    // The output bar's panes (identifier tips fill "Tags").
    bool OutputBarVisible() override;
    void ShowAndClearPane(int pane) override;
    void AppendPaneLine(int pane, const std::string& line) override;
    // The wrap setting and the column commands' input.
    bool SaveLineWrap() override;
    bool AskLine(const std::string& caption, const std::string& label, std::string& text, int& keys) override;
    // The program's templates, which the view was given.
    const SyntaxTemplateSet& SyntaxTemplates() override;
    // The options the view was given, as they stand when the control asks.
    SyntaxEditSettings EditorSettings() override;

private:
    COvantaView& view_;
    const DocumentServices& services_;
};
