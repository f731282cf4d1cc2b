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
    // A document keeps its file's normal path: the name asked for is
    // brought to the same form once.
    const std::string wanted = NormalFilePath(path);
    for (COvantaDoc* doc : Documents())
        if (!doc->GetPathName().empty() && lstrcmpiA(doc->GetPathName().c_str(), wanted.c_str()) == 0)
            return doc;
    return nullptr;
}
