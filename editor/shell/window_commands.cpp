/*
 * Carries out the Window menu's commands, either by walking the registry's documents down to each
 * view's frame or by passing tiling, cascading and new windows to the main frame.
 */
#include "editor/shell/window_commands.h"

#include "editor/shell/document_registry.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/resource.h"

#include "winui/view.h"

BEGIN_MESSAGE_MAP(CWindowCommands, winui::CCmdTarget)
    ON_COMMAND(ID_RESTORE_ALL, &CWindowCommands::OnRestoreAll)
    ON_COMMAND(ID_CLOSE_ALL, &CWindowCommands::OnCloseAll)
    ON_COMMAND(ID_WINDOW_TILE_HORZ_CMD, &CWindowCommands::OnTileHorz)
    ON_COMMAND(ID_WINDOW_CASCADE_CMD, &CWindowCommands::OnCascadeWindows)
    ON_COMMAND(ID_WINDOW_NEW_CMD, &CWindowCommands::OnNewWindow)
    ON_COMMAND(ID_MINIMIZE_ALL, &CWindowCommands::OnMinimizeAll)
END_MESSAGE_MAP()

void CWindowCommands::ShowAll(int show)
{
    // A document with several views has each of their frames shown; a view without a parent frame
    // is skipped.
    for (COvantaDoc* doc : registry_.Documents())
        for (winui::CView* view : doc->GetViews())
            if (winui::CFrameWnd* frame = view->GetParentFrame())
                ::ShowWindow(frame->m_hWnd, show);
}

void CWindowCommands::OnCloseAll()
{
    // Nothing is closed when SaveAllModified returns false.
    if (registry_.SaveAllModified())
        registry_.CloseAllDocuments(false);
}
