// Where the soft breaks of a wrapped text are not yet those a wrap of the
// whole text makes.
//
// An edit lays out again only the display lines near it, about a kilobyte
// behind it. In a very long line at the bare column every break behind the
// key would move; the rest of the line is left as it was and laid out
// later: a window lays out its page before it paints it or takes a key,
// and the rest a slice at a time while it is idle; a save that writes the
// soft breaks and printing lay out everything first. What is left is always a
// sound layout (no row wider than the column, every tab with its fill):
// only the row where the work stopped is shorter than the rule makes it,
// and the rows behind it are those the rule made from their own starts
// before the edit. Laying out again from that row therefore comes back to
// the old breaks at some row (the rest of the line is then the rule's) or
// at the line's end.
//
// The debt is the set of plain positions where such rows begin. Plain
// positions stay put when the text is laid out again, and every edit
// moves them.
#pragma once

#include <vector>

class CLayoutDebt {
public:
    bool Empty() const { return starts_.empty(); }
    // The first position that is owed; -1 when nothing is.
    int First() const { return starts_.empty() ? -1 : starts_.front(); }
    void Add(int plain);
    // What was owed at the positions in [from, to) is laid out.
    void Paid(int from, int to);
    void Clear() { starts_.clear(); }

    // The plain range [at, at + removed) became inserted characters. A
    // position stays on its character; one whose character was replaced
    // goes behind the replacement, in front of what is left of its row.
    void Edited(int at, int removed, int inserted);

    const std::vector<int>& Starts() const { return starts_; }

private:
    std::vector<int> starts_; // sorted, no two alike
};
