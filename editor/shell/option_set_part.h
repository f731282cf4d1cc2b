// The option set as the settings and workspaces keep it: every key of the
// option table with the editor font, and in the settings the printer font.
// Loading reads them from the settings place's target and applies them to
// the folders, the editor controls, the bars and the open documents;
// saving puts the fonts and the bars' placement codes into the set first,
// then writes it.
#pragma once

#include "editor/shell/state_part.h"

#include <windows.h>

class IDocumentRegistry;
class IPrintSettings;
class ISettingsPlace;
struct ColorTable;
struct SettingsValues;

// What the option set needs of the frame it serves: the editor font and
// the auto-save timer.
class IOptionSetHost {
public:
    // The editor font; swapping hands the old one back for the caller to
    // delete once the views have taken the new one.
    virtual HFONT EditFont() const = 0;
    virtual HFONT SwapEditFont(HFONT font) = 0;
    // Settings without "AutoSaveTime" end the running auto-save timer.
    virtual void StopAutoSave() = 0;

protected:
    ~IOptionSetHost() = default;
};

// The bars that the placement codes describe.
class IBarCodes {
public:
    // The placement codes of the frame's bars ("FileBar", "ToolBar",
    // "ExecBar", "BookmarkBar") put into the options, while the frame is
    // not minimised; and the bars placed by the options' codes.
    virtual void CollectBarCodes(SettingsValues& options) = 0;
    virtual void PlaceBars(const SettingsValues& options) = 0;

protected:
    ~IBarCodes() = default;
};

class COptionSetPart : public IStatePart {
public:
    COptionSetPart(ISettingsPlace& settings, SettingsValues& options, ColorTable& colors, IOptionSetHost& host,
                   IBarCodes& bars, IDocumentRegistry& documents, IPrintSettings& printing)
        : settings_(settings), options_(options), colors_(colors), host_(host), bars_(bars), documents_(documents),
          printing_(printing)
    {
    }
    // A workspace keeps the editor font unless it names a face of its own,
    // and has no printer font.
    void LoadState(StateStore store) override;
    void SaveState(StateStore store) override;

private:
    // "DefaultDir" and "LastDir" entered, each replaced when it cannot be.
    void EnterDirectories(bool workspace);

    ISettingsPlace& settings_;
    SettingsValues& options_;
    // Its background entry follows the options.
    ColorTable& colors_;
    IOptionSetHost& host_;
    IBarCodes& bars_;
    IDocumentRegistry& documents_;
    IPrintSettings& printing_;
};
