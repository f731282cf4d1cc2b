// The main frame as the documents, views, bars and the editor control's
// shell reach it: one small interface per concern. The frame hands them
// out when it is made (MakeMainFrame); the application gives them to the
// document template, which hands them to every document and view it makes
// (DocumentServices).
#pragma once

class IBookmarkIndex;
class IDocumentRegistry;
class IDocumentEvents;
class IEditorSearchHost;
class IFrameWindow;
class IPositionTracker;
class IStatusSink;
class ISymbolSource;
class ITextMacroHost;

struct FrameLinks {
    IDocumentEvents* documents = nullptr;
    IStatusSink* status = nullptr;
    IBookmarkIndex* bookmarks = nullptr;
    ITextMacroHost* textMacros = nullptr;
    IFrameWindow* window = nullptr;
    IEditorSearchHost* search = nullptr;
    IPositionTracker* positions = nullptr;
    ISymbolSource* symbols = nullptr;
};

