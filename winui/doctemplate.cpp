/*
 * Creates documents, frame windows and views from a template's factory functions and keeps each
 * template's open documents. CDocManager owns the templates. It routes New and Open to them, asks
 * for file names with the common file dialogs, and passes save and close requests on to every
 * template. Opening runs in a fixed order: resolve the path, reuse a document already open on it,
 * then create the document and its frame. The frame gets a creation context and builds the view
 * from it, and only then does the document read or start its contents. InitialUpdateFrame runs
 * last, and a failed read destroys the frame instead.
 */
#include "winui/doctemplate.h"

#include "winui/app.h"
#include "winui/doc.h"
#include "winui/mdi.h"
#include "winui/view.h"

#include <algorithm>
#include <cstdio>

namespace winui {

CDocTemplate::CDocTemplate(UINT resId, ObjectFactory docClass, ObjectFactory frameClass,
                           ObjectFactory viewClass)
    : m_nIDResource(resId), m_pDocClass(docClass), m_pFrameClass(frameClass),
      m_pViewClass(viewClass)
{
    // Holds the template's document strings, separated by '\n' and read by GetDocString.
    m_strDocStrings = LoadResourceString(resId);
    m_hMenuShared = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resId));
}

CDocTemplate::~CDocTemplate()
{
    // The documents outlive no template: close what is left without asking.
    while (!m_docList.empty()) {
        // The loop relies on OnCloseDocument taking the document out of the list. One still at the
        // back is popped here, so the loop always ends.
        CDocument* doc = m_docList.back();
        doc->OnCloseDocument();
        if (!m_docList.empty() && m_docList.back() == doc) {
            m_docList.pop_back(); // a document that does not delete itself
            doc->m_pDocTemplate = nullptr;
        }
    }
    // A menu still shown by a frame went with the frame's window.
    if (m_hMenuShared && IsMenu(m_hMenuShared))
        DestroyMenu(m_hMenuShared);
}

bool CDocTemplate::GetDocString(std::string& out, DocStringIndex index) const
{
    size_t start = 0;
    // Field n follows the nth '\n': in "A\nB\nC", index 1 gives "B". A missing field or an empty
    // one returns false.
    for (int i = 0; i < index; ++i) {
        start = m_strDocStrings.find('\n', start);
        if (start == std::string::npos) {
            out.clear();
            return false;
        }
        ++start;
    }
    size_t end = m_strDocStrings.find('\n', start);
    out = m_strDocStrings.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return !out.empty();
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    m_docList.push_back(doc);
    doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), doc), m_docList.end());
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CCmdTarget* object = m_pDocClass();
    CDocument* doc = dynamic_cast<CDocument*>(object);
    // A factory object that is not a document is deleted, and nullptr is returned.
    if (!doc) {
        delete object;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd*)
{
    if (!m_pFrameClass)
        return nullptr;
    CCmdTarget* object = m_pFrameClass();
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    // The context passes the document, view class and template along so the frame can create its
    // view.
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    // An MDI child without a menu of its own uses the template's shared menu.
    if (auto* child = dynamic_cast<CMDIChildWnd*>(frame))
        if (!child->m_hMenuShared)
            child->m_hMenuShared = m_hMenuShared;
    CWinApp* app = GetApp();
    HWND mainWnd = app ? app->m_hMainWnd : nullptr;
    if (!frame->LoadFrame(m_nIDResource,
                          WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, mainWnd,
                          &context)) {
        // A frame that failed to load is deleted here.
        delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* doc)
{
    std::string name;
    if (!GetDocString(name, docName))
        name = "Untitled";
    char number[16];
    // The counter is raised before use, so the first untitled document is "Untitled1" when the
    // template has no docName string.
    snprintf(number, sizeof number, "%u", ++m_nUntitledCount);
    doc->SetTitle((name + number).c_str());
}

CDocument* CDocTemplate::FindOpenDocument(const char* path) const
{
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    // A path too long for the buffer is compared as given.
    std::string wanted = n > 0 && n < sizeof full ? full : path;
    for (CDocument* doc : m_docList) {
        // Comparison is case-insensitive on full paths. Documents with no path yet never match.
        if (!doc->GetPathName().empty() && lstrcmpiA(doc->GetPathName().c_str(), wanted.c_str()) == 0)
            return doc;
    }
    return nullptr;
}

namespace {

// The active MDI document window of the main window and whether it is
// maximised. A new document window takes the maximised state over; when its
// opening fails and it goes again, the one before it gets it back.
struct ActiveMdiChild {
    HWND client = nullptr;
    HWND child = nullptr;
    BOOL maximized = FALSE;
};

ActiveMdiChild active_mdi_child()
{
    ActiveMdiChild a;
    CWinApp* app = GetApp();
    // A main window that is not an MDI frame gives an empty result, and give_back then does
    // nothing.
    auto* frame = app ? dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(app->m_hMainWnd)) : nullptr;
    if (!frame || !frame->m_hWndMDIClient)
        return a;
    a.client = frame->m_hWndMDIClient;
    a.child = reinterpret_cast<HWND>(
        ::SendMessageA(a.client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&a.maximized)));
    return a;
}

void give_back(const ActiveMdiChild& a)
{
    if (!a.child || !::IsWindow(a.child))
        return;
    // The maximised state is restored before activation, because the failed window took it over.
    if (a.maximized && !::IsZoomed(a.child))
        ::SendMessageA(a.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a.child), 0);
    ::SendMessageA(a.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a.child), 0);
}

} // namespace

CDocument* CDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible)
{
    // A relative name is resolved once, here: opening may change the
    // current folder (to the document's own), and the name set afterwards
    // must still be the file that was opened.
    char full[MAX_PATH];
    if (path) {
        DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
        if (n > 0 && n < sizeof full)
            path = full;
    }
    if (path) {
        // A document already open is brought forward instead of being opened twice.
        if (CDocument* open = FindOpenDocument(path)) {
            if (CView* view = open->GetFirstView())
                if (CFrameWnd* frame = view->GetParentFrame())
                    frame->ActivateFrame();
            return open;
        }
    }
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    // The document lives while its frame does: the frame's last view
    // closes it, also when the opening below fails.
    BOOL autoDelete = doc->m_bAutoDelete;
    // Switched off while the frame and its view are made, so a view lost during a failed creation
    // does not delete the document here. Afterwards the document is deleted only when no view
    // holds it.
    doc->m_bAutoDelete = FALSE;
    const ActiveMdiChild before = active_mdi_child();
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        if (doc->GetViews().empty())
            delete doc;
        return nullptr;
    }
    BOOL ok;
    if (!path) {
        SetDefaultTitle(doc);
        ok = doc->OnNewDocument();
    } else {
        ok = doc->OnOpenDocument(path);
        if (ok)
            doc->SetPathName(path);
    }
    if (!ok) {
        // The previous document window is reactivated afterwards.
        frame->DestroyWindow(); // its view goes, and the document with it
        give_back(before);
        return nullptr;
    }
    // Reached only when the document started or read its contents.
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

BOOL CDocTemplate::SaveAllModified()
{
    // Works on a copy, because saving may change the list. The first refusal or failed save stops
    // the loop and returns FALSE.
    std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs) {
        if (!doc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Works on a copy, because closing a document takes it out of m_docList.
    std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs)
        doc->OnCloseDocument();
}

CDocManager::~CDocManager()
{
    // The manager owns and deletes every template added to it.
    for (CDocTemplate* t : m_templateList)
        delete t;
}

void CDocManager::AddDocTemplate(CDocTemplate* docTemplate)
{
    m_templateList.push_back(docTemplate);
}

CDocument* CDocManager::OpenDocumentFile(const char* path)
{
    // Every template is searched for an open document before the first template opens the file.
    for (CDocTemplate* t : m_templateList) {
        if (CDocument* open = t->FindOpenDocument(path)) {
            if (CView* view = open->GetFirstView())
                if (CFrameWnd* frame = view->GetParentFrame())
                    frame->ActivateFrame();
            return open;
        }
    }
    return m_templateList.empty() ? nullptr : m_templateList.front()->OpenDocumentFile(path);
}

BOOL CDocManager::DoPromptFileName(std::string& fileName, const char* title, DWORD flags,
                                   BOOL openFileDialog, CDocTemplate* docTemplate)
{
    std::string filter;
    std::string name, ext;
    if (docTemplate && docTemplate->GetDocString(name, CDocTemplate::filterName) &&
        docTemplate->GetDocString(ext, CDocTemplate::filterExt)) {
        // The filter is a list of name and pattern pairs ended by an extra '\0'. For a filterExt
        // of ".txt" the pattern is "*.txt". The template's entry comes before "All Files".
        filter += name + '\0' + "*" + ext + '\0';
    }
    filter += std::string("All Files (*.*)") + '\0' + "*.*" + '\0' + '\0';
    char file[MAX_PATH] = {};
    // fileName is both the initial name and the result, cut to MAX_PATH - 1 characters.
    lstrcpynA(file, fileName.c_str(), sizeof file);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    CWinApp* app = GetApp();
    ofn.hwndOwner = app ? app->m_hMainWnd : nullptr;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title;
    ofn.Flags = flags | OFN_EXPLORER;
    BOOL ok = openFileDialog ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn);
    // fileName changes only when the dialog returns a name.
    if (ok)
        fileName = file;
    return ok;
}

void CDocManager::OnFileNew()
{
    if (!m_templateList.empty())
        m_templateList.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    std::string name;
    if (!DoPromptFileName(name, "Open", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    // Goes through the application when there is one; otherwise this manager opens the file
    // itself.
    if (CWinApp* app = GetApp())
        app->OpenDocumentFile(name.c_str());
    else
        OpenDocumentFile(name.c_str());
}

BOOL CDocManager::SaveAllModified()
{
    for (CDocTemplate* t : m_templateList) {
        if (!t->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL endSession)
{
    for (CDocTemplate* t : m_templateList)
        t->CloseAllDocuments(endSession);
}

int CDocManager::GetOpenDocumentCount() const
{
    int count = 0;
    // Sums the documents of every template.
    for (CDocTemplate* t : m_templateList)
        count += static_cast<int>(t->GetDocuments().size());
    return count;
}

} // namespace winui
