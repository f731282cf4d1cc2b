// Line and column operations of the syntax-aware editor on a text core:
// deleting lines, shifting a block of lines by one column, the case of a
// stream or a column block, removing blanks and empty lines, counting code
// lines. Each works on the core's text, caret (the selection start) and
// anchor (the selection end) and records a command that changes many
// places as one undo step; the window recolours and repaints from the
// offset returned (-1 when nothing changed).
//
// A line here is a line of the file, whatever the wrap (text_lines.h); only
// the column block of ConvertColumnCase is a rectangle of display rows.
#pragma once

#include "editor/editctl/edit_core.h"

// Deletes the caret's line with its line break (to the text end on the last
// line) as one undoable deletion; the caret stays at the line start.
int DeleteLine(CColorEditCore& core);

// Deletes from the caret to the end of its line; the line break stays.
int DeleteToLineEnd(CColorEditCore& core);

// The block of lines from the caret's line to the anchor's line (the
// selected lines). False when the anchor is not on a later line than the
// caret.
bool GetBlockLines(const CColorEditCore& core, FileLineRange& lines);

// One blank at the caret's column of every line of the block; the caret
// moves one place right.
int ColumnInsertBlank(CColorEditCore& core);

// Removes the character left of the caret's column in every line of the
// block (not in column 0); caret and anchor move one place left.
int ColumnDeleteBlank(CColorEditCore& core);

// One blank at the caret in its line and at the start of every further line
// of the block; the caret moves one place right.
int IndentLinesByBlank(CColorEditCore& core);

// When the character before the caret is a blank and every further line of
// the block starts with one: deletes those blanks. Else nothing.
int UnindentLinesByBlank(CColorEditCore& core);

// Case modes of ConvertColumnCase and ConvertRangeCase.
enum : int {
    kCaseUpper = 1,
    kCaseLower = 2,
    kCaseCapitals = 4,
};

// Converts the column block between the character columns [leftColumn,
// rightColumn) of display rows [firstRow, lastRow], each piece clipped at
// its row's end, as one undo step. Capitals start every word (a run of
// letters and digits) upper case and lower the rest; a word cut by the
// left edge is passed over to its end.
int ConvertColumnCase(CColorEditCore& core, DisplayRow firstRow, DisplayRow lastRow, int leftColumn,
                      int rightColumn, int mode);

// Converts the stream [start, end) in place: upper or lower case, or
// capitals (a word the range starts inside of is passed over first; every
// following word, a run of letters and digits, starts upper case and goes
// on lower case; a soft break or tab fill inside a word does not end it).
// The range is read in the file's characters and written back one for one
// in place (CColorEditCore::OverwritePlain, one undo record). The start, or -1 when nothing was done
// (read-only, empty range).
int ConvertRangeCase(CColorEditCore& core, int start, int end, int mode);

// Blank-run removal over the lines (a last line below 0: to the last line
// of the text); a blank is a space or a tab. The deletions are one undo
// step; the caret keeps its place in the text that stays. Result: the
// number of characters deleted.
int DeleteTrailingSpaces(CColorEditCore& core, FileLineRange lines);
// With keepCommentBlanks, the deletion on a line stops at the first blank
// that lies in a comment.
int DeleteLeadingSpaces(CColorEditCore& core, FileLineRange lines, bool keepCommentBlanks);
// Deletes every line break of the lines that is followed by another line
// break (the empty lines after a line go).
int DeleteEmptyLines(CColorEditCore& core, FileLineRange lines);

// Lines that hold code: a character other than space and tab outside block
// comments and not starting a "//" comment. An unterminated "/*" is comment
// up to the text end.
int CountLinesOfCode(const CColorEditCore& core);
