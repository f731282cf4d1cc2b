// The views of the open documents as the frame's parts find them: the view
// an editor window belongs to, and the view of a document the user works
// in.
#pragma once

class CColorEdit;
class COvantaDoc;
class COvantaView;
class IDocumentRegistry;

// The view whose editor it is; null when no open document has it.
COvantaView* ViewOfEditor(IDocumentRegistry& registry, const CColorEdit& editor);
// The document's view that is active in its window (of a split window
// too), else its first; null when it has none.
COvantaView* CurrentView(COvantaDoc& doc);
