// Columns of file lines, and fills, numbers and shifts at a column.
#include "editor/syntax/line_columns.h"

#include <algorithm>
#include <cstdio>

#include "editor/syntax/plain_edits.h"

// Caches the line's plain start and its own bytes; the tab width is held at 1 or more, so the
// divisions in ColumnOf and IndexAt never divide by zero.
CLineColumns::CLineColumns(const CColorEditCore& core, FileLine line)
    : start_(core.PlainAt(core.FileLineStart(line)).Value()), tabWidth_(std::max(1, core.GetTabWidth())),
      text_(core.FileLineText(line))
{
}

int CLineColumns::ColumnOf(int index) const
{
    // A tab jumps to the next multiple of the tab width. With width 4, "ab\tc" at index 3 gives 1,
    // 2, then (2 / 4 + 1) * 4 = 4. An index past the text counts only the text.
    int column = 0;
    const int n = std::min(index, static_cast<int>(text_.size()));
    for (int i = 0; i < n; ++i)
        column = text_[static_cast<size_t>(i)] == '\t' ? (column / tabWidth_ + 1) * tabWidth_ : column + 1;
    return column;
}

int CLineColumns::IndexAt(int column) const
{
    // Returns the first character whose end column passes the column. With width 4 and "\tx",
    // column 2 gives index 0 (the tab covers it) and column 4 gives index 1.
    int at = 0;
    for (size_t i = 0; i < text_.size(); ++i) {
        const int next = text_[i] == '\t' ? (at / tabWidth_ + 1) * tabWidth_ : at + 1;
        if (next > column)
            return static_cast<int>(i);
        at = next;
    }
    return static_cast<int>(text_.size());
}

int CLineColumns::IndentLength() const
{
    // A line of blanks and tabs only has its whole length as indent.
    const size_t n = text_.find_first_not_of(" \t");
    return static_cast<int>(n == std::string::npos ? text_.size() : n);
}

int CLineColumns::IndentWidth() const { return ColumnOf(IndentLength()); }

int ColumnAt(const CColorEditCore& core, int offset)
{
    const FilePlace place = core.PlaceAt(offset);
    return CLineColumns(core, place.line).ColumnOf(place.column);
}

FileLineRange WithinText(const CColorEditCore& core, FileLineRange lines)
{
    // A last line below 0 or past the text becomes the text's last line. The first line is only
    // raised to 0, so callers still check that first does not pass last.
    const FileLine last(core.FileLineCount() - 1);
    if (lines.last > last || lines.last.Value() < 0)
        lines.last = last;
    if (lines.first.Value() < 0)
        lines.first = FileLine(0);
    return lines;
}

namespace {

// What becomes of the selection after a column command.
enum class SelectionAfter { kKept, kCaretOnly, kGrown };

// Makes the edits and carries the caret (and the anchor) over; a grown
// selection reaches behind everything put in.
bool ApplyEdits(CColorEditCore& core, const CPlainEdits& edits, SelectionAfter after)
{
    const CTextState& s = core.State();
    // Caret and anchor are read as plain positions before Apply changes the text, then carried
    // over the edits by Map.
    const int caret = core.PlainAt(s.selStart).Value();
    const int anchor = core.PlainAt(s.selEnd).Value();
    if (!edits.Apply(core))
        return false;
    const int start = edits.Map(caret, false);
    int end = start;
    if (after == SelectionAfter::kKept)
        end = edits.Map(anchor, false);
    else if (after == SelectionAfter::kGrown)
        end = std::max(edits.Map(anchor, true), edits.Map(edits.Edits().back().at, true));
    SelectPlain(core, start, end);
    return true;
}

} // namespace

bool ShiftLinesAtColumn(CColorEditCore& core, int column, FileLineRange lines, int count, char fill)
{
    // The count is limited to 32767 either way, and a negative column refuses.
    if (count == 0 || count > 32767 || column < 0 || core.State().readOnly)
        return false;
    lines = WithinText(core, lines);
    // A single line refuses, because the range must hold two lines.
    if (lines.last <= lines.first)
        return false;
    CPlainEdits edits;
    for (FileLine line = lines.first; line <= lines.last; ++line) {
        const CLineColumns c(core, line);
        // Lines narrower than the column are left alone. A line exactly as wide takes the edit at
        // its end.
        if (c.Width() < column)
            continue;
        const int at = c.IndexAt(column);
        if (count > 0)
            edits.Add(c.Start() + at, 0, std::string(static_cast<size_t>(count), fill));
        else
            edits.Add(c.Start() + at, std::min(-count, static_cast<int>(c.Text().size()) - at), std::string());
    }
    return ApplyEdits(core, edits, SelectionAfter::kKept);
}

bool FillLinesAtColumn(CColorEditCore& core, int column, FileLineRange lines, const std::string& text,
                       bool shorterToo, bool atLineEnd, bool pad, bool keepSelected)
{
    if (text.find_first_of("\r\n\002") != std::string::npos || core.State().readOnly)
        return false;
    lines = WithinText(core, lines);
    const FileLine lastOfText(core.FileLineCount() - 1);
    CPlainEdits edits;
    for (FileLine line = lines.first; line <= lines.last; ++line) {
        const CLineColumns c(core, line);
        const int width = c.Width();
        const int end = c.Start() + static_cast<int>(c.Text().size());
        // atLineEnd wins over the column. Otherwise a line that reaches the column takes the text
        // there. A shorter line is padded when pad is set, else it takes the text at its end with
        // shorterToo, but not the text's last line.
        if (atLineEnd) {
            if (width > 0)
                edits.Add(end, 0, text);
        } else if (width >= column) {
            edits.Add(c.Start() + c.IndexAt(column), 0, text);
        } else if (pad) {
            edits.Add(end, 0, std::string(static_cast<size_t>(column - width), ' ') + text);
        } else if (shorterToo && line != lastOfText) {
            edits.Add(end, 0, text);
        }
    }
    return ApplyEdits(core, edits, keepSelected ? SelectionAfter::kGrown : SelectionAfter::kCaretOnly);
}

bool NumberLinesAtColumn(CColorEditCore& core, int column, FileLineRange lines, bool hex, bool prefix,
                         int first, bool keepSelected)
{
    lines = WithinText(core, lines);
    if (core.State().readOnly || lines.last < lines.first || first < 0)
        return false;
    // Every number as wide as the largest needs.
    const long long largest = static_cast<long long>(first) + (lines.last - lines.first);
    int digits = hex ? 2 : 1;
    const int most = hex ? 6 : 5;
    for (long long room = hex ? 0xFF : 9; digits <= most && largest > room; ++digits)
        room = hex ? room * 16 + 15 : room * 10 + 9;
    if (digits > most)
        return false;
    const FileLine lastOfText(core.FileLineCount() - 1);
    CPlainEdits edits;
    int value = first;
    for (FileLine line = lines.first; line <= lines.last; ++line, ++value) {
        const CLineColumns c(core, line);
        // A too short line that is not the text's last takes the number at its end, since IndexAt
        // gives the line's length there.
        if (c.Width() < column && line == lastOfText)
            continue;
        char number[24];
        if (hex)
            std::snprintf(number, sizeof number, prefix ? "0x%0*X" : "%0*X", digits, static_cast<unsigned>(value));
        else
            std::snprintf(number, sizeof number, "%0*d", digits, value);
        edits.Add(c.Start() + c.IndexAt(column), 0, number);
    }
    return ApplyEdits(core, edits, keepSelected ? SelectionAfter::kGrown : SelectionAfter::kCaretOnly);
}
