// A document's branch of the functions tree as the parsers give it: the
// items (functions, classes, Perl subs, Verilog blocks with their groups)
// with their images, labels and records, in the order the tree shows them.
// Made away from the window (the function-list worker builds it from a
// copy of the text), so that the window only puts it in place.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/symbols/symbol_info.h"

class CLexMap;
class CLexRuns;

// Modes of the tree.
enum class FunctionListMode { kC, kVerilog, kPerl };

// Images of the tree (bitmap 204).
enum : int {
    kImageFunction = 0,
    kImageProjectFile = 1,
    kImageFileItem = 2,
    kImageRoot = 3,
    kImageClass = 4,
    kImageNamedBlock = 6,
    kImageAssign = 9,
    kImageInput = 10,
    kImageOutput = 11,
    kImageInout = 12,
    kImageNamedBlocks = 13,
    kImageAssigns = 14,
    kImagePorts = 15,
    kImageOtherFile = 16,
};

// The tree's order of two items: by image (2 counted as 1), then by label
// without case, a leading "~" ignored.
bool FunctionItemLess(int imageA, const std::string& labelA, int imageB, const std::string& labelB);
// The label as that order compares it: lower case, without a leading "~".
std::string FunctionSortKey(const std::string& label);
// The same order on labels already made keys.
bool FunctionKeyLess(int imageA, const std::string& keyA, int imageB, const std::string& keyB);

struct FunctionBranchItem {
    std::string label;
    std::string key; // FunctionSortKey(label)
    int image = 0;
    std::unique_ptr<CSymbolInfo> record;
    std::vector<FunctionBranchItem> children;
    // Whether children stand in the tree's order (otherwise as found).
    bool sortedChildren = false;
};

// The items of one document, in the tree's order; items of equal order
// keep the order the parsers filed them in.
//
// A partial branch tells only what changed since the branch the tree
// shows: the groups listed (items of equal order: image, with 2 counted as
// 1, and sort key) stand in items in full, however many they hold now
// (none: the group is gone); the tree's items of every other group stay
// as they are, the functions among them (also below a class's item) with
// their lines moved: a record whose first line is at least shiftFrom moves
// by shiftBy lines.
struct FunctionBranch {
    std::vector<FunctionBranchItem> items;
    bool partial = false;
    std::vector<std::pair<int, std::string>> groups; // sorted
    int shiftFrom = 0;
    int shiftBy = 0;
};

// The group of an item: its image (2 counted as 1) and its sort key.
std::pair<int, std::string> FunctionGroup(int image, const std::string& key);

// Runs the mode's parsers over [text, text + length) (followed by a 0
// byte) and makes the branch: C functions under their class's item (image
// 4, made on first use) or directly in the branch; Perl subs; Verilog
// modules, functions and tasks, a module with a group for its named blocks,
// assigns and ports (groups and members as found). Records name the
// document and path. classes, when given, are the text's classes as far as
// the document's lexical model had come (the pass goes on past them over
// the text); without them the parse makes one pass of its own.
FunctionBranch BuildFunctionBranch(FunctionListMode mode, const char* text, size_t length, DocumentId document,
                                   const std::string& path, CLexRuns* classes = nullptr);

// A C function as the parse files it: its key and its record.
struct FoundCFunction {
    std::string key;
    CSymbolInfo record;
};

// The C functions of [text, text + length) (followed by a 0 byte) in the
// order the branch takes them (ParseCFunctions); returns what the parse
// returns.
int FindCFunctions(const char* text, size_t length, DocumentId document, const std::string& path,
                   std::vector<FoundCFunction>& found, const CLexMap* lex = nullptr);

// The C branch of those functions: each under its class's item (image 4,
// made on first use) or directly in the branch, in the tree's order. The
// second form copies each record once, straight into its item.
FunctionBranch MakeCBranch(std::vector<FoundCFunction> found, DocumentId document);
FunctionBranch MakeCBranch(const std::vector<const FoundCFunction*>& found, DocumentId document);

// The number of items in the branch, all levels.
size_t CountFunctionItems(const FunctionBranch& branch);
