// Line deletion, one-column block shifts, case conversion, blank runs,
// empty lines, code lines.
#include "editor/syntax/line_tools.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "editor/syntax/line_columns.h"
#include "editor/syntax/plain_edits.h"
#include "editor/syntax/plain_lex.h"
#include "editor/syntax/undo_step.h"

namespace {

// Deletes [from, to) and puts the caret at from's plain position: the rows
// around it may be laid out anew, so its old offset may name another place.
// The start of the caret's line, from where the layout may have changed.
int DeleteRange(CColorEditCore& core, int from, int to)
{
    if (to <= from)
        return -1;
    const int plain = core.PlainAt(from).Value();
    core.SetSel(from, to, false, false);
    if (core.DeleteText(true, true, 0) < 0)
        return -1;
    const int caret = core.OffsetAt(PlainPos(plain));
    core.SetSel(caret, caret, false, false);
    return core.FileLineStart(core.FileLineAt(caret));
}

} // namespace

int DeleteLine(CColorEditCore& core)
{
    const CTextState& s = core.State();
    const FileLine line = core.FileLineAt(s.selStart);
    int end = core.FileLineEnd(line);
    if (end < s.length)
        ++end; // the line break
    return DeleteRange(core, core.FileLineStart(line), end);
}

int DeleteToLineEnd(CColorEditCore& core)
{
    const CTextState& s = core.State();
    const int caret = s.selStart;
    return DeleteRange(core, caret, core.FileLineEnd(core.FileLineAt(caret)));
}

bool GetBlockLines(const CColorEditCore& core, FileLineRange& lines)
{
    const CTextState& s = core.State();
    if (s.selEnd <= s.selStart) {
        lines = FileLineRange{core.FileLineAt(s.selStart), core.FileLineAt(s.selStart)};
        return false;
    }
    lines = core.SelectedFileLines();
    return lines.last > lines.first;
}

int ColumnInsertBlank(CColorEditCore& core)
{
    FileLineRange lines;
    if (!GetBlockLines(core, lines))
        return -1;
    const CTextState& s = core.State();
    if (!ShiftLinesAtColumn(core, ColumnAt(core, s.selStart), lines, 1, ' '))
        return -1;
    // The caret steps over its own blank; the anchor stays on its text.
    const int caret = core.PlainAt(s.selStart).Value() + 1;
    SelectPlain(core, caret, std::max(caret, core.PlainAt(s.selEnd).Value()));
    return core.FileLineStart(lines.first);
}

int ColumnDeleteBlank(CColorEditCore& core)
{
    FileLineRange lines;
    if (!GetBlockLines(core, lines))
        return -1;
    const int column = ColumnAt(core, core.State().selStart);
    if (column == 0 || !ShiftLinesAtColumn(core, column - 1, lines, -1, 0))
        return -1;
    return core.FileLineStart(lines.first);
}

namespace {

// The block lines of the four blank shifts: the caret's line alone when
// the selection spans no further line.
FileLineRange ShiftedLines(const CColorEditCore& core)
{
    FileLineRange lines;
    GetBlockLines(core, lines);
    return lines;
}

} // namespace

int IndentLinesByBlank(CColorEditCore& core)
{
    const FileLineRange lines = ShiftedLines(core);
    const CTextState& s = core.State();
    const int caret = core.PlainAt(s.selStart).Value();
    const int anchor = core.PlainAt(s.selEnd).Value();
    CPlainEdits edits;
    edits.Add(caret, 0, " ");
    for (FileLine line = lines.first + 1; line <= lines.last; ++line)
        edits.Add(core.PlainAt(core.FileLineStart(line)).Value(), 0, " ");
    if (!edits.Apply(core))
        return -1;
    SelectPlain(core, caret + 1, edits.Map(anchor, true));
    return core.FileLineStart(lines.first);
}

int UnindentLinesByBlank(CColorEditCore& core)
{
    const FileLineRange lines = ShiftedLines(core);
    const CTextState& s = core.State();
    const FilePlace place = core.PlaceAt(s.selStart);
    const std::string caretLine = core.FileLineText(place.line);
    if (s.readOnly || place.column == 0 || caretLine[static_cast<size_t>(place.column - 1)] != ' ')
        return -1;
    const int caret = core.PlainAt(s.selStart).Value();
    const int anchor = core.PlainAt(s.selEnd).Value();
    CPlainEdits edits;
    edits.Add(caret - 1, 1, std::string());
    for (FileLine line = lines.first + 1; line <= lines.last; ++line) {
        if (core.FileLineText(line).compare(0, 1, " ") != 0)
            return -1;
        edits.Add(core.PlainAt(core.FileLineStart(line)).Value(), 1, std::string());
    }
    if (!edits.Apply(core))
        return -1;
    SelectPlain(core, caret - 1, std::max(caret - 1, edits.Map(anchor, false)));
    return core.FileLineStart(lines.first);
}

static bool IsWordChar(uint8_t c) { return std::isalnum(c) != 0; }

int ConvertColumnCase(CColorEditCore& core, DisplayRow firstRow, DisplayRow lastRow, int leftColumn,
                      int rightColumn, int mode)
{
    if (firstRow > lastRow || leftColumn >= rightColumn || core.State().readOnly)
        return -1;
    if (mode != kCaseUpper && mode != kCaseLower && mode != kCaseCapitals)
        return -1;
    uint8_t* text = core.GetTextBuffer();
    CSingleUndoStep step(core);
    uint8_t* attr = core.GetAttrBuffer();
    int changedFrom = -1, changedTo = -1;
    const int rows = core.RowCount();
    for (DisplayRow row = firstRow; row <= lastRow && row.Value() < rows; ++row) {
        const int start = core.RowStart(row);
        const int end = row.Value() + 1 < rows ? core.RowStart(row + 1) - 1 : core.GetTextLength();
        int a = start + leftColumn;
        const int b = std::min(end, start + rightColumn);
        if (a >= b)
            continue;
        // A piece ends early at a line break.
        int stop = a;
        while (stop < b && text[stop] != kSoftBreak && text[stop] != kCarriageReturn)
            ++stop;
        if (stop <= a)
            continue;
        core.RecordUndo(kUndoReplaced, a, stop, text + a, attr + a);
        if (changedFrom < 0)
            changedFrom = a;
        changedTo = stop;
        if (mode == kCaseCapitals) {
            int i = a;
            // A word cut by the left edge keeps its case up to its end.
            if (i > start && IsWordChar(text[i - 1]) && text[i] != ' ')
                while (i < stop && IsWordChar(text[i]))
                    ++i;
            bool inWord = false;
            for (; i < stop; ++i) {
                if (!IsWordChar(text[i])) {
                    inWord = false;
                    continue;
                }
                text[i] = static_cast<uint8_t>(inWord ? std::tolower(text[i]) : std::toupper(text[i]));
                inWord = true;
            }
        } else {
            for (int i = a; i < stop; ++i)
                text[i] = static_cast<uint8_t>(mode == kCaseUpper ? std::toupper(text[i]) : std::tolower(text[i]));
        }
    }
    if (changedFrom >= 0)
        core.WrittenInPlace(changedFrom, changedTo);
    return changedFrom;
}

int ConvertRangeCase(CColorEditCore& core, int start, int end, int mode)
{
    CTextState& s = core.State();
    start = std::max(0, start);
    end = std::min(end, s.length);
    if (start >= end || s.readOnly || !s.HasBuffers())
        return -1;
    if (mode != kCaseUpper && mode != kCaseLower && mode != kCaseCapitals)
        return -1;
    // The file's characters of the range; soft breaks and tab fill are
    // not among them, so they never end a word.
    const CPlainText plain = core.Plain();
    const PlainPos from = core.PlainAt(start);
    std::string text = plain.Slice(from, core.PlainAt(end));
    size_t i = 0;
    if (mode == kCaseCapitals) {
        // Started inside a word: that word keeps its case.
        PlainPos wordStart, wordEnd;
        if (plain.WordAround(from, IsWordChar, true, &wordStart, &wordEnd) && wordStart < from)
            i = static_cast<size_t>(std::min(wordEnd - from, static_cast<int>(text.size())));
    }
    bool inWord = false;
    for (; i < text.size(); ++i) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        uint8_t c = b;
        if (mode == kCaseUpper) {
            c = static_cast<uint8_t>(std::toupper(b));
        } else if (mode == kCaseLower) {
            c = static_cast<uint8_t>(std::tolower(b));
        } else if (IsWordChar(b)) {
            c = static_cast<uint8_t>(inWord ? std::tolower(b) : std::toupper(b));
            inWord = true;
        } else {
            inWord = false;
        }
        text[i] = static_cast<char>(c);
    }
    if (!core.OverwritePlain(from, text))
        return -1;
    return start;
}

int CountLinesOfCode(const CColorEditCore& core)
{
    // The file's own text, classified by its lexical model: a soft break
    // must not split a "//" or "/*". A line counts when it holds a byte
    // that is neither blank nor comment.
    CTextLex own;
    const CLexRuns& classes = LexFor(core, nullptr, own).Runs(core);
    const std::string plain = PlainText(core);
    int count = 0;
    bool counted = false; // the current line counts already
    for (size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c == '\r' || c == '\n') {
            counted = false;
            continue;
        }
        if (counted || c == ' ' || c == '\t' || classes.InsideComment(static_cast<int>(i)))
            continue;
        ++count;
        counted = true;
    }
    return count;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Makes the deletions; the caret keeps its place in the text that stays.
// The number of characters deleted.
int DeleteAll(CColorEditCore& core, const CPlainEdits& edits)
{
    const int caret = core.PlainAt(core.State().selStart).Value();
    if (!edits.Apply(core))
        return 0;
    const int at = edits.Map(caret, false);
    SelectPlain(core, at, at);
    int deleted = 0;
    for (const PlainEdit& e : edits.Edits())
        deleted += e.remove;
    return deleted;
}

} // namespace

int DeleteTrailingSpaces(CColorEditCore& core, FileLineRange lines)
{
    if (core.State().readOnly || !core.State().HasBuffers())
        return 0;
    lines = WithinText(core, lines);
    CPlainEdits edits;
    for (FileLine line = lines.first; line <= lines.last; ++line) {
        const std::string text = core.FileLineText(line);
        size_t keep = text.size();
        while (keep > 0 && IsBlank(text[keep - 1]))
            --keep;
        const int start = core.PlainAt(core.FileLineStart(line)).Value();
        edits.Add(start + static_cast<int>(keep), static_cast<int>(text.size() - keep), std::string());
    }
    return DeleteAll(core, edits);
}

int DeleteLeadingSpaces(CColorEditCore& core, FileLineRange lines, bool keepCommentBlanks)
{
    if (core.State().readOnly || !core.State().HasBuffers())
        return 0;
    lines = WithinText(core, lines);
    // The comment test asks the text's lexical model.
    CTextLex own;
    CTextLex& lex = LexFor(core, nullptr, own);
    CPlainEdits edits;
    for (FileLine line = lines.first; line <= lines.last; ++line) {
        const std::string text = core.FileLineText(line);
        const int start = core.PlainAt(core.FileLineStart(line)).Value();
        int n = 0;
        while (n < static_cast<int>(text.size()) && IsBlank(text[static_cast<size_t>(n)])) {
            if (keepCommentBlanks && IsLexComment(lex.ClassAt(core, start + n)))
                break;
            ++n;
        }
        edits.Add(start, n, std::string());
    }
    return DeleteAll(core, edits);
}

int DeleteEmptyLines(CColorEditCore& core, FileLineRange lines)
{
    if (core.State().readOnly || !core.State().HasBuffers())
        return 0;
    lines = WithinText(core, lines);
    // The line break of a line goes when the next line is empty and has a
    // line break of its own.
    const FileLine last(core.FileLineCount() - 1);
    CPlainEdits edits;
    for (FileLine line = lines.first; line <= lines.last && line + 1 < last; ++line) {
        if (core.FileLineEnd(line + 1) != core.FileLineStart(line + 1))
            continue;
        edits.Add(core.PlainAt(core.FileLineEnd(line)).Value(), 1, std::string());
    }
    return DeleteAll(core, edits);
}
