// What Ovanta's documents and views are given when they are made: the open
// documents, the place where settings are read and written, what printing
// keeps between its dialogs, the line-number margin's cursor and the main
// frame's links. The application fills it once the frame's object exists,
// before the frame's window and any document, and hands it to its document
// template, which gives a copy to every document and view it makes.
#pragma once

#include "editor/shell/frame_links.h"

#include <windows.h>

class CMacroRecorder;
class IDocumentRegistry;
class ISettingsPlace;
struct ColorTable;
struct PrintState;
struct SettingsValues;
struct SyntaxTemplateSet;

struct DocumentServices {
    IDocumentRegistry& registry;
    ISettingsPlace& settings;
    // The options in force.
    SettingsValues& options;
    // The colour table, the syntax templates and the macro recorder the
    // frame was given.
    ColorTable& colors;
    SyntaxTemplateSet& templates;
    CMacroRecorder& macros;
    PrintState& printing;
    HCURSOR marginCursor = nullptr;
    FrameLinks frame;
};
