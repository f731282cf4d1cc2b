// The open documents as the parts of the shell reach them: the list in the
// order they were opened, opening and making documents, closing them all,
// and telling every view of a change. The application owns the one
// registry and hands it to what works on documents.
//
// Every document has an id the registry gave it when it was made, and a
// file is one document: the registry finds the document of an id or of a
// file, however the file is spelled, and opening a file that is open
// brings its document forward instead of making a second one.
#pragma once

#include "editor/editctl/document_id.h"
#include "editor/shell/view_hints.h"

#include <string>
#include <vector>

class COvantaDoc;
namespace winui {
class CDocument;
}

class IDocumentRegistry {
public:
    // The open documents, in the order they were opened.
    virtual std::vector<COvantaDoc*> Documents() const = 0;
    // Opens the file (or brings its document forward), with the caret where
    // the recent-file list remembers it; null when it could not be opened.
    virtual winui::CDocument* OpenDocumentFile(const char* path) = 0;
    // Opens the file as OpenDocumentFile does, with the caret at the start
    // of the line (1-based), five lines below the top where it can.
    virtual winui::CDocument* OpenDocumentAt(const char* path, int line) = 0;
    // A new, empty document.
    virtual void NewDocument() = 0;
    // Asks about every changed document; false when the user cancelled.
    virtual bool SaveAllModified() = 0;
    // Closes every document without asking.
    virtual void CloseAllDocuments(bool endSession) = 0;
    // Every document's views take the change the hint names.
    virtual void UpdateAllDocuments(ViewHint hint) = 0;
    // The document's title, and the others' where two names are alike.
    virtual void UpdateDocumentTitles(winui::CDocument* doc) = 0;
    // Where the caret stood in a file, for its recent-file entry.
    virtual void UpdateRecentFilePosition(const char* path, int topLine, int selStart) = 0;

    // A new document's id: never one given before in this run.
    DocumentId IssueDocumentId() { return DocumentId(++lastId_); }
    // The open document of the id; null once it has closed.
    COvantaDoc* Find(DocumentId id) const;
    // The open document of the file, whatever spelling names it; null when
    // none is open on it.
    COvantaDoc* FindFile(const std::string& path) const;

protected:
    ~IDocumentRegistry() = default;

private:
    unsigned lastId_ = 0;
};
