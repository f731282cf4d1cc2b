// What the application hands the main frame when it makes it, and the
// frame hands on to its controllers: the settings place, the document
// registry, the shortcut table with the accelerators, the recent-file
// list, and the printer's font and state. Each is a small interface the
// application implements; tests hand in their own.
#pragma once

#include "editor/shell/frame_links.h"

#include <windows.h>

#include <cstdint>

class CMacroRecorder;
class IDocumentRegistry;
class ISettingsPlace;
struct ColorTable;
struct FontValues;
struct PrintState;
struct SettingsValues;
struct SyntaxTemplateSet;

namespace winui {
class CMDIFrameWnd;
}

// The shortcut table in the profile, its keys looked up, and the
// accelerators the application translates with.
class IShortcutKeys {
public:
    virtual void LoadShortcuts() = 0;
    // Written into the profile file, whatever the target.
    virtual void SaveShortcuts() = 0;
    virtual uint32_t FindCommandKey(UINT command) const = 0;
    // The table the application translates with; the one held before is
    // destroyed.
    virtual void SetAccelerators(HACCEL table) = 0;

protected:
    ~IShortcutKeys() = default;
};

// The recent-file list written into the settings place's target.
class IRecentFileWriter {
public:
    virtual void WriteRecentFileList() = 0;

protected:
    ~IRecentFileWriter() = default;
};

// The printer font as the settings keep it ([PrintFont]; with an empty
// face a copy of the editor font), and what printing keeps between its
// dialogs.
class IPrintSettings {
public:
    virtual void LoadPrintFont(const FontValues& stored, HFONT editFont) = 0;
    virtual void StorePrintFont(FontValues& stored) const = 0;
    virtual PrintState& Printing() = 0;

protected:
    ~IPrintSettings() = default;
};

struct FrameServices {
    ISettingsPlace& settings;
    // The options in force, which the settings place loads and saves.
    SettingsValues& options;
    // The colours the editors draw with, the syntax templates and the
    // keyboard macro recorder, which the settings place loads and saves
    // beside the options.
    ColorTable& colors;
    SyntaxTemplateSet& templates;
    CMacroRecorder& macros;
    IDocumentRegistry& documents;
    IShortcutKeys& shortcuts;
    IRecentFileWriter& recentFiles;
    IPrintSettings& printing;
    // Whether this instance takes later starts' hand-overs.
    bool multipleInstances;
};

// A new main frame on the application's services, not yet created as a
// window, and its links, which hold from now on.
struct MadeFrame {
    winui::CMDIFrameWnd* window;
    FrameLinks links;
};
MadeFrame MakeMainFrame(const FrameServices& services);
