// Columns of the lines of the file, and the column commands that work at a
// column of the selected lines ("Fill selected Column", "Number selected
// Column", the blank shifts of a block of lines, the indent move).
//
// A column is counted as the line shows without word wrap: a tab reaches
// the next multiple of the tab width, every other character is one column;
// soft breaks and tab fill count for nothing. So a new wrap never moves a
// column, and a command puts its text at the same place of each line
// however many display rows the line takes.
#pragma once

#include <string>

#include "editor/editctl/edit_core.h"

class CLineColumns {
public:
    CLineColumns(const CColorEditCore& core, FileLine line);
    // The plain position where the line starts, its own bytes, its width.
    int Start() const { return start_; }
    const std::string& Text() const { return text_; }
    int Width() const { return ColumnOf(static_cast<int>(text_.size())); }
    // The column where the character at index of the line starts.
    int ColumnOf(int index) const;
    // The index of the character whose cells hold the column (a tab that
    // reaches over it); the line's length at or beyond its width.
    int IndexAt(int column) const;
    // Blanks and tabs at the line's start: their width and their count.
    int IndentWidth() const;
    int IndentLength() const;

private:
    int start_ = 0;
    int tabWidth_ = 4;
    std::string text_;
};

// The column of an offset in its file line.
int ColumnAt(const CColorEditCore& core, int offset);

// The range within the lines of the text; a last line below 0 stands for
// the text's last line.
FileLineRange WithinText(const CColorEditCore& core, FileLineRange lines);

// count > 0: count fill characters in at the column of every line of the
// range that reaches it; count < 0: up to -count characters taken out from
// the column there. The range must hold two lines at least. Caret and
// anchor stay on their text. One undo step; false when refused.
bool ShiftLinesAtColumn(CColorEditCore& core, int column, FileLineRange lines, int count, char fill);

// The fill text at the column of every line of the range (a line end
// refuses it): lines shorter than the column take it at their end with
// shorterToo (not the text's last line), padded out with blanks to the
// column with pad; with atLineEnd it goes to the end of every line that is
// not empty. With keepSelected the selection grows over everything put in,
// else the caret stays where it was. One undo step; false when refused.
bool FillLinesAtColumn(CColorEditCore& core, int column, FileLineRange lines, const std::string& text,
                       bool shorterToo, bool atLineEnd, bool pad, bool keepSelected);

// Numbers first, first + 1, ... at the column of the lines of the range
// (at the end of a shorter line, none on a too short last line of the
// text), decimal or hexadecimal (with "0x" when prefix is set), all as wide
// as the largest needs (decimal up to 5 digits, hexadecimal 2 to 6); a
// larger or negative number refuses. Selection as FillLinesAtColumn.
bool NumberLinesAtColumn(CColorEditCore& core, int column, FileLineRange lines, bool hex, bool prefix,
                         int first, bool keepSelected);
