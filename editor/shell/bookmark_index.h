// The bookmarks of the open editors as the views and the editor control
// see them: which lines of the file carry one, setting and removing them,
// and the bar's buttons following the active editor. The bookmarks are the
// documents': the edits themselves move them.
#pragma once

#include "editor/editctl/document_id.h"
#include "editor/editctl/text_lines.h"

#include <string>

class CNColorEditCtrl;

class IBookmarkIndex {
public:
    virtual bool HasBookmark(const CNColorEditCtrl& editor, FileLine line) const = 0;
    // False when the bookmark was not set (the bar is full, or refused).
    virtual bool AddBookmarkAt(CNColorEditCtrl& editor, FileLine line, const std::string& name) = 0;
    virtual void RemoveBookmarkAt(CNColorEditCtrl& editor, FileLine line) = 0;
    // The document's last window closes: its bookmarks go with it.
    virtual void RemoveBookmarksOf(DocumentId doc) = 0;
    virtual void RefreshBookmarkButtons() = 0;

protected:
    ~IBookmarkIndex() = default;
};
