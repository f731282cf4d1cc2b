// CToolShell: what the output window and the tool runs need of the editor's
// shell (its application, main frame, documents and views), and the
// mouse and clipboard settings of the output panes, which each pane asks of
// its shell when it uses one (IColorEditSettings). The shell implements it;
// the tests fake it.
#pragma once

#include "editor/editctl/text_lines.h"
#include "editor/editctl/window/coloredit_settings.h"

#include <string>
#include <vector>

class CToolShell : public IColorEditSettings {
public:
    virtual ~CToolShell() = default;

    // The paths of the open documents in the document template's order
    // (an untitled document has an empty path).
    virtual std::vector<std::string> DocumentPaths() = 0;
    // The document of the active child frame; -1 when no document window
    // is open.
    virtual int ActiveDocument() = 0;
    // Opens or activates a document, selects length characters from the
    // place (-1: to the line end; a place outside the text goes to its
    // nearest end), shows the caret's line and column in the status bar and
    // gives the editor the keyboard. The document is the index in
    // DocumentPaths(), or -1 for the file at path, opened when no document
    // shows it. False when the document could not be had (a file that
    // cannot be opened is reported by the shell).
    virtual bool ShowPlace(int document, const std::string& path, FilePlace place, int length) = 0;

    // The message format name of the current tool ("Compiler").
    virtual std::string CurrentToolFormat() = 0;
    // The text with "$FILE", "$PATH", ... replaced for the active document.
    virtual std::string ExpandToolMacros(const std::string& text) = 0;
    // The path of the profile the settings go to: "ovanta.ini" beside the
    // program, or the open workspace file.
    virtual std::string ProfilePath() = 0;
};
