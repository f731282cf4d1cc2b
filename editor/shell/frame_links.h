// The main frame as the documents, views, bars and the editor control's
// shell reach it: one small interface per concern. The frame hands them
// out when its object is made (MakeMainFrame), before its window and
// before any document; the application gives them to the document
// template, which hands them to every document and view it makes
// (DocumentServices). They hold as long as the frame: its window closes
// every document before it goes.
#pragma once

class IBookmarkIndex;
class IDocumentEvents;
class IEditorSearchHost;
class IFrameWindow;
class IPositionTracker;
class IStatusSink;
class ISymbolSource;
class ITextMacroHost;

struct FrameLinks {
    IDocumentEvents& documents;
    IStatusSink& status;
    IBookmarkIndex& bookmarks;
    ITextMacroHost& textMacros;
    IFrameWindow& window;
    IEditorSearchHost& search;
    IPositionTracker& positions;
    ISymbolSource& symbols;
};
