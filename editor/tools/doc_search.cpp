#include "editor/tools/doc_search.h"

#include "editor/editctl/edit_core.h"
#include "editor/syntax/lexical.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const size_t kLineTextLimit = 32766;

// The editor's search flags of a request: direction, whole words, case.
int EditorFlags(uint32_t flags)
{
    return static_cast<int>(flags & (kSearchDirectionMask | kSearchWholeWords | kSearchMatchCase));
}

} // namespace

int SearchEditorView(const SearchView& view, const SearchRequest& request, bool suppressComments,
                     CFindInFilesOutput& output)
{
    CColorEditCore& core = *view.editor;
    const std::string text = request.text ? request.text : "";
    if (text.empty())
        return 0;
    int selStart = 0, selEnd = 0;
    core.GetSel(selStart, selEnd);
    int hits = 0;
    int pos = 0;
    while (pos != -1) {
        core.SetSel(pos, pos, false, false);
        const int hit = core.FindText(text.c_str(), EditorFlags(request.flags) | kFindNoFocus, pos, -1, false);
        if (hit < 0)
            break;
        const char* buffer = reinterpret_cast<const char*>(core.GetTextBuffer());
        if (!(suppressComments && IsInsideComment(buffer + hit, buffer))) {
            // The hit's line and column as the file counts them, and the
            // whole line of the file (its own bytes, whatever the wrap).
            const FilePlace place = core.PlaceAt(hit);
            std::string lineText = core.FileLineText(place.line);
            if (lineText.size() > kLineTextLimit)
                lineText.resize(kLineTextLimit);
            char numbers[40];
            std::snprintf(numbers, sizeof numbers, "(%d,%d):", place.line.Value() + 1, place.column + 1);
            output.AppendLine(view.path + numbers + lineText, false);
            ++hits;
        }
        pos = hit + static_cast<int>(text.size());
    }
    core.SetSel(selStart, selEnd, false, false);
    return hits;
}

int SearchOpenDocuments(const std::vector<SearchView>& views, const SearchRequest& request,
                        bool suppressComments, CFindInFilesOutput& output)
{
    output.AppendLine(SearchHeaderLine(request.text), false);
    int hits = 0;
    for (const SearchView& view : views) {
        if (view.editor)
            hits += SearchEditorView(view, request, suppressComments, output);
    }
    output.AppendLine(DocumentSummaryLine(hits), true);
    output.SearchFinished();
    return hits;
}

int SearchCurrentDocument(const SearchView& active, const SearchRequest& request, bool suppressComments,
                          CFindInFilesOutput& output)
{
    if (!active.editor) {
        output.AppendLine(SearchHeaderLine(request.text), false);
        return 0;
    }
    return SearchOpenDocuments({active}, request, suppressComments, output);
}
