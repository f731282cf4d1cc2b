// CToolShell: what the output window and the tool runs need of the editor's
// shell (its application, main frame, documents and views). The shell
// implements it; the tests fake it.
#pragma once

#include <string>
#include <vector>

// A source place an output pane goes to: an open document, or a file that
// is opened when no document shows it.
struct ToolPlace {
    // The document's index in DocumentPaths(); -1: the file at path.
    int document = -1;
    std::string path;
    int line = 1;    // 1-based; past the end: the last line
    int column = 0;  // 0-based, kept within the line
    int length = 0;  // selected from there; -1 to the line end
    // The pane's search text, searched from the column on the line: a
    // later hit moves the column.
    std::string searchText;
    int searchFlags = 0;
};

class CToolShell {
public:
    virtual ~CToolShell() = default;

    // The paths of the open documents in the document template's order
    // (an untitled document has an empty path).
    virtual std::vector<std::string> DocumentPaths() = 0;
    // The document of the active child frame; -1 when no document window
    // is open.
    virtual int ActiveDocument() = 0;
    // Opens or activates the place's document, selects the place, shows
    // the caret's line and column in the status bar and gives the editor
    // the keyboard. False when the document could not be had (a file that
    // cannot be opened is reported by the shell).
    virtual bool ShowPlace(const ToolPlace& place) = 0;

    // The message format name of the current tool ("Compiler").
    virtual std::string CurrentToolFormat() = 0;
    // The text with "$FILE", "$PATH", ... replaced for the active document.
    virtual std::string ExpandToolMacros(const std::string& text) = 0;
    // The path of the profile the settings go to: "ovanta.ini" beside the
    // program, or the open workspace file.
    virtual std::string ProfilePath() = 0;
};
