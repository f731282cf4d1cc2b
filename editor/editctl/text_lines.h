// The kinds of line and place in a text that holds its own layout.
//
// Tab fill (byte 1) and soft breaks (byte 2) stand in the text, so one
// offset has three readings: the line of the file it lies on (line ends
// only, whatever the wrap), the display row it is painted on (soft breaks
// end a row too while word wrap is on), and its place in the file (a file
// line and a column in the file's own bytes, which a new layout never
// moves). Each kind has a type of its own, so that a command meaning a line
// of the file cannot be handed a display row by mistake: the compiler
// refuses the mix.
#pragma once

namespace text_lines_detail {
// An index that converts to nothing else; Tag tells the kinds apart.
template <class Tag>
class Index {
public:
    constexpr Index() = default;
    constexpr explicit Index(int value) : value_(value) {}
    constexpr int Value() const { return value_; }

    constexpr bool operator==(Index o) const { return value_ == o.value_; }
    constexpr bool operator!=(Index o) const { return value_ != o.value_; }
    constexpr bool operator<(Index o) const { return value_ < o.value_; }
    constexpr bool operator<=(Index o) const { return value_ <= o.value_; }
    constexpr bool operator>(Index o) const { return value_ > o.value_; }
    constexpr bool operator>=(Index o) const { return value_ >= o.value_; }
    constexpr Index operator+(int n) const { return Index(value_ + n); }
    constexpr Index operator-(int n) const { return Index(value_ - n); }
    // The distance between two of the same kind.
    constexpr int operator-(Index o) const { return value_ - o.value_; }
    Index& operator++()
    {
        ++value_;
        return *this;
    }
    Index& operator--()
    {
        --value_;
        return *this;
    }

private:
    int value_ = 0;
};
struct FileLineTag {};
struct DisplayRowTag {};
struct PlainPosTag {};
} // namespace text_lines_detail

// A line of the file, 0-based: counts line ends (CR) only. The user's line
// numbers (the status bar, Go to line, every jump) are file lines + 1.
using FileLine = text_lines_detail::Index<text_lines_detail::FileLineTag>;

// A display row, 0-based: counts soft breaks too while word wrap is on.
// Painting, scrolling, the mouse, printing and column blocks speak of rows.
using DisplayRow = text_lines_detail::Index<text_lines_detail::DisplayRowTag>;

// An offset in the plain text (the text without tab fill and soft breaks):
// it stays where it is when the text is laid out again, so places kept
// across edits of the layout (undo, history, kept carets) are held in it.
using PlainPos = text_lines_detail::Index<text_lines_detail::PlainPosTag>;

// A place in the file: a file line and a column counted in the file's own
// bytes (a tab is one column; fill and soft breaks count for nothing).
struct FilePlace {
    FileLine line;
    int column = 0;

    bool operator==(const FilePlace& o) const { return line == o.line && column == o.column; }
    bool operator!=(const FilePlace& o) const { return !(*this == o); }
};

// The file lines first..last (both included) that a command on "the
// selected lines" works on.
struct FileLineRange {
    FileLine first;
    FileLine last;

    int Count() const { return last - first + 1; }
};
