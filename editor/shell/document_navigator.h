// Showing a place of a document: the one way the tools' output, the search
// results, the source browser, bookmarks, the position history and "Go to
// Definition Of" bring a document forward and put its caret somewhere.
#pragma once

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
    // 1-based line; 0 leaves the caret where it is. A line past the end is
    // the last line.
    int line = 0;
    // 0-based column within the line (kept within it), and the length of
    // the selection from there: -1 to the line end.
    int column = 0;
    int length = 0;
    // The line shown at the top; -1 scrolls only as far as the caret needs.
    int topLine = -1;
    // A text searched from the column on the line (the search results'
    // hit): found further on, it moves the column.
    std::string searchText;
    int searchFlags = 0;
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
