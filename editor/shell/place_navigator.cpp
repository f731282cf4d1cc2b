// Showing a place: the editor it means, its window forward, caret and
// selection placed once, and the position history kept.
#include "editor/shell/place_navigator.h"

#include "editor/editctl/window/coloredit.h"
#include "editor/shell/view_lines.h"
#include "editor/tools/diag_target.h"

#include <algorithm>

COvantaDoc* CPlaceNavigator::OpenDocument(const std::string& path)
{
    return path.empty() ? nullptr : windows_.OpenDocument(path);
}

bool CPlaceNavigator::ShowPlace(const DocumentPlace& place)
{
    if (!place.record)
        return Show(place, nullptr);
    // Where the user is, taken before an opened file's window comes up.
    PositionEntry here;
    if (CColorEdit* active = windows_.ActiveEditor()) {
        here = PositionOf(*active);
    }
    return Show(place, &here);
}

PositionEntry PositionOf(CColorEdit& editor)
{
    int selStart = 0, selEnd = 0;
    editor.GetSel(selStart, selEnd);
    return PositionEntry{editor.m_hWnd, TopFileLine(editor), editor.Core().PlaceAt(selStart)};
}

bool CPlaceNavigator::ShowPlaceFrom(const DocumentPlace& place, const PositionEntry& left)
{
    return Show(place, &left);
}

void CPlaceNavigator::EditorActivated(HWND editor)
{
    if (!pending_.Empty() && pending_.hWnd != editor)
        history_.RecordPosition(pending_);
    pending_ = PositionEntry{};
}

CColorEdit* CPlaceNavigator::EditorOf(const DocumentPlace& place)
{
    if (place.editor)
        return ::IsWindow(place.editor->m_hWnd) ? place.editor : nullptr;
    if (place.document)
        return windows_.EditorOfDocument(place.document);
    if (place.path.empty())
        return nullptr;
    if (CColorEdit* open = windows_.EditorOfOpenFile(place.path))
        return open;
    return windows_.OpenFile(place.path);
}

bool CPlaceNavigator::Show(const DocumentPlace& place, const PositionEntry* left)
{
    // Windows that open, activate and take the focus on the way record
    // nothing: the place left is recorded once, when asked.
    const bool recording = history_.IsEnabled();
    history_.SetEnabled(false);
    CColorEdit* editor = EditorOf(place);
    if (editor) {
        windows_.BringForward(*editor);
        CColorEditCore& core = editor->Core();
        if (place.top)
            ShowFileLineAtTop(core, *place.top);
        if (place.at)
            diag::SelectTarget(core, *place.at, place.length);
        ::SetFocus(editor->m_hWnd);
        windows_.CaretPlaced(*editor);
        // A bar shown for a text the window holds whole would narrow the
        // window and move the text back to its start behind the caret.
        editor->UpdateVScrollBar(core.m_nVisibleLines < core.RowCount());
        editor->InvalidateText(1);
    }
    pending_ = PositionEntry{};
    history_.SetEnabled(recording);
    if (editor && left && !left->Empty())
        history_.RecordPosition(*left);
    return editor != nullptr;
}
