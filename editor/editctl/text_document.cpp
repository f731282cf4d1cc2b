#include "editor/editctl/text_document.h"

#include <algorithm>

CTextDocument::CTextDocument(int undoPool, std::function<bool()> savesLineWrap)
    : undo_(undoPool), savesLineWrap_(std::move(savesLineWrap))
{
    state_.undo = &undo_;
    savedMark_ = undo_.TopMark();
}

void CTextDocument::AddWatcher(IDocumentWatcher* watcher)
{
    if (watcher && std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end())
        watchers_.push_back(watcher);
}

void CTextDocument::RemoveWatcher(IDocumentWatcher* watcher)
{
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), watcher), watchers_.end());
}

void CTextDocument::Tell(const TextDocumentEvent& event)
{
    // The document's own parts first: a watcher that asks them about the
    // change finds them current.
    for (const std::unique_ptr<IDocumentWatcher>& p : parts_)
        p->DocumentChanged(*this, event);
    // A watcher may leave while it is told (a window closed by what it
    // heard): the others are told from a copy of the list.
    const std::vector<IDocumentWatcher*> watchers = watchers_;
    for (IDocumentWatcher* w : watchers)
        if (std::find(watchers_.begin(), watchers_.end(), w) != watchers_.end())
            w->DocumentChanged(*this, event);
}

bool CTextDocument::AtSavedPoint() const
{
    return state_.undo && savedMark_ == static_cast<int64_t>(state_.undo->TopMark());
}

bool CTextDocument::SaveWritesSoftBreaks() const
{
    const CTextState& s = state_;
    if (!s.wrapWidth || s.wrapForLength || !SavesLineWrap() || !s.HasBuffers())
        return false;
    return s.store.CountBreaks(0, s.length, true) > s.store.CountBreaks(0, s.length, false);
}

void CTextDocument::Reevaluate()
{
    const bool modified = textChanged_ || LfOnly() != savedLfOnly_ || SaveWritesSoftBreaks();
    if (modified == modified_)
        return;
    modified_ = modified;
    TextDocumentEvent e;
    e.kind = TextDocumentEvent::kModifiedChanged;
    e.modified = modified;
    Tell(e);
}

void CTextDocument::SetLfOnly(bool lfOnly)
{
    if (lfOnly != LfOnly())
        changedSinceOpened_ = true;
    state_.unixFormat = lfOnly ? 1 : 0;
    Reevaluate();
}

void CTextDocument::TextChanged(PlainPos at, int removed, int inserted, int linesAdded, const void* by)
{
    textChanged_ = true;
    changedSinceOpened_ = true;
    TextDocumentEvent e;
    e.by = by;
    e.kind = TextDocumentEvent::kTextChanged;
    e.at = at;
    e.removed = removed;
    e.inserted = inserted;
    e.linesAdded = linesAdded;
    Tell(e);
    // Within an undo the saved point may come back: it is asked at its end.
    if (!undoing_)
        Reevaluate();
}

void CTextDocument::TextReplaced(const void* by, bool changed)
{
    if (changed) {
        textChanged_ = true;
        changedSinceOpened_ = true;
    }
    TextDocumentEvent e;
    e.by = by;
    e.kind = TextDocumentEvent::kTextReplaced;
    Tell(e);
    Reevaluate();
}

void CTextDocument::MarkSaved(bool loaded)
{
    savedMark_ = state_.undo ? static_cast<int64_t>(state_.undo->TopMark()) : -1;
    savedLfOnly_ = LfOnly();
    textChanged_ = false;
    if (loaded)
        changedSinceOpened_ = false;
    Reevaluate();
}

void CTextDocument::FileLost()
{
    textChanged_ = true;
    Reevaluate();
}

void CTextDocument::HistoryEmptied()
{
    if (!textChanged_ && state_.undo)
        savedMark_ = static_cast<int64_t>(state_.undo->TopMark());
    else
        savedMark_ = -1;
}

void CTextDocument::UndoEnded()
{
    if (undoing_ > 0 && --undoing_ > 0)
        return;
    if (AtSavedPoint())
        textChanged_ = false;
    Reevaluate();
}
