// CColorEditCore: the editing control's core, one for each window, without
// the window itself.
//
// It edits with the logic every text shares (CTextEditing: the plan and
// commit of a splice, undo, files, layout) on a CTextState that it owns
// itself (a stand-alone control) or that a document owns (AttachDocument),
// so that every view of a document edits one shared text, and hears the
// document's changes as one of its watchers. It keeps what is its window's
// own (first visible line, visible line count, caret line, column blocks,
// the rows shown) and tells its window what happened through
// CColorEditHost; the window class implements the host and stands on the
// core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/editctl/color_table.h"
#include "editor/editctl/text_document.h"
#include "editor/editctl/text_editing.h"

// <commdlg.h> maps FindText to FindTextA; the control's member keeps its name
// in every file that includes both.
#ifdef FindText
#undef FindText
#endif

// Flags of FindText.
enum : int {
    kFindRefuseForward = 1,
    kFindForward = 2,
    kFindWholeWord = 4,
    kFindMatchCase = 8,
    kFindNoFocus = 0x20,
};

// Option bits of a keyword value for HighlightKeyword.
const uint32_t SYNTAX_COLOR_MASK = 0x000000FF;
const uint32_t SYNTAX_WHOLE_WORD = 0x01000000;
const uint32_t SYNTAX_TO_LINE_END = 0x02000000;
const uint32_t SYNTAX_IGNORE_CASE = 0x04000000;
const uint32_t SYNTAX_TO_WORD_END = 0x08000000;
const uint32_t SYNTAX_BETWEEN_STRINGS = 0x10000000;

class CColorEditCore : public CTextEditing, public IDocumentWatcher {
public:
    CColorEditCore();
    ~CColorEditCore() override;
    CColorEditCore(const CColorEditCore&) = delete;
    CColorEditCore& operator=(const CColorEditCore&) = delete;

    // --- storage -----------------------------------------------------------
    // Points the control at a document (null: back to its own text): it
    // edits the document's text and hears of every change of it, its own
    // included, as one of the document's watchers.
    void AttachDocument(CTextDocument* document);
    // Points the control at a bare text record with no document (null:
    // back to its own): nothing is told, no modified state is kept.
    void AttachState(CTextState* state);
    void DocumentChanged(CTextDocument& document, const TextDocumentEvent& event) override;
    int GetTopLine() const { return m_nTopLine; }

    using CTextEditing::FileLineAt;

    // --- insertion and appending ------------------------------------------
    void ReplaceSel(const char* text, bool undoable, bool moveCaret);
    // A stream paste at the caret (the clipboard's text, CR line ends):
    // in overwrite mode it replaces as many characters of the text as it
    // brings (line ends too); the pasted text then stays selected
    // (keepSelected) or the caret stands behind it. 1 when the text changed.
    int PasteText(const std::string& text, bool overwrite, bool keepSelected);
    // Appends a line of at most 32,768 bytes (new line: after a CR;
    // continuation: after a soft break); 1 or 0.
    int AppendLine(const char* text, int attr, bool redraw, bool continuation, bool newLine);
    int AppendLineString(const std::string& text, int attr, bool redraw, bool continuation);
    // Replaces the whole text; 0 when memory ran out (text unchanged).
    int SetText(const char* text);

    int GetLine(int line, char* buffer, int size, uint8_t* attrBuffer = nullptr) const;
    int GetLineAtOffset(int offset, char* buffer, int size) const;

    // --- character editing -------------------------------------------------
    // Overwrite typing: the character under the caret becomes c (its
    // colour attribute stays) and the caret steps behind it; a line break,
    // a tab or the text end under the caret, or a typed tab or CR, is
    // inserted instead (InsertChar). 1, or 0 when refused.
    int OverwriteChar(int c);
    // Backspace in overwrite mode: the character under the caret becomes a
    // blank (line breaks and tabs stay) and the caret steps one position
    // left. 1, or 0 when read-only.
    int OverwriteBackspace();

    // --- caret navigation --------------------------------------------------
    // One caret position right or left; fill bytes are never a position.
    int NextPos(int offset) const;
    int PrevPos(int offset) const;
    // Start of the word (or run of blanks, or of other characters) before
    // or after the offset; a line break is a step of its own.
    int WordLeft(int offset) const;
    int WordRight(int offset) const;
    // The offset at a column of a line, clamped to the line's end, a fill
    // byte stepping back to its tab; the text length beyond the last line.
    int OffsetAtLineColumn(int line, int column);
    // The first byte that is not a blank or tab on the line from lineStart;
    // lineStart itself when the line holds nothing else.
    int FirstNonBlank(int lineStart) const;

    // --- column blocks ------------------------------------------------------
    // Lines here are display rows; columns count bytes of the text (tab
    // fill bytes are columns). An operation finds all its pieces in the
    // rows as they are before it changes anything; the block's deletion,
    // shifting, numbering and filling are one undo step each, a block
    // paste a step for every piece.
    // The text with every line after the first indented to the column,
    // inserted at the caret as one step; caret behind it.
    void InsertColumnText(int column, const std::string& text);
    // Each line of the text at the column of consecutive lines from line
    // on; shorter lines are padded, missing lines added. Nothing when the
    // first line does not reach the column. Caret at the first piece.
    void InsertColumnBlock(int column, int line, const std::string& text);
    // The block of width columns from leftColumn over lines [firstLine,
    // firstLine + lines) as rows of exactly width characters (short lines
    // padded with blanks, tab fill removed) joined by CR LF. With doDelete
    // the block's part of each line is deleted (undoable) and the caret
    // goes to the block's top-left corner; *deleted tells whether anything
    // went.
    std::string ColumnBlockText(int firstLine, int lines, int leftColumn, int width, bool doDelete,
                                bool* deleted = nullptr);
    // Deletes up to -count characters at the column (count <= 0) or inserts
    // count fill bytes at the column (count > 0) on each line of the range
    // that reaches it; selection kept. 1 when done, 0 when refused.
    int ShiftColumn(int column, int firstLine, int lastLine, int count, int fill);
    // Numbers the lines at the column; with keepSelected the old selection
    // grows over everything inserted, else the caret returns to its offset.
    int NumberColumn(int column, int firstLine, int lastLine, int hex, int prefix, int first,
                     bool keepSelected);
    // Puts a one-line text at the column of each line of the range.
    int FillColumn(int column, int firstLine, int lastLine, const char* text, int shorterToo,
                   int atLineEnd, int pad, bool keepSelected);


    // --- tabs and colours --------------------------------------------------
    void SetTabDisplay(int mode);
    int SetColor(int index, uint32_t colour);
    uint32_t GetColor(int index) const;
    uint32_t GetBkColor(int index) const;
    void SetBackgroundColor(uint32_t colour);
    void SetColorRange(int attr, int from, int to, bool redraw);
    void ClearColorRange(int start, int end);

    // --- search ------------------------------------------------------------
    // Offset of the hit or -1 (flags kFind...; to -1 = the text end). The
    // search runs in the plain text (FindPlain): a hit may cross a soft
    // break or a tab's fill; a selected hit covers its own bytes.
    int FindText(const char* text, int flags, int from, int to, bool select);
    // The search of FindText over the plain text: forward, the first hit
    // starting in [from, to) (to -1 or beyond: the text end); backward, the
    // nearest starting at or before from (-1: the text end). The plain
    // position of the hit, -1 when there is none; *length gets its length
    // (the text after its escapes).
    PlainPos FindPlain(const char* text, int flags, PlainPos from, PlainPos to, int* length = nullptr) const;
    void ScrollToOffset(int offset) override;
    // Writes the keyword value's colour over the keyword's occurrences in
    // [from, to]: to is the last offset of the range (inclusive), -1 the
    // text end. The byte after to counts as the end of the text, so a
    // keyword ending at to is a whole word and an unclosed region stops there.
    void HighlightKeyword(const char* keyword, int from, int to, uint32_t value, int protectedAttr);

    // --- word wrap and selection access ------------------------------------
    // Lays out the rows a window shows, as a wrap of the whole text makes
    // them: from a page above the first visible row (Page Up and the arrow
    // keys move over it) to a row behind the page. What is owed in front
    // of them stays owed where the rows can be found without it (a line
    // without tabs at the bare column) and is laid out when the window is
    // idle. The first visible row stays on its text. Whether layout is
    // still owed.
    bool LayOutShownRows();
    int FindLineBreak(int start, int length) const;
    int FindLineBreakSz(const uint8_t* text) const;
    void GetSel(int& start, int& end) const;
    std::string GetSelText() const;
    // The selection's own characters (no tab fill, no soft breaks): what
    // the user selected, as the file holds it.
    std::string SelectedPlainText() const;
    int CopySelText(char* buffer, int size) const;
    void SetSel(int start, int end, bool scroll, bool redraw);
    int SetReadOnly(int flag);
    int GetSelectionMode() const { return m_pState->columnMode ? 2 : 1; }

    // --- file lines, display rows and places -------------------------------
    // Everything above the edit control asks for lines through these: a
    // file line counts line ends only, whatever the wrap; a display row
    // counts soft breaks too while word wrap is on (see text_lines.h).
    // The number of file lines (at least 1).
    int FileLineCount() const;
    // The file line that holds the offset.
    FileLine FileLineAt(int offset) const;
    // The offset of the first byte of the file line; the last line's start
    // for a line beyond it, 0 for a line before the first.
    int FileLineStart(FileLine line) const;
    // The offset of the CR that ends the file line, or the text length for
    // the last line (clamped as FileLineStart).
    int FileLineEnd(FileLine line) const;
    // The file line's own bytes (no tab fill, no soft breaks, no line end).
    std::string FileLineText(FileLine line) const;
    // The file lines that a command on "the selected lines" works on: from
    // the line of the selection's start to the line of its end, without
    // the last when the selection ends at that line's start (and spans
    // more than it).
    FileLineRange SelectedFileLines() const;
    // Place of an offset in the file, and back (a column beyond the line's
    // end gives the line end; a line beyond the text the last line).
    FilePlace PlaceAt(int offset) const;
    int OffsetAt(FilePlace place) const;
    // Plain positions (see PlainOffset) under their own type.
    PlainPos PlainAt(int offset) const { return PlainPos(PlainOffset(offset)); }
    int OffsetAt(PlainPos pos) const { return OffsetOfPlain(pos.Value()); }
    // The offset right behind the plain byte before end (behind a tab's
    // fill, in front of a soft break there): where a selection of a plain
    // range [from, end) ends.
    int OffsetBehind(PlainPos end) const { return OffsetBehindPlain(end.Value()); }
    // The plain position of the character painted in the cell at offset:
    // a tab's fill cell is its tab; a soft break (the empty end of a row)
    // and the text end show none (-1). For the mouse.
    PlainPos PlainOfCell(int offset) const;
    // Selects the plain range [from, to) (SetSel with the offsets the
    // layout gives them now).
    void SetPlainSel(PlainPos from, PlainPos to, bool scroll, bool redraw)
    {
        const int start = OffsetAt(from);
        SetSel(start, to > from ? OffsetBehind(to) : start, scroll, redraw);
    }
    // Display rows under their own type: the row of an offset, the offset
    // where a row starts (clamped to the rows there are), their number, and
    // the file line a row belongs to.
    DisplayRow RowAt(int offset);
    int RowStart(DisplayRow row);
    int RowCount() const { return GetLineCount(); }
    FileLine FileLineOfRow(DisplayRow row);
    // The first display row of a file line.
    DisplayRow FirstRowOf(FileLine line);

    // --- line geometry over the text ---------------------------------------
    int LineFromOffset(int offset);
    int GetLineOffset(int line) const;
    int GetLineOffsetClamped(int line);
    int GetLineLength(int offset) const;
    int GetPageEndOffset();
    void SetTopLine(int line);

    // Wrap on words as the shared text holds it, under the name the window
    // code reads and writes.
    class WrapOnWordsSetting {
    public:
        explicit WrapOnWordsSetting(CColorEditCore& core) : core_(core) {}
        operator int() const { return core_.m_pState->wrapOnWords; }
        // A wrapped text is wrapped again for the new mode.
        WrapOnWordsSetting& operator=(int on)
        {
            core_.SetWordWrap(core_.m_pState->wrapWidth, on != 0);
            return *this;
        }

    private:
        CColorEditCore& core_;
    };
    WrapOnWordsSetting m_bWrapOnWords{*this};

    // Expand tabs as the shared text holds it (a typed tab becomes blanks;
    // also the tabs-to-blanks choice of saving), under the member name.
    class ExpandTabsSetting {
    public:
        explicit ExpandTabsSetting(CColorEditCore& core) : core_(core) {}
        operator int() const { return core_.m_pState->expandTabs; }
        ExpandTabsSetting& operator=(int on)
        {
            core_.m_pState->expandTabs = on != 0;
            return *this;
        }

    private:
        CColorEditCore& core_;
    };
    ExpandTabsSetting m_bExpandTabs{*this};

    // Per-window values that the window class keeps up to date.
    int m_bShowTabs = 1;
    int m_bShowSelection = 1;
    int m_nTopLine = 0;
    int m_nTopOffset = 0;
    int m_nVisibleLines = 0;
    int m_nCaretLine = 0;
    uint32_t m_crBackground = 0xFFFFFF;
    // The table the control draws with: the program's, or its own.
    uint32_t* m_pColorTable;
    ColorTable m_ownColors;

protected:
    // What this window does about the edits it makes (CTextEditing).
    void CaretMoved() override;
    int FirstShownOffset() override;
    void LoadedHere() override;
    void ShownFromStart() override;
    void LinesRemovedAt(int offset) override;
    KeptPlaces PlacesBefore(const TextSplice* e) override;
    void PlacesAfter(const TextSplice* e, KeptPlaces kept, int oldLength, uint32_t oldVersion) override;
    Shown ShownNow() override;
    void LaidOut(int changedFrom, const Shown& before) override;

private:
    // The row [start, end) into buffer (and its colours into attrBuffer),
    // closed by a 0: its length, or 0 when it does not fit.
    int CopyRow(int start, int end, char* buffer, int size, uint8_t* attrBuffer) const;
    // Another window's change of the plain range [at, at + removed) into
    // inserted characters (none: only rows moved), told after what this
    // window showed was noted (kRowsMoving): it keeps showing it.
    void FollowRows(int at, int removed, int inserted);
    Shown m_followed{};
    bool m_bFollowing = false;
    // Inserts bytes at an offset (caret and selection end there first);
    // the plain bytes inserted, or -1 when refused.
    int InsertAt(int offset, const std::string& bytes, int flags);
    // The plain place of a cell: a tab's fill cell is its tab's place.
    int PlainAtCell(int offset) const;
    // One piece of a column operation, found before the text changes:
    // the plain range [plainAt, plainEnd) goes, or text goes in at plainAt
    // (InsertText flags).
    struct ColumnPiece {
        int plainAt;
        int plainEnd;
        std::string text;
        int flags;
    };
    // Applies pieces given in top-down order, each moved by what the ones
    // before it did; one undo step when oneStep is set. applied gets the
    // plain bytes each piece inserted (negative: removed). The number of
    // pieces that changed the text.
    int ApplyColumnPieces(const std::vector<ColumnPiece>& pieces, bool oneStep, std::vector<int>* applied);
    // Numbering and filling: the pieces as one step, then the selection.
    int InsertColumnPieces(const std::vector<ColumnPiece>& pieces, bool keepSelected);
    // Caret and selection end as plain places; inserted plain bytes.
    void EndColumnInsert(int caret, int selEnd, int inserted, bool keepSelected);
    void RefreshTopOffset();
    bool TopKnown() const;
    void MarkTopKnown();
    void ShowLoaded();

    uint32_t m_nTopVersion = 0;
    int m_nKnownTopLine = 0;
    int m_nKnownTopOffset = 0;
    // The last offset whose line was looked up, valid for one text version.
    int m_nHintOffset = 0;
    int m_nHintLine = 0;
    uint32_t m_nHintVersion = ~0u;
    // The text, its version, first row and page that LayOutShownRows laid
    // out last: asked again for them, it has nothing to do.
    const CTextState* m_pShownState = nullptr;
    uint32_t m_nShownVersion = ~0u;
    int m_nShownTop = -1;
    int m_nShownRows = -1;
    std::vector<uint8_t> m_lineImage; // work area of AppendLine
};
