// File lines, display rows and places: the one place where an offset in the
// laid-out text is read as a line of the file or a row of the display.
// File lines count CRs alone, so a soft break or tab fill never changes
// which line of the file a command works on.
#include "editor/editctl/edit_core.h"

#include <algorithm>

int CColorEditCore::FileLineCount() const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers() || s.length <= 0)
        return 1;
    return s.store.CountBreaks(0, s.length, false) + 1;
}

FileLine CColorEditCore::FileLineAt(int offset) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers())
        return FileLine(0);
    offset = std::max(0, std::min(offset, s.length));
    return FileLine(offset > 0 ? s.store.CountBreaks(0, offset, false) : 0);
}

int CColorEditCore::FileLineStart(FileLine line) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers() || line.Value() <= 0)
        return 0;
    int found = 0;
    int at = s.store.AfterNthBreak(line.Value(), false, &found);
    if (at >= 0)
        return at;
    // Beyond the last line: the last line's start.
    if (found == 0)
        return 0;
    return s.store.AfterNthBreak(found, false, &found);
}

int CColorEditCore::FileLineEnd(FileLine line) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers())
        return 0;
    if (line.Value() < 0)
        line = FileLine(0);
    int found = 0;
    int next = s.store.AfterNthBreak(line.Value() + 1, false, &found);
    return next >= 0 ? next - 1 : s.length;
}

std::string CColorEditCore::FileLineText(FileLine line) const
{
    const CTextState& s = *m_pState;
    std::string out;
    const int start = FileLineStart(line), end = FileLineEnd(line);
    out.reserve(static_cast<size_t>(std::max(0, end - start)));
    for (int i = start; i < end; ++i) {
        uint8_t b = s.At(i);
        if (b != kFillByte && b != kSoftBreak)
            out.push_back(static_cast<char>(b));
    }
    return out;
}

FileLineRange CColorEditCore::SelectedFileLines() const
{
    const CTextState& s = *m_pState;
    const int start = std::min(s.selStart, s.selEnd), end = std::max(s.selStart, s.selEnd);
    FileLineRange r{FileLineAt(start), FileLineAt(end)};
    if (r.last > r.first && FileLineStart(r.last) == end)
        --r.last;
    return r;
}

FilePlace CColorEditCore::PlaceAt(int offset) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers())
        return FilePlace{};
    offset = std::max(0, std::min(offset, s.length));
    const FileLine line = FileLineAt(offset);
    const int start = FileLineStart(line);
    return FilePlace{line, s.store.Plain(offset) - s.store.Plain(start)};
}

int CColorEditCore::OffsetAt(FilePlace place) const
{
    const CTextState& s = *m_pState;
    if (!s.HasBuffers())
        return 0;
    const int start = FileLineStart(place.line);
    const int end = FileLineEnd(place.line);
    const int plainStart = s.store.Plain(start);
    const int plainLength = s.store.Plain(end) - plainStart;
    const int column = std::max(0, std::min(place.column, plainLength));
    if (column == plainLength)
        return end; // the line end, in front of any soft break there
    return std::max(start, s.store.FromPlain(plainStart + column));
}

DisplayRow CColorEditCore::RowAt(int offset) { return DisplayRow(LineFromOffset(offset)); }

int CColorEditCore::RowStart(DisplayRow row)
{
    const int rows = std::max(1, GetLineCount());
    const int r = std::max(0, std::min(row.Value(), rows - 1));
    return GetLineOffsetClamped(r);
}

FileLine CColorEditCore::FileLineOfRow(DisplayRow row) { return FileLineAt(RowStart(row)); }

DisplayRow CColorEditCore::FirstRowOf(FileLine line) { return RowAt(FileLineStart(line)); }
