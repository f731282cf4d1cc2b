// Function definitions of C and C++ texts for the functions tree and the
// source browser. The scan goes from "{" to "{" and judges each brace by
// what stands before it: a parameter list, a name, a header; it never looks
// inside a function body.
//
// Texts: [text, text + length) followed by a 0 byte; CR (or LF) ends a line.
// An editor's text comes as its own characters (the core's plain reader:
// no tab fill, no soft breaks). Lines are zero-based lines of the file: a
// function's first line is
// the line of its name, its last line the line of its closing brace.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/symbols/symbol_info.h"
#include "editor/syntax/lexer.h"
#include "editor/symbols/variable_scan.h"

class CLexMap;

// The editor's parser of an open document: files each function under its
// name without class part (kind 0), its class name in the class field and
// the class's record as its owner, the header up to the last ")" before the
// body as its display text. With a class map, class records ("class: NAME"
// under "NAME:"), members, parameters and locals go there too. Returns the
// number of functions filed, 0 when the text ends the scan early (a ")"
// without its "(" or a body without its "}"); records filed stay. With the
// text's lexical map the comment and literal tests are looked up there;
// the member, parameter and local scans tell status their texts.
// Whatever a body holds leaves the rest of the walk as it is: the walk can
// go on from behind any body (ResumeCFunctions).
int ParseCFunctions(const char* text, size_t length, CSymbolMap& functions, DocumentId document,
                    const std::string& path, CSymbolMap* classMap, const CLexMap* lex = nullptr,
                    const ScanStatus* status = nullptr);

// Where the walk of ParseCFunctions stands right behind a function's body:
// all that the rest of the walk takes from the text before that point, so
// that a walk resumed there with this state goes on as the whole walk
// does. Places are offsets into the text; kNoPlace for none.
struct CFunctionWalkState {
    static const size_t kNoPlace = static_cast<size_t>(-1);
    std::string blocks; // the open blocks, outermost first: 'n' looked through, 'b' any other
    // The open conditionals: the blocks open at their "#if", and whether the
    // walk passes over their alternatives.
    std::vector<std::pair<size_t, bool>> conditionals;
    std::string className;       // as the last brace directly inside a block named it
    size_t classSearch = 0;      // the lowest "class" keyword a brace may still take
    size_t handledClass = kNoPlace;
    size_t lastClass = kNoPlace; // the last keyword "class" in code before
    std::string lastClassName;   // the name behind it

    // Whether the rest of the editor's walk (without a class map) goes on
    // alike from the two states: the places of the class keywords tell it
    // nothing more than whether there is one and the name behind the last
    // (a brace takes the last keyword, which is never below the one a
    // brace took before).
    bool WalksOnAlike(const CFunctionWalkState& o) const
    {
        return blocks == o.blocks && conditionals == o.conditionals && className == o.className &&
               (lastClass == kNoPlace) == (o.lastClass == kNoPlace) && lastClassName == o.lastClassName;
    }
    bool operator==(const CFunctionWalkState& o) const
    {
        return WalksOnAlike(o) && classSearch == o.classSearch && handledClass == o.handledClass &&
               lastClass == o.lastClass;
    }
};

// A function body that the walk passed over: its "{" and "}", the lines of
// the function's name and of the "}", the record filed for it (none when
// the key already held one on that line) and the walk's state behind it.
struct CFunctionBody {
    size_t brace = 0;
    size_t close = 0;
    int nameLine = 0;
    int closeLine = 0;
    const std::string* key = nullptr;
    const CSymbolInfo* filed = nullptr;
    CFunctionWalkState after;
};

// The editor's parser (ParseCFunctions, no class map) from a place the walk
// left a body at: from is the byte behind that body's "}" (or 0 with a
// fresh state), on the file line fromLine; the text is read no further than
// to, the whole text [text, text + length) lying in place around it (lines
// end with CR). Each body passed over is told to body as the walk leaves
// it; a false answer ends the walk there. Returns false when the walk met a
// body without its end (before to). classes, when given, are the whole
// text's classes from its start (an open document's as its lexical model
// has them) and reach to; without them the stretch is classified by a pass
// of its own from from (the walk stands in code behind a body's "}").
bool ResumeCFunctions(const char* text, size_t length, size_t from, size_t to, int fromLine,
                      const CFunctionWalkState& state, CSymbolMap& functions, DocumentId document,
                      const std::string& path, const std::function<bool(const CFunctionBody&)>& body,
                      const CLexRuns* classes = nullptr);

// The browser's scan of a file (or document): the same walk, but the record
// keeps no class name, takes the map's kind, and shows the whole header up
// to the brace with its blanks collapsed. Returns the functions filed. With
// the text's lexical map the comment and literal tests are looked up there.
int ParseFunctionDefinitions(const char* text, size_t length, CSymbolMap& functions, const std::string& path,
                             DocumentId document, CSymbolMap* variables, const CLexMap* lex = nullptr,
                             const ScanStatus* status = nullptr);

// The next "{" at or after pos and its matching "}" (comments not skipped),
// as offsets; false when there is none.
bool FindNextBlock(const char* text, size_t length, size_t& pos, size_t& blockEnd);

// The names called in [from, to): each identifier before a "(" except the
// control words; a name already listed is listed again as "+NAME" only when
// markRepeats is set. A name in a comment is none; classes are those of the
// whole text (one pass, or an open document's model).
void CollectCalls(const char* text, size_t from, size_t to, bool markRepeats, std::vector<std::string>& names,
                  const CLexRuns& classes);
