// Marks in the plain text of one document that follow its edits.
//
// A mark is a plain position (the text without tab fill and soft breaks)
// kept by the text itself, so that every edit moves it, whichever window
// made the edit, and undo moves it back: undo is an edit too. A mark
// stands before the character it was put on; text inserted right at it
// goes in front of it. When the text around a mark is replaced, the mark
// keeps its line within the replaced text as far as the new text has
// lines, else it goes to the replacement's end: the nearest place left.
// Where it stood in the replaced text is kept, so that the edit that puts
// that text back in its place (an undo) puts the mark back on it.
#pragma once

#include "editor/editctl/text_lines.h"

#include <string>
#include <utility>
#include <vector>

struct CTextState;

class CTextAnchors {
public:
    // A new mark at the plain position; its id (never 0).
    int Add(int plain);
    void Remove(int id);
    // The mark's plain position; -1 for an id that is not (or no more) here.
    int At(int id) const;
    bool Empty() const { return marks_.empty(); }
    // Whether a mark lies in the plain range [from, to).
    bool AnyIn(int from, int to) const;

    // The plain range [from, from + oldText.size()) became newText. Only
    // the part the two do not share at their ends counts as replaced.
    void Replaced(int from, const std::string& oldText, const std::string& newText);
    // Every mark goes no further than the text's plain length.
    void Clamp(int length);
    // The marks in [from, to) as id and offset from from.
    std::vector<std::pair<int, int>> Within(int from, int to) const;
    // While an undo runs, its edits move marks plainly (text removed takes
    // its marks to where it stood, text put in goes in front of a mark
    // there) and the undo record puts its own marks back; what was kept of
    // displaced text describes a history that is being taken back and goes.
    void SetUndoing(bool undoing);

    // Every mark: id and plain position.
    const std::vector<std::pair<int, int>>& All() const { return marks_; }
    void Set(int id, int plain);

private:
    // Marks that a replacement moved off their text: where they stood in
    // what it removed.
    struct Displaced {
        int id = 0;
        int start = 0;
        std::string removed;
        std::string inserted;
        std::vector<std::pair<int, int>> marks; // id, offset in removed
        // Entries whose text the replacement removed whole, their starts
        // counted from start: back with the removed text.
        std::vector<Displaced> nested;
    };
    // The most recent replacements kept this way.
    static const size_t kDisplacedKept = 1000;

    std::vector<std::pair<int, int>> marks_; // id, plain position
    bool undoing_ = false;
    std::vector<Displaced> displaced_;
    int nextDisplaced_ = 1;
    // The edit before, when it only took text away: text inserted at its
    // place right after it replaces what it took (a selection typed over,
    // a range replaced, is the two).
    struct Deletion {
        bool valid = false;
        int start = 0;
        std::string removed;
        int displaced = 0; // the entry it made (0: none)
        int ledOn = 0;     // the entry whose text it took (0: none)
    } last_;
    int next_ = 1;
};


// A mark at the start of a file line of the text (its last line beyond
// the end); its id.
int AddLineMark(CTextState& state, FileLine line);
// The file line a mark stands on (0 for a mark that is not there).
FileLine LineOfMark(const CTextState& state, int id);
// A change that writes bytes in place (a soft break made a line end, or
// back) moves no byte but changes plain positions: the marks are taken as
// offsets before it and set from them after it; so are the places where
// the layout is still owed (layout_debt.h).
struct MarkPlaces {
    std::vector<std::pair<int, int>> marks; // id and offset
    std::vector<int> owed;                  // offsets
};
MarkPlaces MarkOffsets(const CTextState& state);
void SetMarksAtOffsets(CTextState& state, const MarkPlaces& places);
