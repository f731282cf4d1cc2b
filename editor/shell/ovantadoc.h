// COvantaDoc: one open file in the shell. It owns the text's document
// (CTextDocument: the text, its undo pool of 400 records, its marks and its
// saved point), which the editor controls of all its views edit, and it
// watches it: the title's " *", the status bar's pane and the frame follow
// the document's "modified". It opens, saves and closes the file with its
// backups and the shell's bars.
#pragma once

#include "editor/editctl/document_id.h"
#include "editor/shell/document_services.h"

#include "editor/editctl/text_document.h"
#include "editor/syntax/syntax_template.h"
#include "editor/syntax/text_macro.h"

#include "winui/doc.h"

#include <memory>
#include <string>

class COvantaView;

class COvantaDoc : public winui::CDocument, private IDocumentWatcher {
public:
    explicit COvantaDoc(const DocumentServices& services);
    ~COvantaDoc() override;

    // The id the registry gave the document when it was made.
    DocumentId Id() const { return id_; }

    // The text's document says it (a save, an undo back to the saved text
    // or a changed line-end choice are all it reads).
    BOOL IsModified() override;
    // The title, with " *" while the text is changed, whoever sets it.
    void SetTitle(const char* title) override;
    // The title again, its " *" as the text is now.
    void RefreshTitle() { SetTitle(GetTitle().c_str()); }
    // The file is kept under its normal path (one spelling per file), and
    // the titles follow the rule of the registry's UpdateDocumentTitles.
    void SetPathName(const char* path, BOOL addToMRU = TRUE) override;
    // "Modified" is the text document's: the flag follows it, whatever the
    // caller asks.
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
    // The size of the file a save would write now (status bar).
    int DiskSize();

    // The text's document, which the controls of the views attach to.
    CTextDocument& Text() { return m_text; }
    CTextState& State() { return m_text.State(); }
    const CTextState& State() const { return m_text.State(); }
    // The file's syntax template, shared by the controls of all views.
    SyntaxTemplateRef* Template() { return &m_template; }
    // What the document was given when it was made.
    const DocumentServices& Services() const { return services_; }

private:
    // The window that owns the document's message boxes.
    HWND Owner() const;

    void DocumentChanged(CTextDocument& document, const TextDocumentEvent& event) override;

    DocumentServices services_;
    const DocumentId id_;
    CTextDocument m_text;
    SyntaxTemplateRef m_template;
    std::string m_strBackupPath;

    void DocumentOpened();
    // The text's tab width, typed tabs and wrap from the settings.
    void TakeTextForm();
    class CFileReports;
    std::unique_ptr<CFileReports> m_reports;
    // What the text macros' placeholders say for this document (a save
    // with no window showing it).
    TextMacroContext MacroContext() const;
    // Before a save to path: another document of that file is closed if
    // the user agrees; false when the save is not to happen.
    bool TakeOverFileOf(const char* path);
};
