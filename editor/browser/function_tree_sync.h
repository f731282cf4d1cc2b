// Puts a new branch of a document in place of the one the functions tree
// shows, changing only what differs: an item whose label (without case)
// and image stay keeps its place in the tree and only takes its new record
// (and its new label where the case changed); items that went are deleted,
// new ones inserted where the tree's order puts them. A save that changes
// a few functions changes a few items, however many the document holds.
//
// The work is done in steps that can stop at any item and go on later
// (between the window's messages): at every stop the tree is a valid tree
// in the tree's order, and TakeShown() tells what it holds, so that a newer
// branch can be planned against it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/browser/function_branch.h"

// An item as the tree shows it.
struct ShownFunctionItem {
    void* handle = nullptr; // the tree's item
    void* data = nullptr;   // what the tree keeps for it (its record's holder)
    int image = 0;
    std::string label;
    std::string key; // FunctionSortKey(label)
    std::vector<ShownFunctionItem> children;
};

// The changes the sync makes to the tree.
class IFunctionTreeEdit {
public:
    virtual ~IFunctionTreeEdit() = default;
    // Inserts item (taking its record) under parent: first when after is
    // null and last is false, last when last is true, else behind after.
    // The new item's handle and data; a null handle when the tree refused.
    virtual ShownFunctionItem InsertItem(void* parent, void* after, bool last, FunctionBranchItem& item) = 0;
    // Deletes the item with everything below it.
    virtual void DeleteItem(void* handle) = 0;
    // The item takes item's record, and its label or image when they
    // changed.
    virtual void UpdateItem(const ShownFunctionItem& shown, FunctionBranchItem& item) = 0;
    // A function's item that stays: its record's lines move by `by` when
    // its first line is at least from.
    virtual void MoveLines(const ShownFunctionItem& shown, int from, int by) = 0;
};

class CFunctionBranchSync {
public:
    // Readies the change of shown (the items under parent, in the tree's
    // order) into target. sorted: the items under parent stand in the
    // tree's order; otherwise they are kept only when all stay as they are
    // (else all are replaced, the new ones appended). Nothing is planned
    // ahead: the two are walked together as the tree is changed. A partial
    // target (sorted only) changes its groups; the other items stay, their
    // functions' lines moved.
    CFunctionBranchSync(void* parent, std::vector<ShownFunctionItem> shown, FunctionBranch target, bool sorted);
    ~CFunctionBranchSync();
    CFunctionBranchSync(const CFunctionBranchSync&) = delete;
    CFunctionBranchSync& operator=(const CFunctionBranchSync&) = delete;

    // Changes the tree until the branch is in place or more() says no
    // (asked after each change of the tree); true when in place.
    bool Run(IFunctionTreeEdit& tree, const std::function<bool()>& more);
    bool Done() const;
    // What the tree holds under parent now (also half-way); the sync is
    // over.
    std::vector<ShownFunctionItem> TakeShown();
    // Items deleted, inserted and given a new label or image so far, and
    // items that stayed with their lines moved.
    struct Counts {
        size_t deleted = 0, inserted = 0, relabelled = 0, moved = 0;
    };
    Counts Changes() const { return m_counts; }

private:
    // A level of the tree under change (function_tree_sync.cpp).
    struct Level;

    void Enter(void* parent, std::vector<ShownFunctionItem> shown, std::vector<FunctionBranchItem> target,
               bool sorted);
    void MoveLines(IFunctionTreeEdit& tree, const ShownFunctionItem& item);

    std::vector<Level> m_stack; // the levels under change, the deepest last
    // A partial target: its groups, and the lines that move.
    bool m_partial = false;
    std::vector<std::pair<int, std::string>> m_groups;
    int m_shiftFrom = 0, m_shiftBy = 0;
    std::vector<ShownFunctionItem> m_result;
    Counts m_counts;
};
