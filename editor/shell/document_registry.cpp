#include "editor/shell/document_registry.h"

#include "editor/shell/file_identity.h"
#include "editor/shell/ovantadoc.h"

#include <windows.h>

COvantaDoc* IDocumentRegistry::Find(DocumentId id) const
{
    if (!id)
        return nullptr;
    for (COvantaDoc* doc : Documents())
        if (doc->Id() == id)
            return doc;
    return nullptr;
}

COvantaDoc* IDocumentRegistry::FindFile(const std::string& path) const
{
    if (path.empty())
        return nullptr;
    // The name asked for is looked at once; one file is one document
    // whatever name it was reached by.
    const CFileIdentity wanted(path);
    for (COvantaDoc* doc : Documents())
        if (wanted.Names(doc->GetPathName()))
            return doc;
    return nullptr;
}
