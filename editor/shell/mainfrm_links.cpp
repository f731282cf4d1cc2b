// The small interfaces through which documents, views, bars and the
// editor control's shell reach the main frame and its parts, and what the
// frame does when a document is saved.
#include "editor/shell/mainfrm.h"

#include "editor/shell/frame_links.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"

MadeFrame MakeMainFrame(const FrameServices& services)
{
    auto* frame = new CMainFrame(services);
    return MadeFrame{frame, frame->Links()};
}

FrameLinks CMainFrame::Links()
{
    return FrameLinks{*this, m_status, m_bookmarks, m_macros, *this, m_search, m_navigation, m_browser};
}

void CMainFrame::DocumentSaved(COvantaDoc* doc, const std::string& previousPath)
{
    m_workspace.ProjectDocumentSaved(doc, previousPath);
    m_navigation.DocumentRenamed(doc);
    // The functions bar parses the saved text again (new and renamed
    // functions appear).
    m_browser.DocumentOpened(doc);
}
