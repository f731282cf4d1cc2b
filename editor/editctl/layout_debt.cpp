#include "editor/editctl/layout_debt.h"

int CLayoutDebt::NewNode(int64_t gap)
{
    // xorshift: the priorities need only be spread, not secret.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    int t;
    if (!free_.empty()) {
        t = free_.back();
        free_.pop_back();
    } else {
        t = static_cast<int>(nodes_.size());
        nodes_.emplace_back();
    }
    Node& n = nodes_[static_cast<std::size_t>(t)];
    n.gap = n.sum = gap;
    n.priority = seed_;
    n.left = n.right = -1;
    ++count_;
    return t;
}

void CLayoutDebt::Free(int t)
{
    // Iterative: a tree cut off whole may be deep on one side.
    std::vector<int> pending;
    if (t >= 0)
        pending.push_back(t);
    while (!pending.empty()) {
        const int n = pending.back();
        pending.pop_back();
        const Node& node = nodes_[static_cast<std::size_t>(n)];
        if (node.left >= 0)
            pending.push_back(node.left);
        if (node.right >= 0)
            pending.push_back(node.right);
        free_.push_back(n);
        --count_;
    }
}

void CLayoutDebt::Clear()
{
    nodes_.clear();
    free_.clear();
    root_ = -1;
    count_ = 0;
}

void CLayoutDebt::Update(int t)
{
    Node& n = nodes_[static_cast<std::size_t>(t)];
    n.sum = Sum(n.left) + n.gap + Sum(n.right);
}

void CLayoutDebt::ShiftAll(int t, int64_t d)
{
    // Every node on the way to the first start holds it in its subtree.
    while (t >= 0) {
        Node& n = nodes_[static_cast<std::size_t>(t)];
        n.sum += d;
        if (n.left < 0) {
            n.gap += d;
            return;
        }
        t = n.left;
    }
}

int64_t CLayoutDebt::FirstOf(int t) const
{
    int64_t at = -1;
    while (t >= 0) {
        const Node& n = nodes_[static_cast<std::size_t>(t)];
        at = n.gap;
        t = n.left;
    }
    return at;
}

int CLayoutDebt::First() const
{
    return static_cast<int>(FirstOf(root_));
}

int CLayoutDebt::FirstFrom(int plain) const
{
    // Down the tree: a start at or behind the place is a candidate, and an
    // earlier one can only lie to its left.
    int64_t found = -1;
    int64_t before = 0;
    for (int t = root_; t >= 0;) {
        const Node& n = nodes_[static_cast<std::size_t>(t)];
        const int64_t at = before + Sum(n.left) + n.gap;
        if (at >= plain) {
            found = at;
            t = n.left;
        } else {
            before = at;
            t = n.right;
        }
    }
    return static_cast<int>(found);
}

void CLayoutDebt::Split(int t, int64_t x, int& l, int& r)
{
    // Walk down once: each node goes left or right of the cut by its
    // position, which is the sum of everything in front of it. The gaps
    // stay as they were; the first start of r then counts from the last
    // start of l, which is put right below.
    int* lHole = &l;
    int* rHole = &r;
    std::vector<int>& path = path_;
    path.clear();
    int64_t before = 0;
    while (t >= 0) {
        Node& n = nodes_[static_cast<std::size_t>(t)];
        const int64_t at = before + Sum(n.left) + n.gap;
        path.push_back(t);
        if (at < x) {
            *lHole = t;
            lHole = &n.right;
            before = at;
            t = n.right;
        } else {
            *rHole = t;
            rHole = &n.left;
            t = n.left;
        }
    }
    *lHole = -1;
    *rHole = -1;
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        Update(*it);
    ShiftAll(r, Sum(l));
}

int CLayoutDebt::JoinRaw(int l, int r)
{
    if (l < 0)
        return r;
    if (r < 0)
        return l;
    Node& a = nodes_[static_cast<std::size_t>(l)];
    Node& b = nodes_[static_cast<std::size_t>(r)];
    if (a.priority > b.priority) {
        const int right = JoinRaw(a.right, r);
        nodes_[static_cast<std::size_t>(l)].right = right;
        Update(l);
        return l;
    }
    const int left = JoinRaw(l, b.left);
    nodes_[static_cast<std::size_t>(r)].left = left;
    Update(r);
    return r;
}

int CLayoutDebt::Join(int l, int r)
{
    ShiftAll(r, -Sum(l));
    return JoinRaw(l, r);
}

void CLayoutDebt::Add(int plain)
{
    int l, r;
    Split(root_, plain, l, r);
    if (r < 0 || FirstOf(r) != plain)
        l = Join(l, NewNode(plain));
    root_ = Join(l, r);
}

void CLayoutDebt::Paid(int from, int to)
{
    if (to <= from)
        return;
    int l, m, r;
    Split(root_, from, l, r);
    Split(r, to, m, r);
    Free(m);
    root_ = Join(l, r);
}

void CLayoutDebt::Edited(int at, int removed, int inserted)
{
    if (root_ < 0)
        return;
    // Text inserted right at a position may have gone into the row in
    // front of it: the position stays with its character. A position on
    // a replaced character goes behind the replacement.
    int l, m = -1, r;
    Split(root_, at, l, r);
    if (removed > 0)
        Split(r, static_cast<int64_t>(at) + removed, m, r);
    ShiftAll(r, static_cast<int64_t>(inserted) - removed);
    if (m >= 0) {
        Free(m);
        // Positions that met keep one place.
        if (r < 0 || FirstOf(r) != static_cast<int64_t>(at) + inserted)
            l = Join(l, NewNode(static_cast<int64_t>(at) + inserted));
    }
    root_ = Join(l, r);
}

std::vector<int> CLayoutDebt::Starts() const
{
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(count_));
    // In order, without recursion: the tree's depth is only expected to
    // be logarithmic.
    std::vector<std::pair<int, int64_t>> stack;
    int t = root_;
    int64_t before = 0;
    while (t >= 0 || !stack.empty()) {
        while (t >= 0) {
            stack.emplace_back(t, before);
            t = nodes_[static_cast<std::size_t>(t)].left;
        }
        const auto top = stack.back();
        stack.pop_back();
        const Node& n = nodes_[static_cast<std::size_t>(top.first)];
        const int64_t at = top.second + Sum(n.left) + n.gap;
        out.push_back(static_cast<int>(at));
        before = at;
        t = n.right;
    }
    return out;
}
