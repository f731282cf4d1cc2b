/*
 * Holds one text state, its undo history and one editing object bound to it, and passes every
 * change of the text on to the document's own parts and then to its watchers. Edits arrive through
 * Commit or CommitTo, which move marks and layout debt by the plain range replaced, splice the
 * store, recount lines and clamp the selection; Commit then tells the watchers. Whether the
 * document counts as modified is worked out in Reevaluate from textChanged_, the line-end format
 * and any soft breaks a save would write, and it is announced only when it flips. The saved point
 * is the undo TopMark taken at load or save; UndoEnded clears textChanged_ when an undo brings the
 * history back to that mark.
 */
#include "editor/editctl/text_document.h"

#include <algorithm>
#include <new>
#include <string>

// The state is pointed at the document's own undo history before the saved mark is read, so the
// mark belongs to this history. Reports from the editing object go to reports_, which passes each
// one on only while asking is set.
CTextDocument::CTextDocument(int undoPool, std::function<bool()> savesLineWrap)
    : undo_(undoPool), savesLineWrap_(std::move(savesLineWrap))
{
    state_.undo = &undo_;
    savedMark_ = undo_.TopMark();
    editing_.EditDocument(*this);
    editing_.SetHost(&reports_);
}

CTextDocument::~CTextDocument() = default;

void CTextDocument::CReports::ReportOutOfMemory()
{
    if (asking)
        asking->ReportOutOfMemory();
}

// With no one asking, a question is answered kAnswerNo and SaveLineWrapSetting answers 0.
int CTextDocument::CReports::AskYesNo(const char* text, const char* caption)
{
    return asking ? asking->AskYesNo(text, caption) : kAnswerNo;
}

void CTextDocument::CReports::LoadProgress(int64_t bytesRead, int64_t total, int lines)
{
    if (asking)
        asking->LoadProgress(bytesRead, total, lines);
}

void CTextDocument::CReports::ReportFileRefused(const char* text, const char* path)
{
    if (asking)
        asking->ReportFileRefused(text, path);
}

int CTextDocument::CReports::SaveLineWrapSetting()
{
    return asking ? asking->SaveLineWrapSetting() : 0;
}

int CTextDocument::LoadFile(const char* path, CColorEditHost* host)
{
    // An empty path counts as no path. Clearing asking afterwards means the host given for this
    // call is not asked again once it returns.
    const int loaded = Editing(host).LoadFile(path && *path ? path : nullptr, true);
    reports_.asking = nullptr;
    return loaded;
}

int CTextDocument::ReloadFromDisk(CColorEditHost* host)
{
    // A null path reloads the same file.
    if (!LoadFile(nullptr, host))
        return 0;
    // The records of undo describe the text that was; the one just read
    // stays the saved point.
    undo_.EmptyAll();
    HistoryEmptied();
    return 1;
}

int CTextDocument::SaveFile(const char* path, bool tabsToBlanks, bool softBreaksToCR, bool lfOnly,
                            CColorEditHost* host)
{
    const int saved = Editing(host).SaveFile(path, tabsToBlanks, softBreaksToCR, lfOnly);
    reports_.asking = nullptr;
    return saved;
}

int64_t CTextDocument::DiskSize(bool softBreaksToCR, bool lfOnly)
{
    return Editing(nullptr).DiskSize(softBreaksToCR, lfOnly);
}

int CTextDocument::UndoStep()
{
    return Editing(nullptr).Undo();
}

bool CTextDocument::CanUndo()
{
    return undo_.Head().type != kUndoEmpty;
}

// The range is clamped to the text. For example, with a total of 10, at 8 and length 5 give from 8
// and to 10. In moved, a position up to from stays, one inside the range goes to from, and one
// behind it shifts by inserted minus (to - from). With from 2, to 5 and inserted 1, position 7
// becomes 5 and position 3 becomes 2.
bool CTextDocument::ReplacePlain(PlainPos at, int length, const std::string& text)
{
    CTextState& s = state_;
    if (!MakeBuffers())
        return false;
    // The selection as characters, which the edit moves or takes away.
    const int total = Plain().Length();
    const int from = std::max(0, std::min(at.Value(), total));
    const int to = std::max(from, std::min(from + std::max(0, length), total));
    const int inserted = static_cast<int>(text.size());
    auto moved = [&](int plain) {
        if (plain <= from)
            return plain;
        return plain >= to ? plain - (to - from) + inserted : from;
    };
    const int oldStart = s.selStart, oldEnd = s.selEnd;
    const int selStart = moved(editing_.PlainOffset(s.selStart));
    const int selEnd = moved(editing_.PlainOffset(s.selEnd));
    // The selection is set to the range because InsertText and DeleteText act on the selection;
    // when to equals from, the selection is empty.
    s.selStart = editing_.OffsetOfPlain(from);
    s.selEnd = to > from ? std::max(s.selStart, editing_.OffsetBehindPlain(to)) : s.selStart;
    bool done = false;
    // An empty text over an empty range edits nothing and returns false.
    if (!text.empty()) {
        int n = inserted;
        InsertStatus status = kInsertRefused;
        editing_.InsertText(reinterpret_cast<const uint8_t*>(text.data()), n, nullptr,
                            kInsertExpandTabs | kInsertRecordUndo, &status);
        done = status == kInsertDone;
    } else if (s.selEnd > s.selStart) {
        done = editing_.DeleteText(true, true, 0) >= 0;
    }
    // The plain positions worked out before the edit are turned back into offsets under the new
    // layout; a failed edit restores the old offsets unchanged.
    if (done) {
        s.selStart = editing_.OffsetOfPlain(selStart);
        s.selEnd = std::max(s.selStart, editing_.OffsetOfPlain(selEnd));
    } else {
        s.selStart = oldStart;
        s.selEnd = oldEnd;
    }
    return done;
}

bool CTextDocument::MakeBuffers()
{
    return state_.HasBuffers() || Editing(nullptr).AllocBuffers(kCapacityStep) != 0;
}

void CTextDocument::SetTabWidth(int width)
{
    // Comparing versions shows whether the layout was actually rebuilt, so an unchanged width
    // tells no one.
    const uint32_t version = state_.version;
    Editing(nullptr).SetTabWidth(width);
    // A new layout of the same characters: the windows show it anew.
    if (state_.version != version)
        TextReplaced(&editing_, false);
}

void CTextDocument::SetWordWrap(int column, bool onWords)
{
    const uint32_t version = state_.version;
    Editing(nullptr).SetWordWrap(column, onWords);
    if (state_.version != version)
        TextReplaced(&editing_, false);
}

void CTextDocument::AddWatcher(IDocumentWatcher* watcher)
{
    // A null watcher or one already in the list is ignored.
    if (watcher && std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end())
        watchers_.push_back(watcher);
}

void CTextDocument::RemoveWatcher(IDocumentWatcher* watcher)
{
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), watcher), watchers_.end());
}

namespace {

// The plain bytes of laid-out text: without tab fill and soft breaks.
std::string plain_of(const uint8_t* text, size_t n)
{
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        if (text[i] != kFillByte && text[i] != kSoftBreak)
            out += static_cast<char>(text[i]);
    return out;
}

} // namespace

// A layoutOnly splice moves no plain character, so it tells nothing and leaves marks and layout
// debt alone. inserted is clamped to text.size(), so the relaid suffix that follows insLen is not
// counted. For example, "a\rb" over a range holding one CR gives linesAdded = 1 - 1 = 0.
bool CTextDocument::CommitTo(CTextState& s, const TextSplice& e, TextDocumentEvent* change)
{
    // The plain range the splice replaces, the plain characters it puts
    // there, and the file lines that come or go.
    const int inserted = std::max(0, std::min(e.insLen, static_cast<int>(e.text.size())));
    TextDocumentEvent told;
    if (!e.layoutOnly) {
        told.kind = TextDocumentEvent::kTextChanged;
        told.at = PlainPos(s.store.Plain(e.start));
        told.removed = s.store.Plain(e.end) - told.at.Value();
        for (int i = 0; i < inserted; ++i) {
            const uint8_t b = e.text[static_cast<size_t>(i)];
            told.inserted += b != kFillByte && b != kSoftBreak;
            told.linesAdded += b == kCarriageReturn;
        }
        if (e.end > e.start)
            told.linesAdded -= s.store.CountBreaks(e.start, e.end, false);
        // The marks follow the splice, before it is made.
        if (!s.anchors.Empty()) {
            // The old bytes are read from the store here, which only works before Replace
            // overwrites them.
            std::vector<uint8_t> old(static_cast<size_t>(e.end - e.start));
            s.store.CopyOut(e.start, e.end, old.data(), nullptr);
            s.anchors.Replaced(told.at.Value(), plain_of(old.data(), old.size()),
                               plain_of(e.text.data(), static_cast<size_t>(inserted)));
        }
        if (!s.layoutDebt.Empty())
            s.layoutDebt.Edited(told.at.Value(), told.removed, told.inserted);
    }
    // The line count, length and version below are set whether or not Replace threw; ok carries
    // the failure back to the caller.
    bool ok = true;
    try {
        s.store.Replace(e.start, e.regionEnd, e.text.data(), e.attr.data(), static_cast<int>(e.text.size()));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // If the removed breaks would bring the count below one while text remains or comes, one line
    // is kept before the new breaks are added. For example, lineCount 3, removedBreaks 3,
    // addedBreaks 0 and newLength 5 give 1. Text left empty with lineCount 0 stays at 0.
    int64_t lines = static_cast<int64_t>(s.lineCount) - e.removedBreaks;
    if (lines < 1 && (e.newLength > 0 || !e.text.empty() || s.lineCount > 0))
        lines = 1;
    lines += e.addedBreaks;
    if (lines < 0)
        lines = 0;
    s.lineCount = static_cast<uint32_t>(lines);
    s.length = e.newLength;
    ++s.version;
    if (s.selEnd > s.length)
        s.selEnd = s.length;
    if (s.selStart > s.length)
        s.selStart = s.length;
    if (change)
        *change = told;
    return ok;
}

// from is read before the splice, while splice.start still maps to the plain position the watchers
// know.
bool CTextDocument::Commit(const TextSplice& splice, const void* by)
{
    // The other windows note what they show before the offsets move, and
    // keep showing it after, whether the text or only its rows changed.
    const PlainPos from(state_.store.Plain(splice.start));
    RowsMoving(from, by);
    TextDocumentEvent told;
    const bool ok = CommitTo(state_, splice, &told);
    if (!splice.layoutOnly)
        TextChanged(told.at, told.removed, told.inserted, told.linesAdded, by);
    else
        RowsMoved(from, by);
    return ok;
}

bool CTextDocument::Watches(const IDocumentWatcher* watcher) const
{
    return std::find(watchers_.begin(), watchers_.end(), watcher) != watchers_.end();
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
    // A watcher that an earlier one's handler removed is not in watchers_ any more and is skipped.
    for (IDocumentWatcher* w : watchers)
        if (std::find(watchers_.begin(), watchers_.end(), w) != watchers_.end())
            w->DocumentChanged(*this, event);
}

bool CTextDocument::AtSavedPoint() const
{
    // A document with no undo history is never at its saved point.
    return state_.undo && savedMark_ == static_cast<int64_t>(state_.undo->TopMark());
}

bool CTextDocument::SaveWritesSoftBreaks() const
{
    const CTextState& s = state_;
    // Soft breaks count only when wrapping is on, was not forced by a long line, the wrap setting
    // is saved, and the text holds breaks beyond its CRs; a save would write those breaks as line
    // ends, so the text counts as modified.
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
    // changedSinceOpened_ is set only when the format actually differs.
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

void CTextDocument::TellRows(TextDocumentEvent::Kind kind, PlainPos from, const void* by)
{
    TextDocumentEvent e;
    e.by = by;
    e.kind = kind;
    e.at = from;
    Tell(e);
}

void CTextDocument::RowsMoving(PlainPos from, const void* by)
{
    TellRows(TextDocumentEvent::kRowsMoving, from, by);
}

void CTextDocument::RowsMoved(PlainPos from, const void* by)
{
    TellRows(TextDocumentEvent::kRowsMoved, from, by);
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

void CTextDocument::TextLoaded(const void* by)
{
    // Marking the text saved first lets the Reevaluate below see textChanged_ as false.
    MarkSaved(true);
    TextDocumentEvent e;
    e.by = by;
    e.kind = TextDocumentEvent::kTextReplaced;
    e.loaded = true;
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
    // The text no longer matches any file, so it reads as modified until it is saved.
    textChanged_ = true;
    Reevaluate();
}

void CTextDocument::HistoryEmptied()
{
    // With unchanged text, the emptied history's top becomes the saved point; otherwise -1 leaves
    // no history position matching it.
    if (!textChanged_ && state_.undo)
        savedMark_ = static_cast<int64_t>(state_.undo->TopMark());
    else
        savedMark_ = -1;
}

void CTextDocument::UndoEnded()
{
    // Nested undos are counted, and only the outermost end compares against the saved point; a
    // call while undoing_ is already 0 still compares.
    if (undoing_ > 0 && --undoing_ > 0)
        return;
    if (AtSavedPoint())
        textChanged_ = false;
    Reevaluate();
}
