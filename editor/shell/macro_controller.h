// CMacroController: the main frame's macros. It owns the keyboard macro
// recorder bar and its commands, replays "*.mcr" files into the active
// editor (a playback that waits for the TCP link is suspended with its
// steps and goes on at the next call), keeps the text macros of
// "macro.txt" with the actualize pass, the "MacroBar" setting, and opens
// the keyboard mapping dialog.
#pragma once

#include "editor/shell/bar_places.h"
#include "editor/shell/frame_bases.h"
#include "editor/shell/keyboard_macro.h"
#include "editor/shell/macro_host.h"
#include "editor/shell/macro_player.h"
#include "editor/shell/option_followers.h"
#include "editor/shell/macro_recorder.h"
#include "editor/shell/state_part.h"
#include "editor/shell/text_macro_host.h"
#include "editor/shell/text_macros.h"

#include "winui/cmdtarget.h"

#include <memory>
#include <string>
#include <vector>

class CNColorEditCtrl;
class IDocumentRegistry;
class IShortcutKeys;
struct SettingsValues;

namespace winui {
class CCmdUI;
}

class CMacroController : public winui::CCmdTarget, public ITextMacroHost, public IStatePart, public IMacroPlayer,
                         public ITextMacroLoader {
public:
    // "Edit macro file" opens "macro.txt" through the registry; the
    // keyboard mapping's table is saved through the shortcut keys.
    // The recorder is the program's, which the editors report to.
    CMacroController(CMainFrameBase& frame, IMacroHost& host, IBarDocking& docking, SettingsValues& options,
                     CMacroRecorder& recorder, IDocumentRegistry& documents, IShortcutKeys& shortcuts)
        : frame_(frame), host_(host), docking_(docking), options_(options), recorder_(recorder),
          documents_(documents), shortcuts_(shortcuts)
    {
    }

    int PlayKeyboardMacro(const char* path) override;

    // The text macros of "macro.txt" beside the program.
    const std::vector<TextMacro>& TextMacros() const override { return textMacros_; }
    void LoadTextMacros() override;
    // Rewrites the values behind the "$" text macros' names in the editor.
    void ActualizeMacros(CNColorEditCtrl& editor) override;
    // Before a document is saved: its "$" text macros are actualized
    // (setting "ActualizeMacros"), or for a changed "macro.txt" the user is
    // asked whether to read it again; true when it is to be read after the
    // save.
    bool MacrosBeforeSave(const std::string& path, CNColorEditCtrl& editor) override;
    bool MacrosBeforeSave(const std::string& path, CTextDocument& text, const TextMacroContext& context) override;

    // "MacroBar" of the settings and workspaces: read (a non-zero value
    // shows the recorder bar) and put into the option set, which is written
    // after the parts (a bar hidden then is not made again);
    // "ExtContextMenu" on reads "macro.txt".
    void LoadState(StateStore) override;
    void SaveState(StateStore) override;
    void EnsureTextMacros() override;
    // 1 while the recorder bar is shown.
    int MacroBarSetting() const { return macroBar_; }

    // Writes each item's current key from the shortcut table behind a tab.
    static void ShowMenuShortcuts(HMENU menu);

private:
    // The "$" macros' keys with their values expanded for context.
    std::vector<ActualizeKey> ActualizeKeys(const TextMacroContext& context) const;
    // Whether a save of path asks to read "macro.txt" again (it is that
    // file, and modified): true when the user says so.
    static bool AskReloadAfterSave(const std::string& path, bool modified, bool* macroFile);
    // Makes the recorder bar (docked at the top, left of the main tool bar).
    bool CreateMacroBar(bool show);
    void OnMacroRecorder();
    void OnUpdateMacroRecorder(winui::CCmdUI* ui);
    void OnMacroStart();
    void OnUpdateMacroStart(winui::CCmdUI* ui);
    void OnMacroPause();
    void OnUpdateMacroPause(winui::CCmdUI* ui);
    void OnMacroFinish();
    void OnUpdateMacroFinish(winui::CCmdUI* ui);
    void OnEditMacroFile();
    void OnKeyboardMapping();

    CMainFrameBase& frame_;
    IMacroHost& host_;
    IBarDocking& docking_;
    SettingsValues& options_;
    CMacroRecorder& recorder_;
    IDocumentRegistry& documents_;
    IShortcutKeys& shortcuts_;
    std::vector<TextMacro> textMacros_;
    std::unique_ptr<CMacroRecorderBar> recorderBar_;
    int macroBar_ = 0;
    // A playback suspended by a receive command: its steps and where it goes on.
    std::vector<MacroStep> steps_;
    size_t resume_ = 0;
    bool suspended_ = false;

    DECLARE_MESSAGE_MAP()
};
