// COvantaDoc: the storage of one open text (text and attribute buffers,
// selection, column block, flags and the pool of 400 undo records), shared
// by the editor controls of all its views, and the opening, saving and
// closing of its file with backups and the shell's bars.
#pragma once

#include "editor/editctl/document_id.h"
#include "editor/shell/document_services.h"

#include "editor/editctl/text_state.h"
#include "editor/editctl/undo_record.h"
#include "editor/syntax/syntax_template.h"

#include "winui/doc.h"

#include <string>

class COvantaView;

class COvantaDoc : public winui::CDocument {
public:
    explicit COvantaDoc(const DocumentServices& services);
    ~COvantaDoc() override;

    // The id the registry gave the document when it was made.
    DocumentId Id() const { return id_; }

    BOOL IsModified() override;
    // The title, with " *" while the text is changed, whoever sets it.
    void SetTitle(const char* title) override;
    // The title again, its " *" as the text is now.
    void RefreshTitle() { SetTitle(GetTitle().c_str()); }
    // The file is kept under its normal path (one spelling per file), and
    // the titles follow the rule of the registry's UpdateDocumentTitles.
    void SetPathName(const char* path, BOOL addToMRU = TRUE) override;
    void SetModifiedFlag(BOOL modified = TRUE) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(const char* path) override;
    BOOL OnSaveDocument(const char* path) override;
    void OnCloseDocument() override;
    BOOL SaveModified() override;
    BOOL DoSave(const char* path, BOOL replace = TRUE) override;
    // Frees the buffers: the class library calls it after the frames and
    // their views are gone.
    void DeleteContents() override;

    // Writes the backup and the text to path; non-zero when saved.
    BOOL SaveWithBackup(const char* path);
    // Hands path, first visible line and caret of the view to the recent
    // list; nothing for a document without a path.
    void StoreRecentPosition(COvantaView* view);
    COvantaView* FirstView() const;

    // The shared storage: the controls' shared pointers point here.
    CTextState& State() { return m_state; }
    const CTextState& State() const { return m_state; }
    // The file's syntax template, shared by the controls of all views.
    SyntaxTemplateRef* Template() { return &m_template; }
    // What the document was given when it was made.
    const DocumentServices& Services() const { return services_; }

private:
    // The window that owns the document's message boxes.
    HWND Owner() const;

    DocumentServices services_;
    const DocumentId id_;
    CTextState m_state;
    SyntaxTemplateRef m_template;
    CUndoList m_undoList;
    std::string m_strBackupPath;

    void DocumentOpened();
    // Before a save to path: another document of that file is closed if
    // the user agrees; false when the save is not to happen.
    bool TakeOverFileOf(const char* path);
};
