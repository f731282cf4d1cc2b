// CSettingsCommands: the main frame's commands on how the editor and the
// program work and look: the editor font, the colours and the syntax
// colours, syntax colouring and line numbers, the option toggles, backups
// and auto-save, line wrapping, the frame's tool bar and status bar, the
// window list and emptying the clipboard. A changed setting is written at
// once and the documents' views take it.
#pragma once

#include "editor/shell/frame_bases.h"
#include "editor/shell/option_followers.h"
#include "editor/shell/settings_commands_host.h"
#include "editor/shell/settings_store.h"

#include "winui/cmdtarget.h"

class IDocumentRegistry;
class ISettingsPlace;
struct ColorTable;
struct SyntaxTemplateSet;

namespace winui {
class CCmdUI;
class CControlBar;
} // namespace winui

class CSettingsCommands : public winui::CCmdTarget {
public:
    // A changed option is written to the settings place's target; the
    // registry's documents take it.
    CSettingsCommands(CMainFrameBase& frame, ISettingsCommandsHost& host, ITextMacroLoader& textMacros,
                      ICommentSearchOption& search, ISettingsPlace& settings, SettingsValues& options,
                      ColorTable& colors, SyntaxTemplateSet& templates, IDocumentRegistry& documents)
        : frame_(frame), host_(host), textMacros_(textMacros), search_(search), settings_(settings),
          options_(options), colors_(colors), templates_(templates), documents_(documents)
    {
    }

private:
    void OnEmptyClipboard();
    void OnUpdateEmptyClipboard(winui::CCmdUI* ui);
    void OnSyntaxColor();
    void OnUpdateSyntaxColor(winui::CCmdUI* ui);
    void OnLineNumbers();
    void OnUpdateLineNumbers(winui::CCmdUI* ui);
    // The options the toggles flip, by command: where each lives and its key.
    // The option behind a toggle command; null for another command.
    static int SettingsValues::*ToggleOption(UINT id);
    void OnToggleOption(UINT id);
    void OnUpdateToggleOption(winui::CCmdUI* ui);
    void OnFocusSecondClick();
    void OnUpdateFocusSecondClick(winui::CCmdUI* ui);
    // "&Tool Bar" and "Status Bar": show or hide the frame's own bars.
    winui::CControlBar& FrameBar(UINT id);
    void OnBarCheck(UINT id);
    void OnUpdateBarCheck(winui::CCmdUI* ui);
    void OnFont();
    void OnColors();
    void OnSyntaxColors();
    void OnBackupOptions();
    void OnLineWrap();
    void OnMoreWindows();

    CMainFrameBase& frame_;
    ISettingsCommandsHost& host_;
    ITextMacroLoader& textMacros_;
    ICommentSearchOption& search_;
    ISettingsPlace& settings_;
    SettingsValues& options_;
    ColorTable& colors_;
    SyntaxTemplateSet& templates_;
    IDocumentRegistry& documents_;

    DECLARE_MESSAGE_MAP()
};
