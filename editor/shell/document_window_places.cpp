/*
 * Reads and puts back a document window's place through the document's first view, and activates,
 * minimises or finds child windows through the MDI frame it was given. A document without a view,
 * or a view without a parent frame, is left as it is.
 */
#include "editor/shell/document_window_places.h"

#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/view_lines.h"

#include "winui/mdi.h"

#include <algorithm>
#include <climits>

bool CDocumentWindowPlaces::GetDocumentPlace(COvantaDoc* doc, DocumentWindowPlace& place)
{
    COvantaView* view = doc->FirstView();
    if (!view)
        return false;
    // The workspace keeps the top line as a line of the file and the caret
    // as a plain position, which a new wrap or tab width does not move.
    place.topLine = TopFileLine(view->Editor()).Value();
    int start = 0, end = 0;
    view->Editor().GetSel(start, end);
    // Only the selection's start is kept, turned from an editor offset into a plain position; the
    // selection's end is not stored.
    place.caret = view->Editor().Core().PlainAt(start).Value();
    place.state = 0;
    if (winui::CFrameWnd* child = view->GetParentFrame())
        place.state = ::IsIconic(child->m_hWnd) ? 'm' : ::IsZoomed(child->m_hWnd) ? 'M' : 0;
    return true;
}

void CDocumentWindowPlaces::RestoreDocumentPlace(COvantaDoc* doc, long topLine, long caret, bool plain)
{
    COvantaView* view = doc->FirstView();
    if (!view)
        return;
    COvantaEditCtrl& edit = view->Editor();
    ::SetFocus(edit.m_hWnd);
    // The stored values are long; any above INT_MAX is cut to INT_MAX before use.
    const int top = static_cast<int>(std::min<long>(topLine, INT_MAX));
    const int stored = static_cast<int>(std::min<long>(caret, INT_MAX));
    int offset = 0;
    // With plain, the top is shown as a file line and the caret turned back from a plain position;
    // otherwise ShowUnmarkedPlace takes both values and its returned offset becomes the caret.
    if (plain) {
        ShowFileLineAtTop(edit.Core(), FileLine(top));
        offset = edit.Core().OffsetAt(PlainPos(stored));
    } else {
        offset = ShowUnmarkedPlace(edit.Core(), top, stored);
    }
    // The selection collapses to the caret, then text and scroll bar are redrawn for the new top,
    // and the view is told the caret moved.
    edit.SetSel(offset, offset, false, true);
    edit.InvalidateText(1);
    edit.UpdateVScrollBar(1);
    view->NotifyCaret();
}

void CDocumentWindowPlaces::MinimizeDocument(COvantaDoc* doc)
{
    if (COvantaView* view = doc->FirstView())
        if (winui::CFrameWnd* child = view->GetParentFrame())
            ::ShowWindow(child->m_hWnd, SW_MINIMIZE);
}

void CDocumentWindowPlaces::ActivateDocument(COvantaDoc* doc, bool maximize)
{
    winui::CView* view = doc->GetFirstView();
    winui::CFrameWnd* child = view ? view->GetParentFrame() : nullptr;
    if (!child)
        return;
    // The child is activated before it is maximised, so the window made large is the one just
    // brought forward.
    frame_.MDIActivate(child->m_hWnd);
    if (maximize)
        ::ShowWindow(child->m_hWnd, SW_MAXIMIZE);
}

COvantaDoc* CDocumentWindowPlaces::ActiveDocument(bool& maximized)
{
    COvantaView* view = ActiveOvantaView();
    winui::CFrameWnd* child = view ? view->GetParentFrame() : nullptr;
    // maximized is false whenever there is no active view of this type.
    maximized = child && ::IsZoomed(child->m_hWnd);
    return view ? view->GetOvantaDoc() : nullptr;
}

COvantaView* CDocumentWindowPlaces::ActiveOvantaView()
{
    winui::CFrameWnd* child = frame_.MDIGetActive();
    return child ? dynamic_cast<COvantaView*>(child->GetActiveView()) : nullptr;
}
