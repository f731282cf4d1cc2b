// CTextDocument: one open text and the one that tells about it.
//
// The document owns the text's record (CTextState: the bytes with their
// layout, the marks, the layout owed), its undo history and its saved
// point. Every window that shows the text edits it through a core attached
// to the document, and every change, whichever window made it, is told to
// every watcher once and in the order it happened: each window, the
// document of the shell (title, tab, status bar), and whatever else keeps
// facts that follow the text. A watcher keeps only what is its own (a
// caret, a scroll position) and asks the document for the rest.
//
// "Modified" is derived, never set by hand: the text is not the one last
// loaded or saved (an undo back to it is at the saved point again), or a
// save would write it otherwise (the line-end choice changed since, or
// soft breaks stand where a save writes line ends).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/editctl/text_editing.h"
#include "editor/editctl/text_lines.h"
#include "editor/editctl/text_state.h"
#include "editor/editctl/undo_record.h"

class CTextDocument;

// One splice of the text's bytes, planned for its layout: [start, regionEnd) of the old bytes become text/attr, of which
// the first insLen bytes replace [start, end) and the rest is the old text
// behind it laid out again.
struct TextSplice {
    int start = 0;
    int end = 0;        // end of the replaced range
    int regionEnd = 0;  // end of the old bytes the new region replaces
    int insLen = 0;     // bytes of the inserted part at the head of the region
    std::vector<uint8_t> text;
    std::vector<uint8_t> attr;
    int newLength = 0;
    int removedBreaks = 0;
    int addedBreaks = 0;
    // The region holds the same characters laid out again.
    bool layoutOnly = false;
};

// What happened to a document.
struct TextDocumentEvent {
    enum Kind {
        // The plain range [at, at + removed) became inserted characters;
        // the file gained linesAdded lines (negative: lost them).
        kTextChanged,
        // The text was replaced whole (loaded, reloaded, set anew).
        kTextReplaced,
        // "Modified" changed: see modified.
        kModifiedChanged,
        // The bytes are about to change from plain position at on (told
        // before every splice and every new layout of the whole text): a
        // window notes the characters it shows there.
        kRowsMoving,
        // The rows from plain position at on were laid out anew, the
        // characters the same (soft breaks or tab fill moved, offsets
        // behind them too): a window shows from the row that now holds
        // the character it showed first.
        kRowsMoved,
    };
    Kind kind = kTextChanged;
    PlainPos at;
    int removed = 0;
    int inserted = 0;
    int linesAdded = 0;
    bool modified = false;
    // kTextReplaced by the file's text (loaded or reloaded): every window
    // starts at the text's top with the caret there.
    bool loaded = false;
    // The editing core that made the change (null: none of the windows'),
    // so that a window tells apart its own edits, which it shows as it
    // makes them, from those of another window of the document.
    const void* by = nullptr;
};

class IDocumentWatcher {
public:
    virtual ~IDocumentWatcher() = default;
    virtual void DocumentChanged(CTextDocument& document, const TextDocumentEvent& event) = 0;
};

class CTextDocument {
public:
    // A document of the editor keeps its history in a pool of undoPool
    // records; savesLineWrap tells whether a save writes soft breaks as
    // line ends (the user's setting, read when asked).
    explicit CTextDocument(int undoPool = kUndoPoolSize, std::function<bool()> savesLineWrap = nullptr);
    ~CTextDocument();
    CTextDocument(const CTextDocument&) = delete;
    CTextDocument& operator=(const CTextDocument&) = delete;

    CTextState& State() { return state_; }
    const CTextState& State() const { return state_; }
    CUndoList& Undo() { return undo_; }

    void AddWatcher(IDocumentWatcher* watcher);
    void RemoveWatcher(IDocumentWatcher* watcher);
    bool Watches(const IDocumentWatcher* watcher) const;

    // A fact that follows the text and belongs to the document, not to a
    // window (the lexical classes of the text): made when first asked for
    // (T is built from the document), told of every change before any
    // watcher is, so that a window that hears of a change and asks finds it
    // current; it goes with the document.
    template <class T>
    T& Part()
    {
        for (const std::unique_ptr<IDocumentWatcher>& p : parts_)
            if (T* t = dynamic_cast<T*>(p.get()))
                return *t;
        std::unique_ptr<T> made(new T(*this));
        T& t = *made;
        parts_.push_back(std::move(made));
        return t;
    }

    // --- facts --------------------------------------------------------------
    bool IsModified() const { return modified_; }
    // The text or its form was changed since the file was opened (a save
    // does not make it unchanged): the original's copy kept beside the
    // file then stays.
    bool ChangedSinceOpened() const { return changedSinceOpened_; }
    // A save writes LF line ends only.
    bool LfOnly() const { return state_.unixFormat != 0; }
    // The line-end choice of the next save: the one command that changes
    // it, from the menu or the status bar. The document is modified while
    // the choice differs from the one last saved or loaded.
    void SetLfOnly(bool lfOnly);
    bool SavesLineWrap() const { return savesLineWrap_ && savesLineWrap_(); }
    // A save now writes soft breaks as line ends (counted, no walk over
    // the text).
    bool SaveWritesSoftBreaks() const;

    // --- operations that need no window -----------------------------------------
    // The document does these itself, with or without a window showing it;
    // each window hears of them as a watcher. Reports and questions go to
    // host (null: nothing is shown, a question is answered No).
    // Reads the file (null: the document's path) as the text, with its
    // line-end form; the text read is the saved point. 1, or 0 with the
    // text unchanged (unreadable, refused for its bytes, out of memory).
    int LoadFile(const char* path, CColorEditHost* host = nullptr);
    // Reads the file again: the history of the text that was goes.
    int ReloadFromDisk(CColorEditHost* host = nullptr);
    // Writes the text (through a temporary and a rename: on failure the
    // file and the text stay as they were). 1, or 0.
    int SaveFile(const char* path, bool tabsToBlanks, bool softBreaksToCR, bool lfOnly,
                 CColorEditHost* host = nullptr);
    // The bytes such a save writes (no walk over the text).
    int64_t DiskSize(bool softBreaksToCR, bool lfOnly);
    // Takes back the newest step whole: 1, or 0 when there is none (the
    // text stays). Every window hears it as a watcher.
    int UndoStep();
    bool CanUndo();
    // Empty buffers for a new text (nothing when it has some).
    bool MakeBuffers();
    // The text's own characters (no tab fill, no soft breaks), valid until
    // the next edit.
    CPlainText Plain() const { return CPlainText(state_.store); }
    // The plain range [at, at + length) becomes text (tabs laid out for
    // where they stand), recorded for undo; the selection stays on its
    // characters. False when refused (read-only) or out of memory.
    bool ReplacePlain(PlainPos at, int length, const std::string& text);
    // The edits made between the two are one undo step.
    void BeginUndoStep() { editing_.BeginUndoStep(); }
    void EndUndoStep() { editing_.EndUndoStep(); }
    // The form of the text, the same in every window: tab width, typed
    // tabs as blanks, the wrap column (0: none) and its word rule.
    void SetTabWidth(int width);
    void SetExpandTabs(bool on) { state_.expandTabs = on ? 1 : 0; }
    void SetWordWrap(int column, bool onWords);

    // The one way the text's bytes change: the splice is made in the
    // record (the marks and the layout owed follow it, the counts and the
    // version change) and told to every watcher as the plain change it
    // is, or as rows moved when it only lays the same characters out anew
    // (rows moving told before either). False when memory ran out for it.
    bool Commit(const TextSplice& splice, const void* by = nullptr);
    // The same for a record no document owns: nothing is told; change
    // gets what would have been (kTextChanged, or nothing for a new
    // layout).
    static bool CommitTo(CTextState& state, const TextSplice& splice, TextDocumentEvent* change = nullptr);

    // --- what the operations tell ----------------------------------------------
    // Called by the editing core for every change of the plain text.
    void TextChanged(PlainPos at, int removed, int inserted, int linesAdded, const void* by = nullptr);
    // The bytes change from plain position from on (RowsMoving, before),
    // and when they only moved rows, they did (RowsMoved, after); a splice
    // made by Commit tells both itself.
    void RowsMoving(PlainPos from, const void* by = nullptr);
    void RowsMoved(PlainPos from, const void* by = nullptr);
    // The text was replaced whole: loaded, or changed all over (changed),
    // or set anew with no file behind it, which is no change of a file's
    // text (changed false).
    void TextReplaced(const void* by = nullptr, bool changed = true);
    // The text is the file's as just read: the saved point, and every
    // watcher hears kTextReplaced with loaded set.
    void TextLoaded(const void* by = nullptr);
    // The text is the one on disk now (loaded or saved): the saved point.
    // A load starts the document's life anew; a save keeps what changed.
    void MarkSaved(bool loaded);
    // An undo began or ended: its edits change the text, and at its end the
    // text may be the saved one again.
    void UndoStarted() { ++undoing_; }
    void UndoEnded();
    // The layout or a setting that a save reads changed: "modified" is
    // derived again.
    void FormChanged() { Reevaluate(); }
    // The file was moved or deleted and the user did not save the text
    // again: it is on no disk.
    void FileLost();
    // The undo history was emptied: a text that was the saved one stays
    // at the saved point.
    void HistoryEmptied();

private:
    bool AtSavedPoint() const;
    void Reevaluate();
    void Tell(const TextDocumentEvent& event);
    // A layout event: rows from the plain position on are about to move, or moved.
    void TellRows(TextDocumentEvent::Kind kind, PlainPos from, const void* by);

    CTextState state_;
    CUndoList undo_;
    std::function<bool()> savesLineWrap_;
    std::vector<IDocumentWatcher*> watchers_;
    std::vector<std::unique_ptr<IDocumentWatcher>> parts_;
    // The undo history's mark and the line-end choice when the text was
    // last loaded or saved.
    int64_t savedMark_ = -1;
    bool savedLfOnly_ = false;
    // The text differs from the one last loaded or saved: set by every
    // change, cleared at the saved point (a save, a load, an undo back to
    // it).
    bool textChanged_ = false;
    bool modified_ = false;
    bool changedSinceOpened_ = false;
    int undoing_ = 0;
    // The edit logic of the operations above, on this document's text:
    // it shows nothing; only reports and questions reach the host of the
    // operation (a window shows what the operation did as a watcher).
    struct CReports : CNeutralColorEditHost {
        CColorEditHost* asking = nullptr;
        void ReportOutOfMemory() override;
        int AskYesNo(const char* text, const char* caption) override;
        void LoadProgress(int64_t bytesRead, int64_t total, int lines) override;
        void ReportFileRefused(const char* text, const char* path) override;
        int SaveLineWrapSetting() override;
    };
    CReports reports_;
    CTextEditing editing_;
    CTextEditing& Editing(CColorEditHost* host)
    {
        reports_.asking = host;
        return editing_;
    }
};
