/*
 * Answers the window tab control's questions about documents by looking each id up in the document
 * registry; an id it cannot find gives no window, not modified, an empty path and no properties
 * dialog. The maximise switch is read from the options on each call, so a changed option takes
 * effect at the next click.
 */
#include "editor/shell/window_tab_shell.h"

#include "editor/shell/document_registry.h"
#include "editor/shell/navigation_host.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/settings_profile.h"

#include <cstring>

bool COvantaWindowTabShell::IsOpen(DocumentId doc)
{
    return documents_.Find(doc) != nullptr;
}

HWND COvantaWindowTabShell::FrameOf(DocumentId id)
{
    COvantaDoc* doc = documents_.Find(id);
    COvantaView* view = doc ? doc->FirstView() : nullptr;
    if (!view || !view->m_hWnd)
        return nullptr;
    // A pane of a split window: the frame is the splitter's parent.
    HWND parent = ::GetParent(view->m_hWnd);
    // Starts empty so that, when the class name cannot be read, the search below finds nothing and
    // the view's own parent is returned.
    char cls[64] = "";
    ::GetClassNameA(parent, cls, sizeof cls);
    // Climbs one level only: a splitter whose class name contains "Splitter" gives way to its
    // parent.
    if (parent && std::strstr(cls, "Splitter"))
        parent = ::GetParent(parent);
    return parent;
}

bool COvantaWindowTabShell::IsModified(DocumentId id)
{
    COvantaDoc* doc = documents_.Find(id);
    return doc && doc->IsModified();
}

std::string COvantaWindowTabShell::PathOf(DocumentId id)
{
    COvantaDoc* doc = documents_.Find(id);
    return doc ? doc->GetPathName() : std::string();
}

void COvantaWindowTabShell::ShowProperties(DocumentId id)
{
    if (COvantaDoc* doc = documents_.Find(id))
        host_.ShowFileProperties(doc);
}

bool COvantaWindowTabShell::AltWndSize()
{
    return options_.altWndSize != 0;
}
