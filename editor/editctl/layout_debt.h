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
// moves them. Replace all in one long line leaves a start behind every
// hit, and every later hit moves all of them: the starts are kept as the
// gaps between neighbours in a balanced tree (a treap ordered by place,
// each node holding the sum of its subtree's gaps), so that an edit moves
// every start behind it by changing one gap, in logarithmic time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CLayoutDebt {
public:
    bool Empty() const { return root_ < 0; }
    // The first position that is owed; -1 when nothing is.
    int First() const;
    // The first owed position at or behind plain; -1 when none is.
    int FirstFrom(int plain) const;
    void Add(int plain);
    // What was owed at the positions in [from, to) is laid out.
    void Paid(int from, int to);
    void Clear();

    // The plain range [at, at + removed) became inserted characters. A
    // position stays on its character; one whose character was replaced
    // goes behind the replacement, in front of what is left of its row.
    void Edited(int at, int removed, int inserted);

    // Every owed position, in order.
    std::vector<int> Starts() const;
    int Count() const { return count_; }

private:
    struct Node {
        int64_t gap = 0; // from the start in front (from 0 for the first)
        int64_t sum = 0; // of the gaps in this subtree
        uint32_t priority = 0;
        int left = -1, right = -1;
    };

    int NewNode(int64_t gap);
    void Free(int t);
    void Update(int t);
    // Adds d to the gap of the tree's first start: shifts all its starts.
    void ShiftAll(int t, int64_t d);
    // Cuts a tree whose positions count from 0 into the starts before x
    // and those at or after x; both count from 0 again.
    void Split(int t, int64_t x, int& l, int& r);
    // Joins two trees counting from 0, every start of r behind those of l.
    int Join(int l, int r);
    int JoinRaw(int l, int r);
    int64_t Sum(int t) const { return t < 0 ? 0 : nodes_[static_cast<std::size_t>(t)].sum; }
    int64_t FirstOf(int t) const;

    std::vector<Node> nodes_;
    std::vector<int> free_;
    std::vector<int> path_; // Split's way down, kept to spare an allocation
    int root_ = -1;
    int count_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
};
