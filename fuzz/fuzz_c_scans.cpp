// The C scans of the functions tree and the source browser over a source
// text (the input): function definitions, variables, prototypes and the
// keyword scans, on the text as a file gives it and as the editor holds it
// (CR line ends). And the lexer's one-pass forms: the runs index and the
// forward cursor give the scanner's class at every byte, and the editor's
// lexical view of the text under a wrap (bare or on words, at a column the
// input's first byte picks) gives the classes of the text unwrapped, also
// after an edit that keeps the classes in front of it; so do the classes a
// model hands over, gone on past where it stood.
#include "editor/browser/function_scan.h"
#include "editor/browser/keyword_scan.h"
#include "editor/symbols/symbol_info.h"
#include "editor/symbols/c_functions.h"
#include "editor/symbols/variable_scan.h"
#include "editor/syntax/lex_map.h"
#include "editor/syntax/lexer.h"
#include "editor/syntax/plain_lex.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

void ScanAll(const std::string& text)
{
    const std::string path = "fuzz.c";
    CSymbolMap functions, classes;
    ParseCFunctions(text.c_str(), text.size(), functions, DocumentId(), path, &classes);
    CSymbolMap browserFunctions(kKindFunction), variables(64);
    ParseFunctionDefinitions(text.c_str(), text.size(), browserFunctions, path, DocumentId(), &variables);
    const ScanText src{text.c_str(), text.size(), path};
    CSymbolMap globals(64), prototypes(128);
    ScanGlobalVariables(src, 0, text.size(), globals);
    ScanFunctionDeclarations(src, 0, text.size(), prototypes);
    const struct {
        const char* keyword;
        KeywordParser parser;
    } scans[] = {{"#define", ParseDefine}, {"typedef", ParseTypedef}, {"enum", ParseEnum},
                 {"struct", ParseStruct},  {"union", ParseStruct}};
    for (const auto& s : scans) {
        CSymbolMap map(32);
        ScanTextForKeyword(s.keyword, s.parser, text.c_str(), text.size(), map, path);
    }
    std::vector<std::string> calls;
    const CLexRuns lexClasses(text.c_str(), static_cast<int>(text.size()));
    size_t pos = 0, blockEnd = 0;
    while (pos < text.size() && FindNextBlock(text.c_str(), text.size(), pos, blockEnd)) {
        FUZZ_CHECK(blockEnd >= pos && blockEnd < text.size());
        CollectCalls(text.c_str(), pos, blockEnd, true, calls, lexClasses);
        pos = pos + 1;
    }
}

// The classes of the plain text as the scanner gives them byte by byte.
std::vector<LexClass> Classes(const std::string& text)
{
    std::vector<LexClass> out;
    LexState state;
    const char* end = text.c_str() + text.size();
    for (const char* p = text.c_str(); p < end; ++p)
        out.push_back(LexStep(state, p, end));
    return out;
}

void CheckLexer(const std::string& text, int wrap)
{
    const std::vector<LexClass> classes = Classes(text);
    const CLexRuns runs(text.c_str(), static_cast<int>(text.size()));
    CLexCursor cursor(text.c_str(), text.c_str() + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        FUZZ_CHECK(runs.At(static_cast<int>(i)) == classes[i]);
        if (i % 3 == 0)
            FUZZ_CHECK(cursor.ClassAt(text.c_str() + i) == classes[i]);
    }
    // Classes handed over by a model that came as far as a place the wrap
    // byte picks, the pass gone on past them, and the map of a stretch of
    // them: the scanner's classes.
    {
        const int n = static_cast<int>(text.size());
        CLexRuns model;
        model.FeedOn(text.c_str(), n, n * wrap / 64);
        const CLexRuns gone = ClassesGoneOn(text.c_str(), n, model.CopyClasses());
        const int from = n / 3, to = n - n / 5;
        const CLexMap stretch(text.c_str() + from, static_cast<size_t>(to - from), gone, static_cast<size_t>(from));
        for (int i = 0; i < n; ++i) {
            FUZZ_CHECK(gone.At(i) == classes[static_cast<size_t>(i)]);
            if (i >= from && i < to)
                FUZZ_CHECK(stretch.At(text.c_str() + i) == classes[static_cast<size_t>(i)]);
        }
    }
    // The editor's text: no bytes it keeps for itself, CR line ends.
    std::string plain;
    for (char c : text)
        if (c != 0 && c != 1 && c != 2 && c != '\n')
            plain += c;
    CColorEditCore core;
    if (core.SetText(plain.c_str()) != 1)
        return;
    if (wrap > 2)
        core.SetWordWrap(wrap / 2, wrap % 2 == 1);
    const std::vector<LexClass> expected = Classes(plain);
    CTextLex lex;
    FUZZ_CHECK(PlainLength(core) == static_cast<int>(plain.size()));
    for (size_t i = 0; i < plain.size(); ++i)
        FUZZ_CHECK(lex.ClassAt(core, static_cast<int>(i)) == expected[i]);
    // An edit two thirds in: the classes kept in front of it and those
    // found again behind it are those of the new text.
    const int at = static_cast<int>(plain.size() * 2 / 3);
    const int removed = std::min(wrap % 3, static_cast<int>(plain.size()) - at);
    static const char* const kInserted[] = {"/*", "*/", "\"", ""};
    const char* inserted = kInserted[wrap % 4];
    const uint32_t before = core.State().version;
    core.SetPlainSel(PlainPos(at), PlainPos(at + removed), false, false);
    core.ReplaceSel(inserted, true, true);
    lex.Edited(core, at, before);
    plain.replace(static_cast<size_t>(at), static_cast<size_t>(removed), inserted);
    FUZZ_CHECK(PlainSlice(core, 0, PlainLength(core)) == plain);
    const std::vector<LexClass> edited = Classes(plain);
    for (size_t i = 0; i < plain.size(); ++i)
        FUZZ_CHECK(lex.ClassAt(core, static_cast<int>(i)) == edited[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string file = input;
    CSymbolMap functions(kKindFunction), variables(64), declarations(128);
    ScanFileFunctions(file, "fuzz.c", functions, &variables);
    std::string again = input;
    ScanFileDeclarations(again, "fuzz.c", declarations);
    ScanAll(input);
    std::string editor = input;
    NormalizeLineEnds(editor);
    ScanAll(editor);
    CheckLexer(input.size() > 1 ? input.substr(1) : std::string(), size > 0 ? data[0] % 64 : 0);
    return 0;
}
