// Showing a place of a document: the one way the tools' output, the search
// results, the source browser, bookmarks, the position history and "Go to
// Definition Of" bring a document forward and put its caret somewhere.
#pragma once

#include "editor/editctl/text_lines.h"

#include <optional>
#include <string>

class CColorEdit;
class COvantaDoc;

// A place to show. The document is named by its editor window (a place the
// user was in, of a split or a second window too), by the document, or by
// its file, which is opened when no document shows it.
struct DocumentPlace {
    CColorEdit* editor = nullptr;
    COvantaDoc* document = nullptr;
    std::string path;
    // Where the selection starts, a place in the file (a line past the end
    // is the last line, a column past the line's end its end); none leaves
    // the caret where it is. Every place a user is taken to (tools' output,
    // search results, symbols, bookmarks, the history) is a line of the
    // file, whatever word wrap shows.
    std::optional<FilePlace> at;
    // The length of the selection from there, in characters of the file:
    // -1 to the line end.
    int length = 0;
    // The file line shown at the top; none scrolls only as far as the caret
    // needs.
    std::optional<FileLine> top;
    // Whether the place left goes to the position history, so that
    // "previous document" comes back to it. Without, the move records
    // nothing.
    bool record = false;
};

class IDocumentNavigator {
public:
    // The document of the file, opened or already open; null when it
    // cannot be opened. Nothing is shown.
    virtual COvantaDoc* OpenDocument(const std::string& path) = 0;
    // Opens or activates the document's window (an iconic one comes back),
    // places caret and selection once, shows the caret's place in the
    // status bar and gives the editor the keyboard. False when the place's
    // document cannot be had (a file that cannot be opened is reported by
    // the opening).
    virtual bool ShowPlace(const DocumentPlace& place) = 0;

protected:
    ~IDocumentNavigator() = default;
};
