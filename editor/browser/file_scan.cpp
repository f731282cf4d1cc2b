/*
 * Runs every enabled browser scan over one file already in memory, and all of them share one
 * CLexMap built once per file. The keyword kinds (define, enum and the three type keywords) go
 * through a single ScanTextForKeywords pass. Then come global variables and function definitions,
 * then declarations; each of these is skipped once the stop flag is set. Type records collect in
 * three private maps, one per keyword, and reach the types map only through Finish. So call
 * ScanFile for every file first and Finish once at the end.
 */
#include "editor/browser/file_scan.h"

#include "editor/browser/browse_worker.h"
#include "editor/browser/function_scan.h"
#include "editor/browser/keyword_scan.h"
#include "editor/symbols/c_functions.h"
#include "editor/syntax/lex_map.h"
#include "editor/symbols/variable_scan.h"

CSourceFileScan::CSourceFileScan(unsigned flags, CBrowserMaps& maps, const std::atomic<bool>* stop,
                                 const ScanStatus* status)
    : m_flags(flags), m_maps(maps), m_stop(stop), m_status(status)
{
}

void CSourceFileScan::ScanFile(const std::string& path, std::string& text)
{
    // Line ends are made uniform before the lexical map is built, so the map's offsets match the
    // text that every scanner reads.
    NormalizeLineEnds(text);
    const CLexMap lex(text.c_str(), text.size());
    // Five slots, one for each keyword that can be enabled at the same time.
    KeywordScan keywords[5];
    size_t count = 0;
    if (m_flags & kBrowseDefines)
        keywords[count++] = {"#define", ParseDefine, &m_maps.defines};
    if (m_flags & kBrowseEnums)
        keywords[count++] = {"enum", ParseEnum, &m_maps.enums};
    if (m_flags & kBrowseTypes) {
        keywords[count++] = {"struct", ParseStruct, &m_structs};
        keywords[count++] = {"union", ParseStruct, &m_unions};
        keywords[count++] = {"typedef", ParseTypedef, &m_typedefs};
    }
    if (count)
        ScanTextForKeywords(keywords, count, text.c_str(), text.size(), path, m_stop, &lex);
    auto stopped = [&] { return m_stop && m_stop->load(std::memory_order_relaxed); };
    if ((m_flags & kBrowseFunctions) && !stopped()) {
        CSymbolMap* variables = (m_flags & kBrowseVariables) ? &m_maps.variables : nullptr;
        // Global variables go into the same map that ParseFunctionDefinitions also receives, and
        // only when kBrowseVariables accompanies kBrowseFunctions.
        if (variables)
            ScanGlobalVariables(ScanText{text.c_str(), text.size(), path, nullptr, &lex, m_status}, 0, text.size(),
                                *variables);
        // A default DocumentId stamps these records with no document, so they carry only the path.
        ParseFunctionDefinitions(text.c_str(), text.size(), m_maps.functions, path, DocumentId(), variables, &lex,
                                 m_status);
    }
    if ((m_flags & kBrowseDeclarations) && !stopped())
        ScanFunctionDeclarations(ScanText{text.c_str(), text.size(), path, nullptr, &lex, m_status}, 0, text.size(),
                                 m_maps.declarations);
}

void CSourceFileScan::Finish()
{
    // The staging maps are handed over one after the other, so all struct records precede all
    // union records, which precede all typedef records.
    m_maps.types.TakeRecords(m_structs);
    m_maps.types.TakeRecords(m_unions);
    m_maps.types.TakeRecords(m_typedefs);
}
