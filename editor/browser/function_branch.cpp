/*
 * Builds the tree branch of one document's functions from a copy of its text. C texts go through
 * the C function parser and their functions are grouped under one item per class. Verilog texts
 * give modules, functions and tasks, with each module's named blocks, assigns and ports grouped
 * below it; Perl texts give subs. Every item gets a sort key when it is made, and siblings are
 * ordered by image class first and key second, with a stable sort so that equal keys keep the
 * parser's order.
 */
#include "editor/browser/function_branch.h"

#include <algorithm>
#include <map>
#include <memory>

#include "editor/symbols/c_functions.h"
#include "editor/symbols/script_parsers.h"
#include "editor/syntax/lex_map.h"
#include "editor/syntax/lexer.h"

namespace {

// File items and project files share one class, so the two kinds interleave by key instead of
// forming two runs.
int ImageClass(int image)
{
    return image == kImageFileItem ? kImageProjectFile : image;
}

// The key is computed once here, so the sorts compare stored keys instead of lowering labels
// again.
FunctionBranchItem MakeItem(const std::string& label, int image, std::unique_ptr<CSymbolInfo> record)
{
    FunctionBranchItem item;
    item.label = label;
    item.key = FunctionSortKey(label);
    item.image = image;
    item.record = std::move(record);
    return item;
}

void SortItems(std::vector<FunctionBranchItem>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const FunctionBranchItem& a, const FunctionBranchItem& b) {
        return FunctionKeyLess(a.image, a.key, b.image, b.key);
    });
}

void AddPerlItems(FunctionBranch& branch, const char* text, size_t length, DocumentId doc, const std::string& path,
                  const CLexRuns& classes)
{
    CSymbolMap found;
    const CLexMap lex(text, length, classes);
    ParsePerlSubs(text, length, found, doc, path, &lex);
    // A record without a name is labelled with its map key; the kind the parser stored becomes the
    // item's image.
    found.ReleaseRecords([&](const std::string& key, std::unique_ptr<CSymbolInfo> rec) {
        const std::string label = rec->name.value_or(key);
        const int kind = rec->kind;
        branch.items.push_back(MakeItem(label, kind, std::move(rec)));
    });
}

// A module's groups below it: its named blocks, assigns and ports (each
// group labelled with the module's name), the members as found.
std::vector<FunctionBranchItem> ModuleGroups(const char* text, size_t length, DocumentId doc,
                                             const CSymbolInfo& module, const std::string& label,
                                             const CLexRuns& classes)
{
    // The prefix marks only the group record's name: module "top" gives records "s_top", "k_top"
    // and "p_top", while each group is labelled "top".
    struct Group {
        const char* prefix;
        int image;
        std::vector<CSymbolInfo> members;
        std::vector<int> images;
    } groups[3] = {{"s_", kImageNamedBlocks, {}, {}}, {"k_", kImageAssigns, {}, {}}, {"p_", kImagePorts, {}, {}}};
    ParseVerilogNamedBlocks(text, length, module, groups[0].members, &classes);
    groups[0].images.assign(groups[0].members.size(), kImageNamedBlock);
    ParseVerilogAssigns(text, length, module, groups[1].members, &classes);
    groups[1].images.assign(groups[1].members.size(), kImageAssign);
    // All three port kinds append to one member list. The resize fills only the new tail with the
    // kind, so images stay aligned with members: two inputs then one output give input, input,
    // output.
    for (int kind : {kImageInput, kImageOutput, kImageInout}) {
        ParseVerilogPorts(text, length, module, groups[2].members, kind, &classes);
        groups[2].images.resize(groups[2].members.size(), kind);
    }
    std::vector<FunctionBranchItem> items;
    for (Group& g : groups) {
        // A group without members makes no item, so a module without assigns shows no assigns
        // group.
        if (g.members.empty())
            continue;
        auto record = std::make_unique<CSymbolInfo>();
        record->document = doc;
        record->name = g.prefix + label;
        FunctionBranchItem group = MakeItem(label, g.image, std::move(record));
        for (size_t i = 0; i < g.members.size(); ++i) {
            auto m = std::make_unique<CSymbolInfo>(g.members[i]);
            m->document = doc;
            // A member is labelled with the text its record holds, not with its name.
            const std::string memberLabel = m->text;
            group.children.push_back(MakeItem(memberLabel, g.images[i], std::move(m)));
        }
        items.push_back(std::move(group));
    }
    return items;
}

void AddVerilogItems(FunctionBranch& branch, const char* text, size_t length, DocumentId doc,
                     const std::string& path, const CLexRuns& classes)
{
    CSymbolMap found;
    ParseVerilogBlocks(text, length, found, doc, path, "module", "endmodule", &classes);
    ParseVerilogBlocks(text, length, found, doc, path, "function", "endfunction", &classes);
    ParseVerilogBlocks(text, length, found, doc, path, "task", "endtask", &classes);
    found.ReleaseRecords([&](const std::string& key, std::unique_ptr<CSymbolInfo> rec) {
        const std::string label = rec->name.value_or(key);
        const int kind = rec->kind;
        std::vector<FunctionBranchItem> groups;
        // Only modules get groups; functions and tasks stay leaves.
        if (kind == kImageVerilogModule)
            groups = ModuleGroups(text, length, doc, *rec, label, classes);
        FunctionBranchItem item = MakeItem(label, kind, std::move(rec));
        item.children = std::move(groups);
        branch.items.push_back(std::move(item));
    });
}

// Counts items at every depth: a module with two groups of three members counts 1 + 2 + 6 = 9.
size_t CountItems(const std::vector<FunctionBranchItem>& items)
{
    size_t n = items.size();
    for (const FunctionBranchItem& item : items)
        n += CountItems(item.children);
    return n;
}

} // namespace

std::string FunctionSortKey(const std::string& label)
{
    // Drops one leading tilde and lowers ASCII capitals only, so "~Foo" and "foo" get the same key
    // "foo".
    std::string key = !label.empty() && label[0] == '~' ? label.substr(1) : label;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

std::pair<int, std::string> FunctionGroup(int image, const std::string& key)
{
    return {ImageClass(image), key};
}

bool FunctionKeyLess(int imageA, const std::string& keyA, int imageB, const std::string& keyB)
{
    // Compares image classes first and keys bytewise after, so every item of a lower class sorts
    // before any item of a higher one.
    int a = ImageClass(imageA);
    int b = ImageClass(imageB);
    if (a != b)
        return a < b;
    return keyA < keyB;
}

bool FunctionItemLess(int imageA, const std::string& labelA, int imageB, const std::string& labelB)
{
    // Does the same comparison on labels, making each key on the spot.
    return FunctionKeyLess(imageA, FunctionSortKey(labelA), imageB, FunctionSortKey(labelB));
}

FunctionBranch BuildFunctionBranch(FunctionListMode mode, const char* text, size_t length, DocumentId document,
                                   const std::string& path, CLexRuns* known)
{
    // The text's classes: those handed over, the pass gone on past them to
    // the text's end, or one pass of its own, read by every scan.
    const int n = static_cast<int>(length);
    // Classes longer than the text belong to another text. Without them, C parses with no lex map,
    // and Verilog and Perl make their own pass.
    if (known && known->Length() > n)
        known = nullptr; // the classes of another text
    // Carries the handed-over pass on to the text's end, so that each scan reads classes covering
    // the whole copy.
    if (known)
        known->FeedOn(text, n, n);
    FunctionBranch branch;
    if (mode == FunctionListMode::kC) {
        std::vector<FoundCFunction> found;
        std::unique_ptr<CLexMap> lex;
        if (known)
            lex = std::make_unique<CLexMap>(text, length, *known);
        FindCFunctions(text, length, document, path, found, lex.get());
        return MakeCBranch(std::move(found), document);
    }
    CLexRuns own;
    // A pass of its own is made only when no classes came, and it is shared by every Verilog or
    // Perl scan.
    if (!known)
        own = CLexRuns(text, n);
    const CLexRuns& classes = known ? *known : own;
    if (mode == FunctionListMode::kVerilog)
        AddVerilogItems(branch, text, length, document, path, classes);
    else
        AddPerlItems(branch, text, length, document, path, classes);
    // Only the top level is sorted here; a module's groups stay in the order named blocks,
    // assigns, ports.
    SortItems(branch.items);
    return branch;
}

int FindCFunctions(const char* text, size_t length, DocumentId document, const std::string& path,
                   std::vector<FoundCFunction>& found, const CLexMap* lex)
{
    CSymbolMap map;
    const int count = ParseCFunctions(text, length, map, document, path, nullptr, lex);
    found.clear();
    map.ReleaseRecords([&](const std::string& key, std::unique_ptr<CSymbolInfo> rec) {
        rec->owner = nullptr; // nothing in the tree points into the parser's map
        // Moves each record out of the map, so the map holds only emptied records when it goes.
        found.push_back({key, std::move(*rec)});
    });
    return count;
}

namespace {

// The C branch of the functions that record(i) hands out, in the order the
// parser's map files them.
template <class Record>
FunctionBranch MakeCBranchOf(size_t count, Record record, DocumentId document)
{
    FunctionBranch branch;
    branch.items.reserve(count);
    // A class's item is made when its first member comes; members go below it.
    std::map<std::string, size_t> classes;
    std::vector<FunctionBranchItem> classItems;
    for (size_t i = 0; i < count; ++i) {
        std::string key;
        std::unique_ptr<CSymbolInfo> rec = record(i, key);
        const std::optional<std::string> className = rec->className;
        FunctionBranchItem item = MakeItem(key, kImageFunction, std::move(rec));
        if (!className) {
            branch.items.push_back(std::move(item));
            continue;
        }
        // The first member of a class creates its item. The item is flagged sortedChildren because
        // its children are sorted below.
        auto at = classes.find(*className);
        if (at == classes.end()) {
            auto c = std::make_unique<CSymbolInfo>();
            c->document = document;
            c->name = *className;
            classItems.push_back(MakeItem(*className, kImageClass, std::move(c)));
            classItems.back().sortedChildren = true;
            at = classes.emplace(*className, classItems.size() - 1).first;
        }
        // Members A::f, B::g and A::h give class items A with f and h, and B with g.
        classItems[at->second].children.push_back(std::move(item));
    }
    for (FunctionBranchItem& c : classItems) {
        SortItems(c.children);
        branch.items.push_back(std::move(c));
    }
    // Free functions and class items are mixed in one top-level sort by image class, then key.
    SortItems(branch.items);
    return branch;
}

} // namespace

FunctionBranch MakeCBranch(std::vector<FoundCFunction> found, DocumentId document)
{
    // Moves each key and record out of found, which the caller handed over by value.
    return MakeCBranchOf(
        found.size(),
        [&](size_t i, std::string& key) {
            key = std::move(found[i].key);
            return std::make_unique<CSymbolInfo>(std::move(found[i].record));
        },
        document);
}

FunctionBranch MakeCBranch(const std::vector<const FoundCFunction*>& found, DocumentId document)
{
    // Copies each key and record, leaving the pointed-to entries as they were.
    return MakeCBranchOf(
        found.size(),
        [&](size_t i, std::string& key) {
            key = found[i]->key;
            return std::make_unique<CSymbolInfo>(found[i]->record);
        },
        document);
}

size_t CountFunctionItems(const FunctionBranch& branch)
{
    return CountItems(branch.items);
}
