#include "editor/browser/function_tree_sync.h"

#include <algorithm>
#include <utility>

// One level of the tree under change: the items it showed and those it is
// to show, walked together in the tree's order, and what it shows so far.
// The window's time is spent one item at a time: nothing is planned ahead,
// so that a stop can come after any item.
struct CFunctionBranchSync::Level {
    void* parent = nullptr;
    std::vector<ShownFunctionItem> shown;   // the items it showed; [i, end) are still in the tree
    std::vector<FunctionBranchItem> target; // the items to show; [j, end) are still to come
    bool sorted = true;
    bool same = false; // as found: every item stays as it is
    size_t i = 0, j = 0;
    std::vector<ShownFunctionItem> out; // the items shown now before i, in the tree's order
    void* previous = nullptr;           // the last of them
};

namespace {

bool Less(int imageA, const std::string& keyA, int imageB, const std::string& keyB)
{
    return FunctionKeyLess(imageA, keyA, imageB, keyB);
}

// Cheap steps (a record handed over) between two questions whether to go on.
const int kCheapSteps = 2048;

} // namespace

CFunctionBranchSync::CFunctionBranchSync(void* parent, std::vector<ShownFunctionItem> shown, FunctionBranch target,
                                         bool sorted)
{
    m_partial = target.partial && sorted;
    m_groups = std::move(target.groups);
    m_shiftFrom = target.shiftFrom;
    m_shiftBy = target.shiftBy;
    Enter(parent, std::move(shown), std::move(target.items), sorted);
}

void CFunctionBranchSync::MoveLines(IFunctionTreeEdit& tree, const ShownFunctionItem& item)
{
    if (m_shiftBy == 0)
        return;
    if (item.image == kImageFunction)
        tree.MoveLines(item, m_shiftFrom, m_shiftBy);
    for (const ShownFunctionItem& child : item.children)
        MoveLines(tree, child);
    ++m_counts.moved;
}

CFunctionBranchSync::~CFunctionBranchSync() = default;

void CFunctionBranchSync::Enter(void* parent, std::vector<ShownFunctionItem> shown,
                                std::vector<FunctionBranchItem> target, bool sorted)
{
    Level level;
    level.parent = parent;
    level.sorted = sorted;
    if (!sorted) {
        // As found: kept only when every item stays as it is.
        level.same = shown.size() == target.size();
        for (size_t k = 0; level.same && k < shown.size(); ++k)
            level.same = shown[k].image == target[k].image && shown[k].label == target[k].label;
    }
    level.shown = std::move(shown);
    level.target = std::move(target);
    // Not moved as it grows: a partial target's level keeps the items
    // that stay as well.
    level.out.reserve(level.target.size() + (m_partial && m_stack.empty() ? level.shown.size() : 0));
    m_stack.push_back(std::move(level));
}

bool CFunctionBranchSync::Done() const
{
    return m_stack.empty();
}

bool CFunctionBranchSync::Run(IFunctionTreeEdit& tree, const std::function<bool()>& more)
{
    int cheap = 0;
    while (!m_stack.empty()) {
        Level& l = m_stack.back();
        const bool oldLeft = l.i < l.shown.size(), newLeft = l.j < l.target.size();
        if (!oldLeft && !newLeft) {
            // The level is done: it is what its item shows below it.
            std::vector<ShownFunctionItem> out = std::move(l.out);
            m_stack.pop_back();
            if (m_stack.empty())
                m_result = std::move(out);
            else
                m_stack.back().out.back().children = std::move(out);
            continue;
        }
        enum { kKeep, kRemove, kAdd, kStay } kind;
        if (m_partial && m_stack.size() == 1 && oldLeft &&
            (!newLeft || Less(l.shown[l.i].image, l.shown[l.i].key, l.target[l.j].image, l.target[l.j].key))) {
            // An item the target does not pair: gone when its group is one
            // the target tells in full, else it stays.
            kind = std::binary_search(m_groups.begin(), m_groups.end(),
                                      FunctionGroup(l.shown[l.i].image, l.shown[l.i].key))
                       ? kRemove
                       : kStay;
        } else if (l.sorted) {
            // Both in the tree's order: equal items (by image and label
            // without case) stay, paired in order.
            if (oldLeft && newLeft && !Less(l.shown[l.i].image, l.shown[l.i].key, l.target[l.j].image, l.target[l.j].key) &&
                !Less(l.target[l.j].image, l.target[l.j].key, l.shown[l.i].image, l.shown[l.i].key))
                kind = kKeep;
            else if (!newLeft ||
                     (oldLeft && Less(l.shown[l.i].image, l.shown[l.i].key, l.target[l.j].image, l.target[l.j].key)))
                kind = kRemove;
            else
                kind = kAdd;
        } else {
            kind = l.same ? kKeep : oldLeft ? kRemove : kAdd;
        }
        bool changed = false;
        if (kind == kStay) {
            ShownFunctionItem& stays = l.shown[l.i++];
            MoveLines(tree, stays);
            l.previous = stays.handle;
            l.out.push_back(std::move(stays));
        } else if (kind == kRemove) {
            tree.DeleteItem(l.shown[l.i++].handle);
            ++m_counts.deleted;
            changed = true;
        } else {
            FunctionBranchItem& item = l.target[l.j++];
            ShownFunctionItem now;
            std::vector<ShownFunctionItem> below;
            if (kind == kKeep) {
                now = std::move(l.shown[l.i++]);
                below = std::move(now.children);
                now.children.clear();
                changed = now.label != item.label || now.image != item.image;
                tree.UpdateItem(now, item);
                if (changed)
                    ++m_counts.relabelled;
            } else {
                // Last when no item of the old ones is left behind it.
                const bool last = l.i >= l.shown.size();
                now = tree.InsertItem(l.parent, last ? nullptr : l.previous, last, item);
                ++m_counts.inserted;
                changed = true;
            }
            if (now.handle) {
                now.label = std::move(item.label);
                now.key = std::move(item.key);
                now.image = item.image;
                l.previous = now.handle;
                l.out.push_back(std::move(now));
                if (!below.empty() || !item.children.empty()) {
                    void* parent = l.out.back().handle;
                    const bool sorted = item.sortedChildren;
                    Enter(parent, std::move(below), std::move(item.children), sorted); // l is not used after this
                }
            }
        }
        if (changed || ++cheap >= kCheapSteps) {
            cheap = 0;
            if (!more())
                return Done();
        }
    }
    return true;
}

std::vector<ShownFunctionItem> CFunctionBranchSync::TakeShown()
{
    // Each level shows what it has done and the old items still behind;
    // a level below is what the last item done of the level above shows.
    std::vector<ShownFunctionItem> below;
    bool inner = false;
    while (!m_stack.empty()) {
        Level& l = m_stack.back();
        std::vector<ShownFunctionItem> items = std::move(l.out);
        if (inner)
            items.back().children = std::move(below);
        for (size_t k = l.i; k < l.shown.size(); ++k)
            items.push_back(std::move(l.shown[k]));
        below = std::move(items);
        inner = true;
        m_stack.pop_back();
    }
    return inner ? below : std::move(m_result);
}
