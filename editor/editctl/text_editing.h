// CTextEditing: how the text of a record changes, without any window.
//
// The plan of a splice and its commit, typing and deleting at the shared
// selection, the records of undo and undo itself, loading and saving, the
// new layout for a tab width or a wrap column, the rows laid out again
// behind an edit and the layout owed. It works on a CTextState that it owns
// itself (a stand-alone text) or that a document owns; with a document,
// every change goes through the document, which tells its watchers.
//
// A document owns one for what it does with no window (load, save, undo,
// a new layout); each window's core (CColorEditCore) is one, and keeps
// beside it what is its own: caret line, first row, scrolling, column
// blocks. What a window does about an edit it makes itself it does in the
// hooks below, which do nothing where no window shows the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/editctl/plain_text.h"
#include "editor/editctl/text_lines.h"
#include "editor/editctl/text_state.h"
#include "editor/editctl/undo_record.h"

class CTextDocument;
struct TextSplice;

// Answers of the two questions of the changed-on-disk check (IDYES, IDNO).
const int kAnswerYes = 6;
const int kAnswerNo = 7;

extern const char* const kOutOfMemoryText;   // "Out of memory !"
extern const char* const kChangedOnDiskText; // reload question
extern const char* const kMovedOrDeletedText; // save-again question
extern const char* const kControlBytesText;  // a file refused for its bytes 0, 1 or 2

// What the window does for the core. Every window that carries a core
// implements all of it; a core without a window uses CNeutralColorEditHost.
class CColorEditHost {
public:
    virtual ~CColorEditHost() = default;

    // Recolour request after deletions and undo (0x4CD to the control itself).
    virtual void Recolour(int value) = 0;
    // Caret, selection or scroll position changed (0x4CA to the parent).
    virtual void SelectionChanged() = 0;
    // The text from the offset on must be repainted (-1: everything).
    virtual void TextChanged(int fromOffset) = 0;
    // The text was emptied: caret and selection stand at 0.
    virtual void TextCleared() = 0;
    // The text was read from its file (through this window, another or
    // none): caret, selection and the top row stand at its start.
    virtual void TextLoaded() = 0;
    // The first visible line changed: scroll bar, caret and painting follow.
    virtual void ViewScrolled() = 0;
    // SetSel's window part: caret placement, highlight, scrolling.
    virtual void SelectionSet(int oldStart, int oldEnd, bool scroll, bool redraw) = 0;
    // A search hit was selected and the control should take the focus.
    virtual void TakeFocus() = 0;
    // Shows kOutOfMemoryText ("Out of memory !", OK button, no icon).
    virtual void ReportOutOfMemory() = 0;
    // Asks a Yes/No question with the exclamation icon; kAnswerYes or kAnswerNo.
    virtual int AskYesNo(const char* text, const char* caption) = 0;
    // LoadFile read bytes of total and made lines so far: told after every
    // megabyte of a file, for a progress display.
    virtual void LoadProgress(int64_t bytesRead, int64_t total, int lines) = 0;
    // LoadFile refused the file at path (kControlBytesText): it holds bytes
    // the text model keeps for itself, which would not be saved again.
    virtual void ReportFileRefused(const char* text, const char* path) = 0;
    // The application's SaveLineWrap setting (soft breaks saved as line breaks).
    virtual int SaveLineWrapSetting() = 0;
};

// The host of a core that has no window: nothing is shown, every question
// is answered No, soft breaks are saved as they are.
class CNeutralColorEditHost : public CColorEditHost {
public:
    void Recolour(int) override {}
    void SelectionChanged() override {}
    void TextChanged(int) override {}
    void TextCleared() override {}
    void TextLoaded() override {}
    void ViewScrolled() override {}
    void SelectionSet(int, int, bool, bool) override {}
    void TakeFocus() override {}
    void ReportOutOfMemory() override {}
    int AskYesNo(const char*, const char*) override { return kAnswerNo; }
    void LoadProgress(int64_t, int64_t, int) override {}
    // The caller reads a refused load from LoadFile's result.
    void ReportFileRefused(const char*, const char*) override {}
    int SaveLineWrapSetting() override { return 0; }
};

// Flags of InsertText.
enum : int {
    kInsertExpandTabs = 1,
    kInsertRecordUndo = 2,
    kInsertKeepCaret = 4, // passed by callers; no effect on the text
    // With kInsertExpandTabs: tabs get their fill but stay tabs whatever
    // expand tabs says (undo puts back the text that was).
    kInsertTabsStay = 0x100,
};

// Whether InsertText changed the text.
enum InsertStatus : int {
    kInsertDone = 1,
    kInsertRefused = -1,   // read-only, or a column block is active
    kInsertNoMemory = 0,   // the buffers could not grow; nothing changed
};

// Lines longer than this are cut into pieces joined by soft breaks.
const int kLongLineLimit = 0x7FFF;   // 32,767
const int kLongLineWrap = 0x7FFE;    // 32,766
const int kAppendLineLimit = 0x8000; // 32,768

class CTextEditing {
public:
    CTextEditing();
    virtual ~CTextEditing();
    CTextEditing(const CTextEditing&) = delete;
    CTextEditing& operator=(const CTextEditing&) = delete;

    // --- storage -----------------------------------------------------------
    // Works on the document's text from now on (its own operations, which
    // no window shows).
    void EditDocument(CTextDocument& document);
    CTextDocument* Document() const { return m_pDoc; }
    CTextState& State() { return *m_pState; }
    const CTextState& State() const { return *m_pState; }
    // What the logic shows, reports and asks goes to host (null: nothing is
    // shown, a question is answered No).
    void SetHost(CColorEditHost* host);

    uint8_t* GetTextBuffer() const { return m_pState->Text(); }
    uint8_t* GetAttrBuffer() const { return m_pState->Attr(); }
    int GetTextLength() const { return m_pState->length; }
    int GetLineCount() const { return static_cast<int>(m_pState->lineCount); }

    // The text's own characters (no tab fill, no soft breaks) under plain
    // positions: how everything that reads what the text says reads it.
    // Valid until the next edit.
    CPlainText Plain() const;
    // The file line holding a plain position, and the plain position where
    // a file line starts (clamped as FileLineStart).
    FileLine FileLineAt(PlainPos pos) const { return Plain().LineOf(pos); }
    PlainPos PlainLineStart(FileLine line) const { return Plain().LineStart(line); }
    // The characters of the plain range [from, from + bytes.size()) become
    // bytes, one for one and in place (case conversion): the layout and the
    // colours stay; a tab or line end stays what it is. One undo record.
    // False when read-only or the range is not in the text.
    bool OverwritePlain(PlainPos from, const std::string& bytes);

    // Positions in the plain text (the text without tab fill and soft
    // breaks), which a new layout for another tab width or wrap column does
    // not move: undo records and kept positions are held in them.
    int PlainOffset(int offset) const { return m_pState->store.Plain(offset); }
    // The offset of a plain position: before the plain byte there, behind
    // any layout bytes in front of it; the text length beyond the end.
    int OffsetOfPlain(int plain) const { return m_pState->store.FromPlain(plain); }
    // The offset right behind the plain byte before plainEnd (behind a
    // tab's fill, in front of a soft break there): the end of a range.
    int OffsetBehindPlain(int plainEnd) const;
    // The bytes SaveFile would write with tabs kept (no tab fill, no soft
    // breaks unless they are saved as line breaks, each line end as the
    // file has it): the size of the file on disk after saving. Costs no
    // walk over the text.
    int64_t DiskSize(bool softBreaksToCR, bool lfOnly);

    // --- insertion and capacity --------------------------------------------
    // Replaces the selection by the text (flags kInsert...); length becomes
    // the inserted length after tab expansion (with word wrap on: from the
    // caret to InsertedEnd(); a caret is placed with InsertedEnd() itself,
    // see below). Result: inserted minus
    // replaced length; -1 while read-only or a column block is active; 0
    // when memory ran out (nothing changed). The caret is not moved.
    // Because a real net change can be -1 or 0 as well, callers that must
    // know whether the text was changed read the status, which is given
    // apart from the length: kInsertDone, kInsertRefused or kInsertNoMemory.
    int InsertText(const uint8_t* text, int& length, const uint8_t* attr, int flags,
                   InsertStatus* status = nullptr);
    // Where the text of the last successful InsertText went (also of
    // ReplaceSel, InsertColumnText and each piece of a column operation):
    // its first byte and the place right behind its last, as offsets of the
    // text as it is laid out now, until the next edit. An insertion lays
    // the text out again from the display line before it on (a word can
    // move up into it), so an offset taken before it, plus the inserted
    // length, can miss: a caret or selection is placed with these.
    int InsertedStart() const { return OffsetOfPlain(m_nInsertedPlainStart); }
    int InsertedEnd() const { return OffsetOfPlain(m_nInsertedPlainEnd); }
    void ClearText();
    int EnsureCapacity(uint32_t additional);
    int AllocBuffers(uint32_t capacity);
    // Expands the tabs of a plain text in place (room needed: length +
    // tabs x (tab width - 1) + 1); returns the new length.
    int ExpandTabs(uint8_t* text, int length) const;

    int GetLineEnd(int offset) const;
    int GetLineStart(int offset) const;
    int GetCharColor(int offset) const;

    // --- character editing -------------------------------------------------
    // One character at the caret, replacing the selection; 1, or 0 when
    // refused (read-only, column block, out of memory).
    int InsertChar(int c, int attr, bool recordUndo);
    // Deletes the selection, or one character (a tab with its fill) forward
    // or backward; the caret offset after it, or -1 when refused. A non-zero
    // notify value is passed to the host's Recolour.
    int DeleteText(bool forward, bool recordUndo, int notify);

    // --- undo --------------------------------------------------------------
    void RecordUndo(int type, int start, int end, int byte, int attr);
    // A record of text that went (types 4 and 5) keeps the marks that stood
    // in it: as they stand now, or, for a record made after the edit, as
    // they stood before it (marksBefore: id and plain position).
    void RecordUndo(int type, int start, int end, const uint8_t* text, const uint8_t* attr,
                    const std::vector<std::pair<int, int>>* marksBefore = nullptr);
    int Undo();
    // The text as it is now is the one on disk (loaded or saved): an undo
    // that comes back to it clears the modified flag.
    void MarkTextSaved(bool loaded = false);
    bool CanUndo() const;
    void EmptyUndoBuffer();
    // The edits recorded between BeginUndoStep and EndUndoStep make one
    // step: a single Undo takes them all back.
    void BeginUndoStep();
    void EndUndoStep();

    // --- files -------------------------------------------------------------
    // 1 when loaded; 0 when the file cannot be read or holds bytes 0, 1 or
    // 2 (the text's end and the tab fill and soft-break codes, which the
    // text cannot keep; the host is told): the text is then unchanged.
    // With readLineEnds the LF-only flag follows the file's line ends
    // (the loader of edited files); else it stays.
    int LoadFile(const char* name = nullptr, bool readLineEnds = false);
    // 1 when saved; 0 without a name or when writing failed (the file on
    // disk, the text and its flags stay as they were).
    int SaveFile(const char* name, bool tabsToBlanks, bool softBreaksToCR, bool lfOnly);
    // kAnswerYes/kAnswerNo when the file was changed on disk and the user
    // was asked to reload; otherwise 0.
    int CheckFileChanged();
    // Whether the file on disk still has the status last loaded, saved or
    // checked; and taking its status as it is now, after the program itself
    // changed it (its times), so that the next check does not ask about it.
    bool FileStatusCurrent() const;
    void RefreshFileStatus();
    const std::string& GetPathName() const { return m_pState->path; }
    void SetPathName(const std::string& path) { m_pState->path = path; }
    const CFileStatus& GetFileStatus() const { return m_pState->fileStatus; }

    // --- tabs --------------------------------------------------------------
    int SetTabWidth(int width);
    int GetTabWidth() const { return m_pState->tabWidth; }
    int RelayoutTabs(int offset, int width);
    // Every tab and its fill become the blanks up to its tab stop, as one
    // undo step.
    void UntabifyText();

    // --- word wrap ---------------------------------------------------------
    // Wraps the text at the column (0: no wrap) with soft breaks, between
    // words when onWords is set; both are kept in the shared text and hold
    // for every later edit. The number of soft breaks in the text. With the
    // column and mode the text has, nothing is wrapped again (edits wrap
    // what they touch, and what they leave for later waits for
    // SettleLayout).
    int SetWordWrap(int column, bool onWords);
    // An edit in a very long wrapped line lays out again the display lines
    // up to reach bytes behind it (a dozen rows of 80 columns) and leaves the
    // rest of the line to be laid out later (layout_debt.h); at least 1.
    void SetLayoutReach(int bytes) { m_nLayoutReach = bytes < 1 ? 1 : bytes; }
    static constexpr int kDefaultLayoutReach = 1024;
    // Lays out what edits left to be laid out later, in order, as long as
    // the first such place lies in front of the plain position upTo and
    // until about budget bytes were laid out. Views are told what moved;
    // this core's window keeps showing the text it showed. Whether
    // something is still left (upTo: the text's end and more).
    bool SettleLayout(int upTo, int budget);
    bool LayoutOwed() const { return !m_pState->layoutDebt.Empty(); }
    // Everything laid out: the soft breaks are those a wrap of the whole
    // text makes (before a save writes them, or a test compares them).
    void SettleAllLayout() { SettleLayout(INT32_MAX, INT32_MAX); }
    // The slice SettleLayout lays out at once.
    static constexpr int kSettleSlice = 16384;
    bool WrapOnWords() const { return m_pState->wrapOnWords != 0; }
    // Whether the document's text differs from its file (derived by the
    // document; 0 without one).
    int GetModify() const;
    // Bytes of [start, end) were written in place (the same count of
    // characters, no line end among them): the document hears of it.
    void WrittenInPlace(int start, int end);

    // --- line geometry -----------------------------------------------------
    // Bytes from the start of the offset's line (a soft break ends a line
    // only while word wrap is on): the column that tab stops count from.
    int LayoutColumn(int offset) const;
    // Where the row that holds the offset (clamped to the text) starts.
    int RowStartOf(int offset) const;
    // Where the offset stands within its tab stop, counted in its file line
    // (tabs as wide as their stops, soft breaks and tab fill not at all):
    // its file column modulo the tab width. A tab typed there as blanks, or
    // a tab that "Replace all Tabs" or a save turns into blanks, fills the
    // tab width minus this, wherever the display rows break.
    int TabStopColumn(int offset) const;
    // A line break here: CR, or a soft break while word wrap is on.
    bool IsLineBreak(uint8_t b) const { return b == kCarriageReturn || (b == kSoftBreak && m_pState->wrapWidth); }

protected:
    CColorEditHost& Host() { return *m_pHost; }

    // --- what a window does about the edits it makes -------------------------
    // Each does nothing where no window shows the text.
    // The window shows the offset (undo brings its place into view).
    virtual void ScrollToOffset(int) {}
    // The caret moved: the window finds its line anew.
    virtual void CaretMoved() {}
    // The offset of the window's first row (0 without a window).
    virtual int FirstShownOffset() { return 0; }
    // The text was read from its file: the window shows its start.
    virtual void LoadedHere() {}
    // The text was emptied: the window shows its start.
    virtual void ShownFromStart() {}
    // Lines went in front of the offset a deletion ended at: a window that
    // showed rows far below it comes back to it.
    virtual void LinesRemovedAt(int) {}
    // The places a window keeps known across a splice (e: the splice; null:
    // bytes written in place): taken before it, moved after it.
    struct KeptPlaces {
        bool top = false;
        bool hint = false;
    };
    virtual KeptPlaces PlacesBefore(const TextSplice*) { return {}; }
    virtual void PlacesAfter(const TextSplice*, KeptPlaces, int /*oldLength*/, uint32_t /*oldVersion*/) {}
    // What the window showed before owed rows were laid out.
    struct Shown {
        int selStart, selEnd;
        int top;      // the offset of its first row
        int topPlain; // the first character shown
        int caretRow; // the caret's row in the window, -1 outside it
    };
    virtual Shown ShownNow() { return Shown{0, 0, 0, 0, -1}; }
    // Tells the window what laying out owed rows changed (from changedFrom
    // on): it keeps showing the text it showed, and a caret it showed.
    virtual void LaidOut(int, const Shown&) {}

    // --- the edit ------------------------------------------------------------
    // A window plans a splice (its layout); the document makes it.
    using Edit = TextSplice;
    // Builds the new region and grows the buffers; false (nothing changed)
    // when memory ran out.
    bool PlanEdit(Edit& e, int start, int end, const uint8_t* ins, int insLen,
                  const uint8_t* insAttr, int fillAttr, bool relayoutSuffix);
    bool PlanEditRegion(Edit& e, int start, int end, const uint8_t* ins, int insLen,
                        const uint8_t* insAttr, int fillAttr, bool relayoutSuffix);
    // The rest of a plan whose region is made: the new length, the buffers
    // grown for it, the line breaks that go and come.
    bool PlanGrowth(Edit& e);
    // The document (or the bare record) makes the splice and tells it;
    // the window keeps its cached places.
    void CommitEdit(const Edit& e);
    int CountBreaks(int from, int to) const;
    // Lays the whole text out again: tab fill for the tab width and, when
    // removeSoftBreaks is set, soft breaks made anew for wrapWidth (0: none).
    // Returns the number of soft breaks made, -1 when memory ran out.
    int RebuildText(int tabWidth, int wrapWidth, bool onWords, bool removeSoftBreaks);
    void InsertRestoredByte(uint8_t byte, uint8_t attr);
    int TabWidth() const { return m_pState->tabWidth > 0 ? m_pState->tabWidth : 1; }
    // Lays out again what an edit of [from, to) (offsets after the edit)
    // can have moved: tab fill and, with word wrap on, the soft breaks from
    // the display line before the edit on, until they fall where they fell
    // before. Caret and selection keep their places in the plain text.
    void RelayoutAfterEdit(int from, int to);
    // The work of RelayoutAfterEdit: once it is reach bytes behind to (-1:
    // no limit) it may stop at a display line's start and leave the rest
    // of the line as it was (layout_debt.h). The plain position where it
    // stopped so, -1 when it did not.
    int LayOutFrom(int from, int to, int reach);
    bool PlainWrapInPlace(int lineStart, int to);
    // At the bare column, the rest of a line without tabs from the display
    // line a0 of an edit ending at to; false when the line has tabs or the
    // edit a CR (the general way then).
    // With atRow, a0 (a character's offset) begins a row whatever stood in
    // front of it (a soft break goes there), and the row before it is left
    // alone; *stopAt gets the plain position where the work ended (the
    // frontier, the row where it met the old breaks, or behind the line).
    bool BareWrapWithoutTabs(int a0, int to, int reach, int* frontier, bool atRow = false, int* stopAt = nullptr);
    // Lays out what is owed in [from, upTo) in order, each piece reaching
    // at most slice bytes and a row past upTo; changedFrom gets the first
    // offset laid out anew.
    void PayOwed(int from, int upTo, int budget, int slice, int& changedFrom);
    // The shown rows of a line [lineStart, lineEnd) without tabs at the
    // bare column, from plain position from to upTo: the rule's rows there
    // start every wrap column from the line's start, whatever is owed in
    // front of them. False when the line is not such a line.
    bool LayOutBareRows(int lineStart, int lineEnd, int from, int upTo, int& changedFrom);
    // Replaces [start, end) by laid-out bytes; kept by RelayoutAfterEdit.
    void SpliceLayout(int start, int end, std::vector<uint8_t> text, std::vector<uint8_t> attr);
    // An undo record in plain positions (types with one byte, or none).
    void RecordPlain(int type, int start, int end, uint8_t byte, uint8_t attr);
    // After a save that wrote the soft breaks as line ends: they become
    // line ends in the text too, so that its file lines are the file's, as
    // one undo step (kUndoLineEndsMade). Nothing moves: a CR takes each
    // soft break's place.
    void SoftBreaksToLineEnds();
    // Whether a save writes the soft breaks as line breaks.
    bool SavesSoftBreaks() { return m_pState->wrapWidth && !m_pState->wrapForLength && Host().SaveLineWrapSetting(); }
    void OverwriteByte(int offset, uint8_t byte);
    // Puts a byte and its attribute in place of another (neither a line
    // break nor a tab), without an undo record.
    void PutByte(int offset, uint8_t byte, uint8_t attr);
    // Records the deletion of [start, end) with copies of its bytes.
    void RecordRemovedRange(int start, int end);
    // A record taken inside an undo step joins the ones before it.
    void JoinUndoStep(CUndoRecord& r);
    // A record of type (4 or 5) holding the plain copy.
    void StorePlainCopy(int type, int plainStart, int plainEnd, const std::vector<uint8_t>& plain,
                        const std::vector<uint8_t>& plainAttr,
                        const std::vector<std::pair<int, int>>* marksBefore = nullptr);
    // The marks of the plain range [from, to) into the record: those that
    // stand there now, or those of marksBefore.
    void KeepMarks(CUndoRecord& r, int from, int to, const std::vector<std::pair<int, int>>* marksBefore) const;
    // The plain range [plainStart, plainEnd) holds what replaced the raw
    // bytes old (with their layout): one record of the replaced text.
    void RecordReplacedPlain(int plainStart, int plainEnd, const std::vector<uint8_t>& old,
                             const std::vector<uint8_t>& oldAttr,
                             const std::vector<std::pair<int, int>>* marksBefore = nullptr);
    // ClearText after the bytes: the counters, flags and view of an empty text.
    void Emptied();
    bool GrowTo(uint32_t capacity);
    void WriteFileStatus(const std::string& path, CFileStatus& status) const;

    // Tells the document (if any) that the plain range [at, at + removed)
    // became inserted characters and the file gained linesAdded lines.
    void TellChange(int at, int removed, int inserted, int linesAdded);
    void TellReplaced(bool changed = true);
    // The text was read from its file: the saved point, and every window
    // of the document (this one without a document) starts at its top.
    void TellLoaded();
    // The form a save writes changed (a new layout): "modified" is asked anew.
    void TellFormChanged();
    // A new layout of the whole text is made (before) and was made (after):
    // the other windows keep showing what they showed.
    void TellRowsMoving();
    void TellRowsMoved();

    CTextState m_ownState;
    CTextState* m_pState;
    CTextDocument* m_pDoc = nullptr;
    CNeutralColorEditHost m_defaultHost;
    CColorEditHost* m_pHost;
    // An undo step of several records is being recorded; its first record
    // is taken.
    int m_nUndoStepDepth = 0;
    bool m_bUndoStepStarted = false;
    // Records taken by the step being recorded; more than the pool holds
    // means its first ones are gone, and the step is dropped whole.
    int m_nUndoStepRecords = 0;
    bool m_nRebuildChanged = false;
    // The plain range of the last insertion (InsertedStart, InsertedEnd).
    int m_nInsertedPlainStart = 0;
    int m_nInsertedPlainEnd = 0;
    int m_nLayoutReach = kDefaultLayoutReach;
    int m_nLastSpliceStart = 0; // where SpliceLayout last laid out bytes anew
};

// The line-end style of a file's contents: true when its first 32,777
// bytes (or all of a shorter file) hold no CR; when they hold no line end
// at all, when the first line end after them is not a CR. LoadFile leaves
// the document's LF-only flag alone; the loader of edited files sets it by
// this. The file's form reads only as far as it needs to (false when the
// file cannot be read or is empty).
bool HasLfOnlyLineEnds(const uint8_t* data, size_t size);
bool FileHasLfOnlyLineEnds(const char* path);

// Free helpers on plain texts.
int StripChar(uint8_t* buffer, uint8_t byte, int length);
int RemoveTabFill(uint8_t* text);
int FindLineEnd(int start, const uint8_t* text);
int FindLineStart(int position, const uint8_t* text);
int LineFromTextOffset(int position, const uint8_t* text, int end);
// Turns every tab and fill byte into a blank; 1 when anything changed.
int TabsToSpaces(uint8_t* buffer, int length);
const uint8_t* ReverseMemChr(const uint8_t* address, int byte, int count);
const uint8_t* ReverseFindText(const uint8_t* start, const char* text, const uint8_t* bound, bool matchCase);

// Test hook: replaces the allocator of the text buffers (null restores
// malloc), so that tests can make growth fail.
typedef void* (*TextAllocFn)(size_t size);
void SetTextAllocator(TextAllocFn fn);
