// COvantaDocTemplate: the one template of Ovanta's documents. It makes each
// document, its child frame and its views, and gives the documents and
// views what they use (DocumentServices) through their constructors.
#pragma once

#include "editor/shell/document_services.h"

#include "winui/doctemplate.h"

class COvantaDocTemplate : public winui::CMultiDocTemplate {
public:
    COvantaDocTemplate(UINT resId, const DocumentServices& services);

    const DocumentServices& Services() const { return services_; }
    // The registry's document of the file, however the name spells it: a
    // file that is open is brought forward, never opened a second time.
    winui::CDocument* FindOpenDocument(const char* path) const override;

private:
    DocumentServices services_;
};
