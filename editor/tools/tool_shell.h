// CToolShell: what the output window and the tool runs need of the editor's
// shell (its application, main frame, documents and views), and the
// mouse and clipboard settings of the output panes, which each pane asks of
// its shell when it uses one (IColorEditSettings). The shell implements it;
// the tests fake it.
#pragma once

#include "editor/editctl/document_id.h"
#include "editor/editctl/text_lines.h"
#include "editor/editctl/window/coloredit_settings.h"

#include <string>
#include <vector>

class CToolShell : public IColorEditSettings {
public:
    virtual ~CToolShell() = default;

    // An open document: its id and its path (empty for an untitled one).
    struct Document {
        DocumentId id;
        std::string path;
    };
    // The open documents in the document template's order.
    virtual std::vector<Document> Documents() = 0;
    // The document of the active child frame; no document when no
    // document window is open.
    virtual DocumentId ActiveDocument() = 0;
    // Opens or activates a document, selects length characters from the
    // place (-1: to the line end; a place outside the text goes to its
    // nearest end), shows the caret's line and column in the status bar and
    // gives the editor the keyboard. The document is one of Documents() (a
    // closed one is had no more), or no document for the file at path,
    // opened when no document shows it. False when the document could not
    // be had (a file that cannot be opened is reported by the shell).
    virtual bool ShowPlace(DocumentId document, const std::string& path, FilePlace place, int length) = 0;

    // The message format name of the current tool ("Compiler").
    virtual std::string CurrentToolFormat() = 0;
    // The text with "$FILE", "$PATH", ... replaced for the active document.
    virtual std::string ExpandToolMacros(const std::string& text) = 0;
    // The path of the profile the settings go to: "ovanta.ini" beside the
    // program, or the open workspace file.
    virtual std::string ProfilePath() = 0;
};
