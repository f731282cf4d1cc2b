#include "editor/shell/find_engine.h"

#include "editor/editctl/text_search.h"
#include "editor/syntax/plain_lex.h"
#include "editor/syntax/syntax_template.h"
#include "editor/syntax/undo_step.h"
#include "editor/syntax/window/ncoloreditctrl.h"
#include "editor/tools/replace_text.h"

#include "winui/msgbox.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

const char search_caption[] = "Search";

int EditorFlags(const SearchRequest& request, bool forward)
{
    int flags = kFindNoFocus;
    if (forward)
        flags |= kFindForward;
    if (request.flags & kSearchWholeWords)
        flags |= kFindWholeWord;
    if (request.flags & kSearchMatchCase)
        flags |= kFindMatchCase;
    return flags;
}

// The first hit from an offset on (forward) or at or before it (backward),
// selected when select is set; -1 when there is none (the selection then
// stays). With the comment option the text's lexical model tells which hits
// lie in comments.
int FindFrom(CNColorEditCtrl& editor, const SearchRequest& request, const FindContext& context, int from,
             bool forward, bool select)
{
    if (from < 0 || (forward && from > editor.GetTextLength()))
        return -1;
    CLexComments comments(editor.Core(), &editor.Lex());
    return FindTextSkipComments(editor.Core(), request.text, EditorFlags(request, forward), from, forward ? -1 : 0,
                                select, context.skipComments ? &comments : nullptr);
}

int FindSelected(CNColorEditCtrl& editor, const SearchRequest& request, const FindContext& context, int from,
                 bool forward)
{
    return FindFrom(editor, request, context, from, forward, true);
}

int FindUnselected(CNColorEditCtrl& editor, const SearchRequest& request, const FindContext& context, int from,
                   bool forward)
{
    return FindFrom(editor, request, context, from, forward, false);
}

bool SameText(const std::string& a, const std::string& b, bool matchCase)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        if (x != y && (matchCase || std::tolower(x) != std::tolower(y)))
            return false;
    }
    return true;
}

// Replaces the selected hit; the caret stands behind the replacement.
// Returns the replacement's length, or -1 when the editor refused the
// change (a read-only text, no memory left): then nothing was replaced,
// and no later hit would be either.
int ReplaceSelectedHit(CNColorEditCtrl& editor, const SearchRequest& request)
{
    CColorEditCore& core = editor.Core();
    const std::string found = core.SelectedPlainText();
    const std::string replacement = ReplacementFor(request, found);
    const uint32_t version = core.State().version;
    const int from = core.PlainOffset(std::min(core.State().selStart, core.State().selEnd));
    editor.ReplaceSel(replacement.c_str(), true);
    if (core.State().version == version)
        return -1;
    editor.TextEditedFrom(from, version);
    return static_cast<int>(replacement.size());
}

// The selection as plain positions: what a replacement moves is counted in
// the text's own characters, which a new layout after it does not shift.
void PlainSelection(CNColorEditCtrl& editor, PlainPos* start, PlainPos* end)
{
    int s = 0, e = 0;
    editor.GetSel(s, e);
    *start = editor.Core().PlainAt(s);
    *end = editor.Core().PlainAt(e);
}

void AfterSearch(CNColorEditCtrl& editor, const FindContext& context)
{
    editor.SetFocus();
    if (context.caretMoved)
        context.caretMoved(editor);
}

bool HasText(const SearchRequest& request) { return request.text && *request.text; }

// Runs a replacement pass with redraw and the editor's colouring held off,
// and lets both go afterwards. The pass is one undo step of two
// records, the text it changed and the text it wrote, whatever the number
// of hits: a record per hit would overrun the document's undo pool, which
// then keeps only the last part of the pass.
class CBulkReplace {
public:
    CBulkReplace(CNColorEditCtrl& editor, const FindContext& context)
        : editor_(editor), context_(context), cursor_(SetCursor(LoadCursor(nullptr, IDC_WAIT))),
          step_(editor.Core())
    {
        editor_.HoldColouring(true);
        if (context_.frameRedraw)
            context_.frameRedraw(false);
    }
    ~CBulkReplace()
    {
        step_.End();
        // Coloured once now, by the user's setting: a user who colours
        // nothing keeps it so.
        editor_.HoldColouring(false);
        if (editor_.ColouringOn())
            editor_.ColorizeRange(0, editor_.GetTextLength());
        if (context_.frameRedraw)
            context_.frameRedraw(true);
        editor_.InvalidateText(1);
        SetCursor(cursor_);
    }

private:
    CNColorEditCtrl& editor_;
    const FindContext& context_;
    HCURSOR cursor_;
    CSingleUndoStep step_;
};

// Every hit from pos up to (not starting at or after) limit, -1 the text
// end; the search goes on behind each replacement. Positions are plain: a
// replacement lays its rows out again, which moves the offsets around it
// but not the text's own characters. Adds to *count.
void ReplaceForward(CNColorEditCtrl& editor, const SearchRequest& request, const FindContext& context, PlainPos pos,
                    PlainPos limit, int* count)
{
    CColorEditCore& core = editor.Core();
    for (;;) {
        const int hit = FindUnselected(editor, request, context, core.OffsetAt(pos), true);
        if (hit < 0)
            break;
        const PlainPos plainHit = core.PlainAt(hit);
        if (limit.Value() >= 0 && plainHit >= limit)
            break;
        FindSelected(editor, request, context, hit, true);
        PlainPos start, end;
        PlainSelection(editor, &start, &end);
        if (ReplaceSelectedHit(editor, request) < 0)
            break;
        ++*count;
        // The caret stands behind the replacement.
        PlainPos behind, unused;
        PlainSelection(editor, &behind, &unused);
        if (limit.Value() >= 0)
            limit = limit + ((behind - start) - (end - start));
        pos = behind;
    }
}

} // namespace

std::string ReplacementFor(const SearchRequest& request, const std::string& found)
{
    const std::string replacement = request.replacement ? request.replacement : "";
    if (request.flags & kSearchKeepCase)
        return AdaptReplacementCase(found, replacement);
    return replacement;
}

int FindNextInEditor(CNColorEditCtrl& editor, const SearchRequest& request, const FindContext& context)
{
    if (!HasText(request))
        return 0;
    int start = 0, end = 0;
    editor.GetSel(start, end);
    const uint32_t direction = request.flags & kSearchDirectionMask;
    int hit = -1;
    if (direction == kSearchForward) {
        hit = FindSelected(editor, request, context, end > start ? end : start, true);
    } else if (direction == kSearchBackward) {
        if (start > 0)
            hit = FindSelected(editor, request, context, start - 1, false);
    } else {
        // Both ways: a selected hit is passed over (one after its start);
        // a plain caret standing on a hit finds that hit.
        hit = FindSelected(editor, request, context, end > start ? start + 1 : start, true);
        if (hit < 0)
            hit = FindSelected(editor, request, context, 0, true);
    }
    if (hit < 0) {
        const bool lastHitSelected =
            SameText(editor.Core().SelectedPlainText(), request.text, (request.flags & kSearchMatchCase) != 0);
        const char* text = "Text not found";
        if (lastHitSelected && direction == kSearchForward)
            text = "End of document reached";
        else if (lastHitSelected && direction == kSearchBackward)
            text = "Begin of document reached";
        winui::ShowMessageBox(context.owner, text, search_caption, MB_OK | MB_ICONINFORMATION);
    }
    AfterSearch(editor, context);
    return hit < 0 ? -1 : 1;
}

int ReplaceNextInEditor(CNColorEditCtrl& editor, const SearchRequest& request, const FindContext& context)
{
    if (!HasText(request))
        return 0;
    int start = 0, end = 0;
    editor.GetSel(start, end);
    editor.SetSel(start, start, false, true);
    const bool forward = (request.flags & kSearchDirectionMask) != kSearchBackward;
    const int hit = FindUnselected(editor, request, context, start, forward);
    if (hit != start) {
        AfterSearch(editor, context);
        return 0;
    }
    FindSelected(editor, request, context, hit, forward);
    if (ReplaceSelectedHit(editor, request) < 0) {
        AfterSearch(editor, context);
        return 0;
    }
    FindNextInEditor(editor, request, context);
    return 1;
}

int ReplaceAllInEditor(CNColorEditCtrl& editor, const SearchRequest& request, const FindContext& context)
{
    if (!HasText(request))
        return 0;
    int count = 0;
    {
        CBulkReplace bulk(editor, context);
        int start = 0, end = 0;
        editor.GetSel(start, end);
        CColorEditCore& core = editor.Core();
        const PlainPos caret = core.PlainAt(start);
        const uint32_t direction = request.flags & kSearchDirectionMask;
        if (direction == kSearchBackward) {
            // Hits that end at or before the caret, the nearest first; each
            // further one ends at or before the start of the last. Text
            // before a replacement keeps its plain positions.
            PlainPos bound = caret;
            PlainPos pos = caret - 1;
            while (pos.Value() >= 0) {
                const int hit = FindSelected(editor, request, context, core.OffsetAt(pos), false);
                if (hit < 0)
                    break;
                PlainPos hitStart, hitEnd;
                PlainSelection(editor, &hitStart, &hitEnd);
                if (hitEnd <= bound) {
                    if (ReplaceSelectedHit(editor, request) < 0)
                        break;
                    ++count;
                    bound = hitStart;
                }
                pos = hitStart - 1;
            }
        } else {
            ReplaceForward(editor, request, context, caret, PlainPos(-1), &count);
            if (direction == kSearchBothWays)
                ReplaceForward(editor, request, context, PlainPos(0), caret, &count);
        }
    }
    AfterSearch(editor, context);
    return count;
}

int ReplaceAllFromStart(CNColorEditCtrl& editor, const SearchRequest& request, const FindContext& context)
{
    if (!HasText(request))
        return 0;
    int count = 0;
    {
        CBulkReplace bulk(editor, context);
        ReplaceForward(editor, request, context, PlainPos(0), PlainPos(-1), &count);
        editor.SetSel(0, 0, true, false);
    }
    if (context.caretMoved)
        context.caretMoved(editor);
    return count;
}
