/*
 * Normalizes a text's line ends in place to lone CRs, then hands the text to the function, global
 * variable or declaration scans, which read that form.
 */
#include "editor/browser/function_scan.h"

#include <algorithm>
#include <cstring>

#include "editor/symbols/c_functions.h"
#include "editor/symbols/variable_scan.h"

void NormalizeLineEnds(std::string& text)
{
    if (!std::memchr(text.data(), '\r', text.size())) {
        // LF line ends only: each becomes a CR in place.
        std::replace(text.begin(), text.end(), '\n', '\r');
        return;
    }
    // out trails i: a CR LF becomes one CR, a lone LF becomes a CR and a lone CR stays, so
    // "a\r\nb\nc" (7 bytes) becomes "a\rb\rc" (5 bytes).
    size_t out = 0;
    bool afterCr = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool cr = c == '\r';
        if (c == '\n') {
            if (afterCr) {
                afterCr = false;
                continue; // the LF of a CR LF
            }
            c = '\r';
        }
        // Only a kept CR sets this, so in CR LF LF just the first LF is dropped.
        afterCr = cr;
        text[out++] = c;
    }
    text.resize(out);
}

int ScanFileFunctions(std::string& text, const std::string& path, CSymbolMap& functions, CSymbolMap* variables)
{
    // The caller's text is changed here and stays normalized after the call.
    NormalizeLineEnds(text);
    if (variables)
        ScanGlobalVariables(ScanText{text.c_str(), text.size(), path}, 0, text.size(), *variables);
    return ParseFunctionDefinitions(text.c_str(), text.size(), functions, path, DocumentId(), variables);
}

int ScanFileDeclarations(std::string& text, const std::string& path, CSymbolMap& declarations)
{
    NormalizeLineEnds(text);
    return ScanFunctionDeclarations(ScanText{text.c_str(), text.size(), path}, 0, text.size(), declarations);
}
