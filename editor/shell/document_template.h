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

private:
    DocumentServices services_;
};
