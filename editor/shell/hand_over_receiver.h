// CHandOverReceiver: the files that reach the main frame from outside: a
// later start's hand-over (a file with its line, or a workspace), taken
// from the instance block at once and opened after the message returned
// (or, while a modal dialog is open, after it closed), and the files
// dropped on the frame.
#pragma once

#include "editor/shell/frame_bases.h"

#include "winui/cmdtarget.h"

#include <deque>
#include <string>

class IDocumentRegistry;

// The window to bring to the front for the frame: the dialog or box that
// disabled it while one is open (the frame in front of it would look
// frozen), else the frame.
HWND FrontWindowOf(HWND frame);

// What opening a handed-over workspace needs: the workspace controller's
// closing of the open workspace and opening of another.
class IHandOverHost {
public:
    // Closes the open workspace with its questions; false when the user
    // cancelled.
    virtual bool CloseWorkspace() = 0;
    virtual void OpenWorkspace(const char* path) = 0;
    // Whether the workspace file is there and can be read; the user is
    // told when it is not.
    virtual bool WorkspaceOpens(const char* path) = 0;

protected:
    ~IHandOverHost() = default;
};

class CHandOverReceiver : public winui::CCmdTarget {
public:
    CHandOverReceiver(CMainFrameBase& frame, IHandOverHost& host, IDocumentRegistry& registry)
        : frame_(frame), host_(host), registry_(registry)
    {
    }

private:
    LRESULT OnHandOver(WPARAM, LPARAM);
    LRESULT OnOpenHandedOver(WPARAM, LPARAM);
    LRESULT OnDropFiles(WPARAM drop, LPARAM);
    LRESULT OnEnable(WPARAM enabled, LPARAM);

    CMainFrameBase& frame_;
    IHandOverHost& host_;
    IDocumentRegistry& registry_;
    std::deque<std::string> handedOver_;
    // Files came while a modal dialog disabled the frame.
    bool waitingForDialog_ = false;

    DECLARE_MESSAGE_MAP()
};
