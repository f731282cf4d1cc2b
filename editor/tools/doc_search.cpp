#include "editor/tools/doc_search.h"

#include "editor/editctl/edit_core.h"
#include "editor/syntax/plain_lex.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const size_t kLineTextLimit = 32766;

// The editor's search flags of a request: whole words and case. A listing
// of every hit reads the text from its start whatever direction the dialog
// shows.
int EditorFlags(uint32_t flags)
{
    return static_cast<int>(flags & (kSearchWholeWords | kSearchMatchCase)) | kFindForward;
}

} // namespace

int SearchEditorView(const SearchView& view, const SearchRequest& request, bool suppressComments,
                     CFindInFilesOutput& output, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    CColorEditCore& core = *view.editor;
    const std::string text = request.text ? request.text : "";
    if (text.empty())
        return 0;
    // The text's own characters, as the file on disk holds them: a hit may
    // cross a soft break or a tab's fill, and lines and columns are the
    // file's.
    const CPlainText plain = core.Plain();
    // The comment test asks the document's lexical model, which the
    // rising hits extend no further than the last one.
    CLexComments comments(core);
    int hits = 0;
    for (PlainPos pos(0);;) {
        int length = 0;
        const PlainPos hit =
            core.FindPlain(text.c_str(), EditorFlags(request.flags) | kFindNoFocus, pos, PlainPos(-1), &length);
        if (hit.Value() < 0)
            break;
        if (output.CancelRequested()) {
            if (cancelled)
                *cancelled = true;
            break;
        }
        if (!(suppressComments && comments.InComment(hit))) {
            const FileLine line = plain.LineOf(hit);
            const PlainPos lineStart = plain.LineStart(line);
            std::string lineText = plain.Slice(lineStart, plain.LineEnd(line));
            if (lineText.size() > kLineTextLimit)
                lineText.resize(kLineTextLimit);
            char numbers[40];
            std::snprintf(numbers, sizeof numbers, "(%d,%d):", line.Value() + 1, hit - lineStart + 1);
            output.AppendLine(view.path + numbers + lineText, false);
            ++hits;
        }
        pos = hit + std::max(1, length);
    }
    return hits;
}

int SearchOpenDocuments(const std::vector<SearchView>& views, const SearchRequest& request,
                        bool suppressComments, CFindInFilesOutput& output)
{
    output.AppendLine(SearchHeaderLine(request.text), false);
    int hits = 0;
    for (const SearchView& view : views) {
        if (!view.editor)
            continue;
        bool cancelled = false;
        hits += SearchEditorView(view, request, suppressComments, output, &cancelled);
        if (cancelled) {
            // As on disk: the cancel line, no summary.
            output.AppendLine("Canceled by the operator", true);
            return hits;
        }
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
