/*
 * Builds the template's three factories as lambdas that read services_ when called, so each
 * document, child frame and view gets the stored copy of the services; finding an open file is
 * left to the registry.
 */
#include "editor/shell/document_template.h"

#include "editor/shell/childfrm.h"
#include "editor/shell/document_registry.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovantaview.h"

COvantaDocTemplate::COvantaDocTemplate(UINT resId, const DocumentServices& services)
    : winui::CMultiDocTemplate(
          resId, [this]() -> winui::CCmdTarget* { return new COvantaDoc(services_); },
          [this]() -> winui::CCmdTarget* { return new CChildFrame(services_.options); },
          [this]() -> winui::CCmdTarget* { return new COvantaView(services_); }),
      services_(services)
{
}

winui::CDocument* COvantaDocTemplate::FindOpenDocument(const char* path) const
{
    // A null path finds nothing, and the lookup never opens a file.
    return path ? services_.registry.FindFile(path) : nullptr;
}
