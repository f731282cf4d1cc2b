// Operations on columns of consecutive display rows: pasting a text as a
// column block or indented to a column, copying and deleting a block,
// shifting, numbering and filling a column. Columns count bytes of the
// text, so tab fill bytes are columns.
//
// An edit in a wrapped text lays the rows out again, so a row found after
// one piece went in is not the row the user saw. Every operation therefore
// finds all its pieces in the layout it was started on, as places of the
// plain text, and only then changes the text, from the top down: a piece
// moves the plain places behind it by what it inserted or removed, and
// nothing in front of it.
#include "editor/editctl/edit_core.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "editor/editctl/text_range.h"

namespace {

// What a piece did to the plain text: n plain bytes came (n > 0) or went
// (n < 0) at the plain place at.
struct Change {
    int at;
    int n;
};

// Where a plain place is after the changes, all of them counted in the
// places of the text before them: a place behind a change moves with it,
// one inside a removed range goes to its start. A place where bytes came
// stays in front of them unless moveAtInsertion is set.
int moved(int place, const std::vector<Change>& changes, bool moveAtInsertion)
{
    int out = place;
    for (const Change& c : changes) {
        if (c.n > 0) {
            if (c.at < place || (moveAtInsertion && c.at == place))
                out += c.n;
        } else if (place >= c.at - c.n) {
            out += c.n;
        } else if (place > c.at) {
            out -= place - c.at;
        }
    }
    return out;
}

} // namespace

int CColorEditCore::InsertAt(int offset, const std::string& bytes, int flags)
{
    CTextState& s = *m_pState;
    s.selStart = s.selEnd = std::max(0, std::min(offset, s.length));
    int length = static_cast<int>(bytes.size());
    if (length == 0)
        return 0;
    InsertStatus status;
    InsertText(reinterpret_cast<const uint8_t*>(bytes.data()), length, nullptr, flags, &status);
    return status == kInsertDone ? m_nInsertedPlainEnd - m_nInsertedPlainStart : -1;
}

int CColorEditCore::PlainAtCell(int offset) const
{
    const int owner = fill_owner(*m_pState, offset);
    return PlainOffset(owner >= 0 ? owner : offset);
}

PlainPos CColorEditCore::PlainOfCell(int offset) const
{
    const CTextState& s = *m_pState;
    if (offset < 0 || offset >= s.length)
        return PlainPos(-1);
    const uint8_t b = s.At(offset);
    if (b == kSoftBreak)
        return PlainPos(-1);
    return PlainPos(b == kFillByte ? PlainAtCell(offset) : PlainOffset(offset));
}

int CColorEditCore::ApplyColumnPieces(const std::vector<ColumnPiece>& pieces, bool oneStep,
                                      std::vector<int>* applied)
{
    CTextState& s = *m_pState;
    // One step is one record: a copy of the text from the first piece to
    // the last, which the pieces replaced. A record for each piece could
    // be more than the undo pool holds (a block over 500 rows), and such a
    // step would be undone in part.
    CUndoList* const list = s.undo;
    int spanStart = 0, spanEnd = 0;
    std::vector<uint8_t> old, oldAttr;
    // The marks as they stand before the pieces move them: the record
    // puts them back.
    const std::vector<std::pair<int, int>> marksBefore = s.anchors.All();
    if (oneStep && list && !pieces.empty()) {
        spanStart = pieces.front().plainAt;
        for (const ColumnPiece& p : pieces) {
            spanStart = std::min(spanStart, p.plainAt);
            spanEnd = std::max(spanEnd, std::max(p.plainAt, p.plainEnd));
        }
        const int a = OffsetOfPlain(spanStart), b = OffsetOfPlain(spanEnd);
        try {
            old.resize(static_cast<size_t>(std::max(0, b - a)));
            oldAttr.resize(old.size());
        } catch (const std::bad_alloc&) {
            Host().ReportOutOfMemory();
            return 0;
        }
        s.store.CopyOut(a, b, old.data(), oldAttr.data());
        s.undo = nullptr;
    }
    int shift = 0;
    int done = 0;
    for (const ColumnPiece& p : pieces) {
        int n = 0;
        if (p.plainEnd > p.plainAt) {
            s.selStart = OffsetOfPlain(p.plainAt + shift);
            s.selEnd = OffsetBehindPlain(p.plainEnd + shift);
            const int before = PlainOffset(s.length);
            if (s.selEnd > s.selStart && DeleteText(true, true, 0) >= 0)
                n = PlainOffset(s.length) - before;
            s.selEnd = s.selStart;
        } else if (!p.text.empty()) {
            n = std::max(0, InsertAt(OffsetOfPlain(p.plainAt + shift), p.text, p.flags));
        }
        if (applied)
            applied->push_back(n);
        shift += n;
        done += n != 0;
    }
    if (oneStep && list) {
        s.undo = list;
        if (done > 0)
            RecordReplacedPlain(spanStart, spanEnd + shift, old, oldAttr, &marksBefore);
    }
    return done;
}

void CColorEditCore::InsertColumnText(int column, const std::string& text)
{
    CTextState& s = *m_pState;
    std::string work;
    work.reserve(text.size() + 100);
    for (char ch : text) {
        work.push_back(ch);
        if (ch == '\r')
            work.append(static_cast<size_t>(std::max(0, column)), ' ');
    }
    int length = static_cast<int>(work.size());
    InsertStatus status;
    InsertText(reinterpret_cast<const uint8_t*>(work.data()), length, nullptr,
               kInsertExpandTabs | kInsertRecordUndo | kInsertKeepCaret, &status);
    if (status == kInsertDone)
        s.selStart = s.selEnd = InsertedEnd();
}

void CColorEditCore::InsertColumnBlock(int column, int line, const std::string& text)
{
    CTextState& s = *m_pState;
    int start = GetLineOffset(line);
    if (start < 0 || GetLineLength(start) < column)
        return;
    const int rows = GetLineCount();
    const int caret = PlainAtCell(start + column);
    // Each line of the text at the column of the next row; a shorter row
    // is padded first, a missing one added at the end of the text. Every
    // piece is a step of its own.
    std::vector<ColumnPiece> pieces;
    const int textEnd = PlainOffset(s.length);
    size_t pos = 0;
    for (int current = line;; ++current) {
        size_t cr = text.find('\r', pos);
        std::string piece = text.substr(pos, cr == std::string::npos ? std::string::npos : cr - pos);
        int at;
        if (current == line) {
            at = caret;
        } else if (current < rows) {
            const int rowStart = GetLineOffset(current);
            const int length = GetLineLength(rowStart);
            at = PlainAtCell(rowStart + std::min(column, length));
            if (length < column)
                pieces.push_back({at, at, std::string(static_cast<size_t>(column - length), ' '), kInsertRecordUndo});
        } else {
            at = textEnd;
            pieces.push_back({at, at, "\r" + std::string(static_cast<size_t>(column), ' '), kInsertRecordUndo});
        }
        pieces.push_back({at, at, piece, kInsertExpandTabs | kInsertRecordUndo});
        if (cr == std::string::npos)
            break;
        pos = cr + 1;
    }
    // Pieces at one place go in one behind the other: each counts from
    // the place the one before it left.
    ApplyColumnPieces(pieces, false, nullptr);
    s.selStart = s.selEnd = OffsetOfPlain(caret);
    m_nCaretLine = LineFromOffset(s.selStart);
}

std::string CColorEditCore::ColumnBlockText(int firstLine, int lines, int leftColumn, int width,
                                            bool doDelete, bool* deleted)
{
    CTextState& s = *m_pState;
    std::string rows;
    doDelete = doDelete && !s.readOnly;
    std::vector<ColumnPiece> pieces;
    for (int r = 0; r < lines; ++r) {
        int line = firstLine + r;
        std::string row(static_cast<size_t>(std::max(0, width)), ' ');
        if (line < GetLineCount() && s.HasBuffers()) {
            int start = GetLineOffset(line);
            int length = start < 0 ? -1 : GetLineLength(start);
            if (length > leftColumn) {
                int from = start + leftColumn;
                int to = std::min(start + length, from + width);
                for (int i = from; i < to; ++i)
                    row[static_cast<size_t>(i - from)] = static_cast<char>(s.At(i));
                // A tab that the block cuts goes whole.
                int a = from, b = to;
                normalise_range(s, a, b);
                if (doDelete && b > a)
                    pieces.push_back({PlainOffset(a), PlainOffset(b), std::string(), 0});
            }
        }
        // Fill bytes go, their cells with them.
        row.erase(std::remove(row.begin(), row.end(), static_cast<char>(kFillByte)), row.end());
        rows += row;
        if (r + 1 < lines)
            rows += "\r\n";
    }
    bool any = false;
    if (doDelete) {
        // The caret goes to the block's top-left corner (in front of a tab
        // that the corner cuts), where the top piece starts: no piece moves it.
        int start = GetLineOffset(std::min(firstLine, std::max(0, GetLineCount() - 1)));
        int corner = start < 0 ? 0 : PlainAtCell(start + std::min(leftColumn, GetLineLength(start)));
        // The block would refuse every edit while it is active.
        const int mode = s.columnMode;
        s.columnMode = 0;
        any = ApplyColumnPieces(pieces, true, nullptr) > 0;
        s.columnMode = mode;
        s.selStart = s.selEnd = OffsetOfPlain(corner);
        m_nCaretLine = LineFromOffset(s.selStart);
        s.columnRect.SetEmpty();
    }
    if (deleted)
        *deleted = any;
    return rows;
}

int CColorEditCore::ShiftColumn(int column, int firstLine, int lastLine, int count, int fill)
{
    CTextState& s = *m_pState;
    if (count > 32767 || firstLine >= lastLine || lastLine >= GetLineCount() || s.readOnly)
        return 0;
    std::vector<ColumnPiece> pieces;
    for (int line = firstLine; line <= lastLine; ++line) {
        int start = GetLineOffset(line);
        if (start < 0)
            break;
        int length = GetLineLength(start);
        if (count <= 0) {
            if (length < column || count == 0)
                continue;
            int a = start + column, b = std::min(start + length, start + column - count);
            normalise_range(s, a, b);
            if (b > a)
                pieces.push_back({PlainOffset(a), PlainOffset(b), std::string(), 0});
        } else if (length >= column) {
            pieces.push_back({PlainAtCell(start + column), PlainAtCell(start + column),
                              std::string(static_cast<size_t>(count), static_cast<char>(fill)),
                              kInsertExpandTabs | kInsertRecordUndo});
        }
    }
    // Caret and selection end stay with their characters.
    const int caret = PlainOffset(s.selStart), selEnd = PlainOffset(s.selEnd);
    std::vector<int> applied;
    ApplyColumnPieces(pieces, true, &applied);
    std::vector<Change> changes;
    for (size_t k = 0; k < pieces.size(); ++k)
        changes.push_back({pieces[k].plainAt, applied[k]});
    s.selStart = OffsetOfPlain(moved(caret, changes, false));
    s.selEnd = std::max(s.selStart, OffsetOfPlain(moved(selEnd, changes, false)));
    m_nCaretLine = LineFromOffset(s.selStart);
    return 1;
}

void CColorEditCore::EndColumnInsert(int caret, int selEnd, int inserted, bool keepSelected)
{
    CTextState& s = *m_pState;
    if (keepSelected) {
        s.selStart = OffsetOfPlain(caret);
        s.selEnd = OffsetOfPlain(selEnd + inserted);
    } else {
        s.selStart = s.selEnd = OffsetOfPlain(caret);
    }
    m_nCaretLine = LineFromOffset(s.selStart);
}

int CColorEditCore::NumberColumn(int column, int firstLine, int lastLine, int hex, int prefix,
                                 int first, bool keepSelected)
{
    static const int dec_limits[] = {9, 99, 999, 9999, 99999};
    static const int hex_limits[] = {0xFF, 0xFFF, 0xFFFF, 0xFFFFF, 0xFFFFFF};
    static const char* const dec_formats[] = {"%1.1d", "%2.2d", "%3.3d", "%4.4d", "%5.5d"};
    static const char* const hex_formats[] = {"%2.2X", "%3.3X", "%4.4X", "%5.5X", "%6.6X"};
    static const char* const prefix_formats[] = {"0x%2.2X", "0x%3.3X", "0x%4.4X", "0x%5.5X",
                                                  "0x%6.6X"};
    CTextState& s = *m_pState;
    if (s.readOnly || lastLine < firstLine)
        return 0;
    long long largest = static_cast<long long>(first) + lastLine - firstLine;
    const int* limits = hex ? hex_limits : dec_limits;
    const char* const* formats = hex ? (prefix ? prefix_formats : hex_formats) : dec_formats;
    int kind = -1;
    for (int i = 0; i < 5 && kind < 0; ++i)
        if (largest <= limits[i])
            kind = i;
    if (kind < 0 || first < 0)
        return 0;
    std::vector<ColumnPiece> pieces;
    int value = first;
    for (int line = firstLine; line <= lastLine && line < GetLineCount(); ++line, ++value) {
        int start = GetLineOffset(line);
        int length = GetLineLength(start);
        bool lastWithoutBreak = start + length >= s.length;
        if (length < column && lastWithoutBreak)
            continue;
        char number[16];
        std::snprintf(number, sizeof number, formats[kind], value);
        const int at = PlainAtCell(start + std::min(column, length));
        pieces.push_back({at, at, number, kInsertExpandTabs | kInsertRecordUndo});
    }
    return InsertColumnPieces(pieces, keepSelected);
}

int CColorEditCore::InsertColumnPieces(const std::vector<ColumnPiece>& pieces, bool keepSelected)
{
    CTextState& s = *m_pState;
    const int caret = PlainOffset(s.selStart), selEnd = PlainOffset(s.selEnd);
    std::vector<int> applied;
    ApplyColumnPieces(pieces, true, &applied);
    int inserted = 0;
    for (int n : applied)
        inserted += n;
    EndColumnInsert(caret, selEnd, inserted, keepSelected);
    return 1;
}

int CColorEditCore::FillColumn(int column, int firstLine, int lastLine, const char* text,
                               int shorterToo, int atLineEnd, int pad, bool keepSelected)
{
    CTextState& s = *m_pState;
    if (!text || std::strpbrk(text, "\r\n\002") || s.readOnly)
        return 0;
    std::string fill(text);
    const int flags = kInsertExpandTabs | kInsertRecordUndo;
    std::vector<ColumnPiece> pieces;
    for (int line = firstLine; line <= lastLine && line < GetLineCount(); ++line) {
        int start = GetLineOffset(line);
        int length = GetLineLength(start);
        bool lastWithoutBreak = start + length >= s.length;
        const int end = PlainOffset(start + length);
        if (atLineEnd) {
            if (length > 0)
                pieces.push_back({end, end, fill, flags});
        } else if (length >= column) {
            const int at = PlainAtCell(start + column);
            pieces.push_back({at, at, fill, flags});
        } else if (pad) {
            pieces.push_back({end, end, std::string(static_cast<size_t>(column - length), ' ') + fill, flags});
        } else if (shorterToo && !lastWithoutBreak) {
            pieces.push_back({end, end, fill, flags});
        }
    }
    return InsertColumnPieces(pieces, keepSelected);
}
