/*
 * Finds views by walking the registry's documents and each one's views; an editor matches only by
 * address, so it must be the very object a view holds.
 */
#include "editor/shell/document_views.h"

#include "editor/shell/document_registry.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"

COvantaView* ViewOfEditor(IDocumentRegistry& registry, const CColorEdit& editor)
{
    for (COvantaDoc* doc : registry.Documents())
        for (winui::CView* v : doc->GetViews())
            if (auto* view = dynamic_cast<COvantaView*>(v); view && &view->Editor() == &editor)
                return view;
    return nullptr;
}

COvantaView* CurrentView(COvantaDoc& doc)
{
    // The first view whose own frame names it active wins; with none, the document's first view
    // answers.
    for (winui::CView* v : doc.GetViews()) {
        winui::CFrameWnd* frame = v->GetParentFrame();
        if (frame && frame->GetActiveView() == v)
            return dynamic_cast<COvantaView*>(v);
    }
    return doc.FirstView();
}
