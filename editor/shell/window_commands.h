// CWindowCommands: the Window menu's commands on the document windows of
// the main frame: restore all, close all (each changed document asked for
// first), minimize all, tile, cascade and a new window of the active
// document.
#pragma once

#include "editor/shell/frame_bases.h"

#include "winui/cmdtarget.h"

class IDocumentRegistry;

class CWindowCommands : public winui::CCmdTarget {
public:
    CWindowCommands(CMainFrameBase& frame, IDocumentRegistry& registry) : frame_(frame), registry_(registry) {}

private:
    // Every document window shown so (SW_RESTORE, SW_MINIMIZE).
    void ShowAll(int show);
    void OnRestoreAll() { ShowAll(SW_RESTORE); }
    void OnCloseAll();
    void OnTileHorz() { frame_.MDITile(MDITILE_HORIZONTAL); }
    void OnCascadeWindows() { frame_.MDICascade(); }
    void OnNewWindow() { frame_.OnWindowNew(); }
    void OnMinimizeAll() { ShowAll(SW_MINIMIZE); }

    CMainFrameBase& frame_;
    IDocumentRegistry& registry_;

    DECLARE_MESSAGE_MAP()
};
