// The functions tree's branch of a document: what the parsers' records
// become (order, class items, Perl and Verilog items), and the sync that
// puts a new branch in place of a shown one in a tree, here a tree in
// memory: after it the tree holds exactly the new branch in the tree's
// order, items that stay keep their place and only take their new record,
// and a sync stopped anywhere leaves a tree in order that a newer branch
// can be planned against.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "editor/browser/function_branch.h"
#include "editor/browser/function_tree_sync.h"

namespace {

using Lines = std::vector<std::string>;

void BranchLines(const std::vector<FunctionBranchItem>& items, int level, Lines& out)
{
    for (const FunctionBranchItem& item : items) {
        out.push_back(std::string(static_cast<size_t>(level) * 2, ' ') + item.label + "/" +
                      std::to_string(item.image));
        BranchLines(item.children, level + 1, out);
    }
}

Lines BranchLines(const FunctionBranch& branch)
{
    Lines out;
    BranchLines(branch.items, 0, out);
    return out;
}

const DocumentId kDoc(1);

FunctionBranch Build(FunctionListMode mode, const std::string& text)
{
    return BuildFunctionBranch(mode, text.c_str(), text.size(), kDoc, "C:\\src\\file");
}

TEST(FunctionBranch, CFunctionsInTheTreesOrderWithTheirClasses)
{
    const std::string text = "int zeta(int a)\r{\r    return a;\r}\r"
                              "class Box {\r    int w;\r};\r"
                              "int Box::Width()\r{\r    return w;\r}\r"
                              "Box::~Box()\r{\r}\r"
                              "static void alpha(void)\r{\r}\r"
                              // One name twice and once in other case: as found.
                              "int f(void)\r{\r}\r"
                              "int F(void)\r{\r}\r"
                              "#if A\r"
                              "int f(int a)\r{\r}\r"
                              "#endif\r";
    FunctionBranch branch = Build(FunctionListMode::kC, text);
    // By image (functions 0 before classes 4), then by name without case,
    // "~" not counted; equal names as the parser filed them.
    EXPECT_EQ(BranchLines(branch), (Lines{"alpha/0", "F/0", "f/0", "f/0", "zeta/0", "Box/4", "  ~Box/0",
                                          "  Width/0"}));
    EXPECT_EQ(CountFunctionItems(branch), 8u);
    const auto& items = branch.items;
    EXPECT_EQ(items[2].record->firstLine, 17);
    EXPECT_EQ(items[3].record->firstLine, 24);
    EXPECT_EQ(items[4].record->firstLine, 0);
    EXPECT_EQ(items[4].record->lastLine, 3);
    EXPECT_EQ(items[4].record->document, kDoc);
    EXPECT_EQ(items[4].record->owner, nullptr);
    EXPECT_EQ(items[4].record->file.value_or(""), "C:\\src\\file");
    // The class's item: the document, lines 0, the class name.
    EXPECT_EQ(items[5].record->document, kDoc);
    EXPECT_EQ(items[5].record->firstLine, 0);
    EXPECT_EQ(items[5].record->name.value_or(""), "Box");
    EXPECT_TRUE(items[5].sortedChildren);
    EXPECT_EQ(items[5].children[1].record->className.value_or(""), "Box");
    EXPECT_EQ(items[5].children[1].record->firstLine, 7);
    EXPECT_EQ(items[5].children[1].key, "width");
    EXPECT_EQ(items[5].children[0].key, "box");
}

TEST(FunctionBranch, PerlSubsAndVerilogBlocks)
{
    EXPECT_EQ(BranchLines(Build(FunctionListMode::kPerl, "sub beta {\r  return 1;\r}\rsub Alpha {\r}\r")),
              (Lines{"Alpha/17", "beta/17"}));
    const std::string verilog = "task blink;\rendtask\r"
                                "module top(clk, q);\r"
                                "  input clk;\r"
                                "  output q;\r"
                                "  assign q = clk;\r"
                                "  always @(posedge clk) begin : run\r  end\r"
                                "endmodule\r";
    FunctionBranch branch = Build(FunctionListMode::kVerilog, verilog);
    // The module (5) before the task (8); its groups of named blocks,
    // assigns and ports with their members as found.
    EXPECT_EQ(BranchLines(branch), (Lines{"top/5", "  top/13", "    run/6", "  top/14", "    q/9", "  top/15",
                                          "    clk/10", "    q/11", "blink/8"}));
    EXPECT_EQ(branch.items[0].children[2].record->name.value_or(""), "p_top");
    EXPECT_FALSE(branch.items[0].sortedChildren);
    EXPECT_EQ(branch.items[0].children[2].children[0].record->document, kDoc);
}

// --- the sync, in a tree in memory ----------------------------------------------

struct FakeItem {
    int serial = 0; // addresses come back once freed; serials do not
    std::string label;
    int image = 0;
    std::unique_ptr<CSymbolInfo> record;
    FakeItem* parent = nullptr;
    std::vector<FakeItem*> children;
};

class FakeTree : public IFunctionTreeEdit {
public:
    FakeItem root;
    std::map<FakeItem*, std::unique_ptr<FakeItem>> items;
    size_t inserted = 0, deleted = 0, relabelled = 0;
    int serials = 0;

    FakeItem* Of(void* handle)
    {
        auto* item = static_cast<FakeItem*>(handle);
        EXPECT_TRUE(item == &root || items.count(item)) << "a handle the tree does not hold";
        return item;
    }
    ShownFunctionItem InsertItem(void* parent, void* after, bool last, FunctionBranchItem& item) override
    {
        FakeItem* p = Of(parent);
        auto made = std::make_unique<FakeItem>();
        made->serial = ++serials;
        made->label = item.label;
        made->image = item.image;
        made->record = std::move(item.record);
        made->parent = p;
        auto at = p->children.begin();
        if (last)
            at = p->children.end();
        else if (after) {
            at = std::find(p->children.begin(), p->children.end(), static_cast<FakeItem*>(after));
            EXPECT_NE(at, p->children.end()) << "inserted after an item of another parent";
            if (at != p->children.end())
                ++at;
        }
        FakeItem* raw = made.get();
        p->children.insert(at, raw);
        items[raw] = std::move(made);
        ++inserted;
        ShownFunctionItem shown;
        shown.handle = raw;
        shown.data = raw;
        return shown;
    }
    void Erase(FakeItem* item)
    {
        for (FakeItem* child : item->children)
            Erase(child);
        items.erase(item);
    }
    void DeleteItem(void* handle) override
    {
        FakeItem* item = Of(handle);
        auto& siblings = item->parent->children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), item));
        Erase(item);
        ++deleted;
    }
    void UpdateItem(const ShownFunctionItem& shown, FunctionBranchItem& item) override
    {
        FakeItem* it = Of(shown.handle);
        EXPECT_EQ(shown.data, shown.handle);
        it->record = std::move(item.record);
        if (it->label != item.label || it->image != item.image)
            ++relabelled;
        it->label = item.label;
        it->image = item.image;
    }
    void MoveLines(const ShownFunctionItem& shown, int from, int by) override
    {
        CSymbolInfo& r = *Of(shown.handle)->record;
        if (r.firstLine >= from) {
            r.firstLine += by;
            r.lastLine += by;
        }
    }
};

// The tree's order, written out here: image (2 as 1), then the label in
// lower case without a leading "~".
std::string OrderKey(const std::string& label)
{
    std::string key = label.size() && label[0] == '~' ? label.substr(1) : label;
    std::transform(key.begin(), key.end(), key.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return key;
}

bool OrderLess(int imageA, const std::string& a, int imageB, const std::string& b)
{
    if (imageA != imageB)
        return imageA < imageB;
    return OrderKey(a) < OrderKey(b);
}

// Items of a random branch: functions (0) and classes (4) whose members
// are in order, and modules (5) whose members stand as found.
struct RandomItem {
    std::string label;
    int image;
    std::vector<RandomItem> children;
};

const char* const kNames[] = {"a", "B", "b", "c", "~c", "d", "e", "E", "f"};

std::vector<RandomItem> RandomLevel(std::mt19937& rng, int depth, bool sorted)
{
    std::vector<RandomItem> level(rng() % (depth == 0 ? 14 : 6));
    for (RandomItem& s : level) {
        s.label = kNames[rng() % (sizeof kNames / sizeof *kNames)];
        s.image = depth > 0 ? (sorted ? 0 : 6 + static_cast<int>(rng() % 2)) : std::vector<int>{0, 0, 4, 5}[rng() % 4];
        if (depth == 0 && s.image != 0)
            s.children = RandomLevel(rng, 1, s.image == 4);
    }
    if (sorted)
        std::stable_sort(level.begin(), level.end(),
                         [](const RandomItem& a, const RandomItem& b) { return OrderLess(a.image, a.label, b.image, b.label); });
    return level;
}

int g_line = 0;

std::vector<FunctionBranchItem> ItemsOf(const std::vector<RandomItem>& randomItems)
{
    std::vector<FunctionBranchItem> items;
    for (const RandomItem& s : randomItems) {
        FunctionBranchItem item;
        item.label = s.label;
        item.key = FunctionSortKey(s.label);
        item.image = s.image;
        item.record = std::make_unique<CSymbolInfo>();
        item.record->firstLine = ++g_line; // tells the records apart
        item.sortedChildren = s.image == 4;
        item.children = ItemsOf(s.children);
        items.push_back(std::move(item));
    }
    return items;
}

// The branch with the first lines its records got.
struct Target {
    FunctionBranch branch;
    std::vector<RandomItem> randomItems;
    Lines lines; // "label/image@line" of every item, depth first
};

void TargetLines(const std::vector<FunctionBranchItem>& items, int level, Lines& out)
{
    for (const FunctionBranchItem& item : items) {
        out.push_back(std::string(static_cast<size_t>(level) * 2, ' ') + item.label + "/" +
                      std::to_string(item.image) + "@" + std::to_string(item.record->firstLine));
        TargetLines(item.children, level + 1, out);
    }
}

Target MakeTarget(std::mt19937& rng)
{
    Target t;
    t.randomItems = RandomLevel(rng, 0, true);
    t.branch.items = ItemsOf(t.randomItems);
    TargetLines(t.branch.items, 0, t.lines);
    return t;
}

void TreeLines(const FakeItem& parent, int level, Lines& out)
{
    for (const FakeItem* item : parent.children) {
        out.push_back(std::string(static_cast<size_t>(level) * 2, ' ') + item->label + "/" +
                      std::to_string(item->image) + "@" + std::to_string(item->record->firstLine));
        TreeLines(*item, level + 1, out);
    }
}

// The levels that stand in the tree's order are in it.
void ExpectOrdered(const FakeItem& parent, bool sorted)
{
    for (size_t i = 1; sorted && i < parent.children.size(); ++i)
        EXPECT_FALSE(OrderLess(parent.children[i]->image, parent.children[i]->label, parent.children[i - 1]->image,
                               parent.children[i - 1]->label))
            << parent.children[i - 1]->label << " before " << parent.children[i]->label;
    for (const FakeItem* item : parent.children)
        ExpectOrdered(*item, item->image == 4);
}

// What the sync says the tree shows is what it shows.
void ExpectMirrors(const std::vector<ShownFunctionItem>& shown, const FakeItem& parent)
{
    ASSERT_EQ(shown.size(), parent.children.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].handle, parent.children[i]);
        EXPECT_EQ(shown[i].label, parent.children[i]->label);
        EXPECT_EQ(shown[i].key, FunctionSortKey(parent.children[i]->label));
        EXPECT_EQ(shown[i].image, parent.children[i]->image);
        ExpectMirrors(shown[i].children, *parent.children[i]);
    }
}

// The fewest items a change from one level to the other deletes and
// inserts: per key (image, label without case) the surplus of either side;
// a level as found is kept only when it is the same throughout.
void Fewest(const std::vector<RandomItem>& from, const std::vector<RandomItem>& to, bool sorted, size_t& deleted,
            size_t& inserted)
{
    if (!sorted) {
        bool same = from.size() == to.size();
        for (size_t i = 0; same && i < from.size(); ++i)
            same = from[i].label == to[i].label && from[i].image == to[i].image;
        if (!same) {
            deleted += from.size();
            inserted += to.size();
            for (const RandomItem& s : to)
                inserted += s.children.size();
            return;
        }
    }
    std::map<std::pair<int, std::string>, std::vector<const RandomItem*>> a, b;
    for (const RandomItem& s : from)
        a[{s.image, OrderKey(s.label)}].push_back(&s);
    for (const RandomItem& s : to)
        b[{s.image, OrderKey(s.label)}].push_back(&s);
    for (auto& [key, list] : a) {
        size_t kept = std::min(list.size(), b[key].size());
        deleted += list.size() - kept;
        for (size_t i = 0; i < kept; ++i)
            Fewest(list[i]->children, b[key][i]->children, key.first == 4, deleted, inserted);
    }
    for (auto& [key, list] : b) {
        size_t kept = std::min(list.size(), a[key].size());
        for (size_t i = kept; i < list.size(); ++i)
            inserted += 1 + list[i]->children.size();
    }
}

TEST(FunctionTreeSync, AFullRunChangesOnlyWhatDiffers)
{
    std::mt19937 rng(58);
    for (int round = 0; round < 300; ++round) {
        FakeTree tree;
        Target first = MakeTarget(rng);
        CFunctionBranchSync fill(&tree.root, {}, std::move(first.branch), true);
        ASSERT_TRUE(fill.Run(tree, [] { return true; }));
        std::vector<ShownFunctionItem> shown = fill.TakeShown();
        Lines lines;
        TreeLines(tree.root, 0, lines);
        ASSERT_EQ(lines, first.lines);
        ExpectMirrors(shown, tree.root);

        std::set<int> before;
        for (auto& entry : tree.items)
            before.insert(entry.first->serial);
        tree.inserted = tree.deleted = 0;
        Target second = MakeTarget(rng);
        CFunctionBranchSync sync(&tree.root, std::move(shown), std::move(second.branch), true);
        ASSERT_TRUE(sync.Run(tree, [] { return true; }));
        lines.clear();
        TreeLines(tree.root, 0, lines);
        EXPECT_EQ(lines, second.lines) << "round " << round;
        size_t deleted = 0, inserted = 0;
        Fewest(first.randomItems, second.randomItems, true, deleted, inserted);
        EXPECT_EQ(tree.inserted, inserted) << "round " << round;
        // The tree counts one deletion per item deleted with its children.
        size_t kept = 0;
        for (auto& entry : tree.items)
            kept += before.count(entry.first->serial);
        EXPECT_EQ(tree.items.size(), kept + inserted);
        EXPECT_EQ(sync.Changes().inserted, tree.inserted);
        EXPECT_EQ(sync.Changes().deleted, tree.deleted);
        ExpectMirrors(sync.TakeShown(), tree.root);
    }
}

TEST(FunctionTreeSync, StopsAnywhereAndNewerBranchesArePlannedAgainstWhatIsShown)
{
    std::mt19937 rng(4711);
    for (int round = 0; round < 200; ++round) {
        FakeTree tree;
        std::vector<ShownFunctionItem> shown;
        Target target;
        // Several branches one after the other, each sync stopped now and
        // then and some given up half-way for the next branch.
        for (int branch = 0; branch < 4; ++branch) {
            target = MakeTarget(rng);
            CFunctionBranchSync sync(&tree.root, std::move(shown), std::move(target.branch), true);
            const bool giveUp = branch < 3 && rng() % 2;
            for (int slice = 0;; ++slice) {
                int budget = static_cast<int>(rng() % 4);
                bool done = sync.Run(tree, [&] { return budget-- > 0; });
                ExpectOrdered(tree.root, true);
                if (done || (giveUp && slice == 2))
                    break;
            }
            shown = sync.TakeShown();
            ExpectMirrors(shown, tree.root);
            if (::testing::Test::HasFailure())
                return;
        }
        Lines lines;
        TreeLines(tree.root, 0, lines);
        EXPECT_EQ(lines, target.lines) << "round " << round;
    }
}

TEST(FunctionTreeSync, ASaveThatChangesNothingMovesNoItem)
{
    const std::string text = "int b(void)\r{\r}\rint a(void)\r{\r}\rclass K {\r};\rvoid K::m(void)\r{\r}\r";
    FakeTree tree;
    CFunctionBranchSync fill(&tree.root, {}, Build(FunctionListMode::kC, text), true);
    fill.Run(tree, [] { return true; });
    std::vector<ShownFunctionItem> shown = fill.TakeShown();
    std::vector<FakeItem*> items = tree.root.children;
    // Two lines more at the top: every record moves down, no item changes.
    tree.inserted = tree.deleted = 0;
    CFunctionBranchSync sync(&tree.root, std::move(shown), Build(FunctionListMode::kC, "\r\r" + text), true);
    EXPECT_TRUE(sync.Run(tree, [] {
        ADD_FAILURE() << "nothing to change in the tree";
        return true;
    }));
    EXPECT_EQ(tree.root.children, items);
    EXPECT_EQ(tree.inserted + tree.deleted + tree.relabelled, 0u);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->label, "a");
    EXPECT_EQ(items[0]->record->firstLine, 5);
    EXPECT_EQ(items[2]->children[0]->record->firstLine, 10);
    // A name in other case keeps its item and takes the new label.
    shown = sync.TakeShown();
    CFunctionBranchSync relabel(&tree.root, std::move(shown),
                                Build(FunctionListMode::kC, "int A(void)\r{\r}\rint b(void)\r{\r}\rclass K {\r};\r"
                                                            "void K::m(void)\r{\r}\r"),
                                true);
    relabel.Run(tree, [] { return true; });
    EXPECT_EQ(tree.root.children, items);
    EXPECT_EQ(items[0]->label, "A");
    EXPECT_EQ(tree.relabelled, 1u);
}

// Items as found (Verilog's groups): kept when all stay, else replaced.
TEST(FunctionTreeSync, LevelsAsFoundAreKeptWholeOrReplaced)
{
    const std::string module = "module top(clk, q);\r  input clk;\r  output q;\rendmodule\r";
    FakeTree tree;
    CFunctionBranchSync fill(&tree.root, {}, Build(FunctionListMode::kVerilog, module), false);
    fill.Run(tree, [] { return true; });
    FakeItem* top = tree.root.children.at(0);
    FakeItem* ports = top->children.at(0);
    tree.inserted = tree.deleted = 0;
    CFunctionBranchSync same(&tree.root, fill.TakeShown(), Build(FunctionListMode::kVerilog, "\r" + module), false);
    same.Run(tree, [] { return true; });
    EXPECT_EQ(tree.inserted + tree.deleted, 0u);
    EXPECT_EQ(ports->children.at(1)->record->firstLine, 3);
    // A port more: the group's members are made again, the rest stays.
    CFunctionBranchSync more(&tree.root, same.TakeShown(),
                             Build(FunctionListMode::kVerilog,
                                   "module top(clk, q);\r  input clk;\r  input en;\r  output q;\rendmodule\r"),
                             false);
    more.Run(tree, [] { return true; });
    EXPECT_EQ(tree.root.children.at(0), top);
    EXPECT_EQ(top->children.at(0), ports);
    EXPECT_EQ(tree.deleted, 2u);
    EXPECT_EQ(tree.inserted, 3u);
    Lines lines;
    TreeLines(tree.root, 0, lines);
    EXPECT_EQ(lines, (Lines{"top/5@0", "  top/15@0", "    clk/10@1", "    en/10@2", "    q/11@3"}));
}

} // namespace
