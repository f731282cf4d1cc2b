// Ovanta's documents and views in the test process, made by their template
// with what it hands them: a recording registry of the open documents, a
// settings place on a file of the test, the print state and the frame's
// status. Each view's editor control answers through a shell of its own;
// closing and saving reach the registry; tool macros read the place; the
// window commands and dropped files go through the registry.
#include "editor/shell/document_registry.h"
#include "editor/shell/bookmark_bar.h"
#include "editor/shell/bookmark_index.h"
#include "editor/shell/document_template.h"
#include "editor/shell/file_identity.h"
#include "editor/shell/file_prompt.h"
#include "editor/shell/find_engine.h"
#include "editor/shell/hand_over_receiver.h"
#include "editor/shell/navigation_controller.h"
#include "editor/shell/ovantaapp.h"
#include "editor/shell/ovanta_editor_shell.h"
#include "editor/shell/ovantadoc.h"
#include "editor/shell/ovanta_messages.h"
#include "editor/shell/ovantaview.h"
#include "editor/shell/print_state.h"
#include "editor/shell/resource.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/text_macros.h"
#include "editor/shell/window_commands.h"
#include "editor/syntax/syntax_colorizer.h"
#include "editor/syntax/syntax_template.h"
#include "editor/editctl/current_folder.h"
#include "editor/browser/browse_worker.h"
#include "editor/symbols/symbol_hits.h"

#include "controller_frame.h"
#include "frame_host.h"

#include "testing/kit/test_kit.h"
#include "winui/app.h"
#include "winui/msgbox.h"
#include "winui/profile.h"
#include "winui/splitter.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The open documents as the template's documents; what the documents and
// the commands ask of the registry is recorded.
class RecordingRegistry : public IDocumentRegistry {
public:
    struct Position {
        std::string path;
        int topLine;
        int selStart;
    };

    std::vector<COvantaDoc*> Documents() const override
    {
        std::vector<COvantaDoc*> docs;
        if (docTemplate)
            for (winui::CDocument* d : docTemplate->GetDocuments())
                docs.push_back(static_cast<COvantaDoc*>(d));
        return docs;
    }
    winui::CDocument* OpenDocumentFile(const char* path) override
    {
        opened.push_back(path);
        return nullptr;
    }
    winui::CDocument* OpenDocumentAt(const char* path, int line) override
    {
        opened.push_back(std::string(path) + " @" + std::to_string(line));
        return nullptr;
    }
    void NewDocument() override { ++newDocuments; }
    bool SaveAllModified() override
    {
        ++saveQuestions;
        return saveAllAnswer;
    }
    void CloseAllDocuments(bool endSession) override { closedAll.push_back(endSession); }
    void UpdateAllDocuments(ViewHint hint) override { hints.push_back(hint); }
    void UpdateDocumentTitles(winui::CDocument* doc) override { titled.push_back(doc); }
    void UpdateRecentFilePosition(const char* path, int topLine, int selStart) override
    {
        positions.push_back({path, topLine, selStart});
    }

    winui::CDocTemplate* docTemplate = nullptr;
    std::vector<std::string> opened;
    int newDocuments = 0;
    int saveQuestions = 0;
    bool saveAllAnswer = true;
    std::vector<bool> closedAll;
    std::vector<ViewHint> hints;
    std::vector<winui::CDocument*> titled;
    std::vector<Position> positions;
};

class CTestApp : public winui::CWinApp {};

// The shell a view gave its editor control.
COvantaEditorShell& ShellOf(COvantaView& view)
{
    return dynamic_cast<COvantaEditorShell&>(view.Editor().Shell());
}

// The bookmark bar on the test's frame, as the views reach it.
class BarBookmarks : public IBookmarkIndex, public IBookmarkBarHost {
public:
    CBookmarkBar bar{*this};

    // Its bookmarks' lines in the bar's order.
    std::vector<int> Lines() const
    {
        std::vector<int> lines;
        for (int i = 0; i < bar.Count(); ++i)
            lines.push_back(bar.Record(i)->line.Value());
        return lines;
    }

    bool HasBookmark(const CNColorEditCtrl& editor, FileLine line) const override
    {
        return bar.HasBookmark(IdOf(editor), line) != 0;
    }
    bool AddBookmarkAt(CNColorEditCtrl& editor, FileLine line, const std::string& name) override
    {
        BookmarkRecord r;
        r.doc = IdOf(editor);
        r.line = line;
        r.szName = name;
        return bar.AddBookmark(r) >= 0;
    }
    void RemoveBookmarkAt(CNColorEditCtrl&, FileLine) override {}
    void RemoveBookmarksOf(DocumentId doc) override { bar.RemoveBookmarksOf(doc); }
    void RefreshBookmarkButtons() override {}

    DocumentId ActiveDocument() override { return DocumentId(); }
    int JumpToBookmark(const BookmarkRecord*) override { return 0; }
    std::string PathOfDocument(DocumentId) override { return ""; }
    CTextState* TextOfDocument(DocumentId doc) override
    {
        for (const auto& t : texts)
            if (t.second == doc)
                return const_cast<CTextState*>(t.first);
        return nullptr;
    }

private:
    // A document is known by its text here: each text gets an id of its own.
    DocumentId IdOf(const CNColorEditCtrl& editor) const
    {
        const CTextState* text = &const_cast<CNColorEditCtrl&>(editor).Core().State();
        auto it = texts.find(text);
        if (it == texts.end())
            it = texts.emplace(text, DocumentId(static_cast<unsigned>(texts.size() + 1))).first;
        return it->second;
    }
    mutable std::map<const CTextState*, DocumentId> texts;
};

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class OvantaDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        profile_.SetPath(dir_ + "\\ovanta.ini");
        DeleteFileA(profile_.Path().c_str());
        app_.m_pDocManager = std::make_unique<winui::CDocManager>();
        tmpl_ = AddTemplate(options_);
        registry_.docTemplate = tmpl_;

        HMENU menu = CreateMenu();
        AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Window");
        ASSERT_TRUE(host_.Create("documents", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 500}, menu));
        frame_ = host_.frame;
        ASSERT_TRUE(bookmarks_.bar.Create(frame_, WS_CHILD | winui::CBRS_TOP, 0xE80A));
        app_.m_hMainWnd = frame_->m_hWnd;
        quiet_.window = frame_->m_hWnd;
        DispatchWaitingMessages();
    }

    void TearDown() override
    {
        if (app_.m_hMainWnd) {
            winui::ScriptedMessageBoxes boxes;
            for (int i = 0; i < 10; ++i)
                boxes.Answer(IDNO);
            app_.m_pDocManager->CloseAllDocuments(TRUE);
        }
        host_.Close();
        TakeWaitingMessages(nullptr, WM_QUIT, WM_QUIT);
    }

    // A template whose documents and views are given these options; the
    // application owns it.
    COvantaDocTemplate* AddTemplate(SettingsValues& options)
    {
        FrameLinks links{quiet_, status_, bookmarks_, quiet_, quiet_, quiet_, quiet_, quiet_};
        auto* made =
            new COvantaDocTemplate(0, DocumentServices{registry_, place_, options, colors_, templates_, macros_,
                                                       printing_, nullptr, links});
        made->m_strDocStrings = "\nunknown\nunknown\n\n\nunknown.Document\nText";
        app_.AddDocTemplate(made);
        return made;
    }

    COvantaDoc* Open(const std::string& name, const std::string& text, COvantaDocTemplate* tmpl = nullptr)
    {
        const std::string path = dir_ + "\\" + name;
        write_file(path, text);
        auto* doc = dynamic_cast<COvantaDoc*>((tmpl ? tmpl : tmpl_)->OpenDocumentFile(path.c_str()));
        DispatchWaitingMessages();
        return doc;
    }

    CTestApp app_;
    std::string dir_ = host_path(test_folder("documents"));
    winui::CProfile profile_;
    CSettingsPlace place_{profile_, dir_ + "\\ovanta.ini"};
    RecordingRegistry registry_;
    // The options of this test's documents alone.
    SettingsValues options_;
    ColorTable colors_;
    SyntaxTemplateSet templates_;
    // Colouring on, with a template for "*.c": comments 3, "int" 5.
    std::shared_ptr<CSyntaxTemplate> ColourC()
    {
        options_.syntax = 1;
        auto tmpl = std::make_shared<CSyntaxTemplate>();
        tmpl->name = "C";
        tmpl->FileAssoc = "*.c";
        tmpl->commentValue = 3;
        AddSyntaxKeyword(*tmpl, "int", 5);
        templates_.push_back(tmpl);
        return tmpl;
    }
    CMacroRecorder macros_;
    PrintState printing_;
    RecordingStatus status_;
    BarBookmarks bookmarks_;
    QuietFrame quiet_;
    COvantaDocTemplate* tmpl_ = nullptr;
    FrameHost<CMainFrameBase> host_;
    CMainFrameBase* frame_ = nullptr;
};

TEST_F(OvantaDocuments, EveryViewHasAShellOfItsOwnThatKnowsItsView)
{
    COvantaDoc* doc = Open("two.c", "int a;\r\nint b;\r\n");
    ASSERT_NE(doc, nullptr);
    frame_->OnWindowNew();
    DispatchWaitingMessages();
    std::vector<COvantaView*> views;
    for (winui::CView* v : doc->GetViews())
        views.push_back(dynamic_cast<COvantaView*>(v));
    ASSERT_EQ(views.size(), 2u);
    ASSERT_NE(views[0], nullptr);
    ASSERT_NE(views[1], nullptr);
    for (COvantaView* view : views) {
        EXPECT_EQ(&ShellOf(*view).View(), view);
        // What the template gave: the same place, the same registry.
        EXPECT_EQ(&view->Services().settings, &place_);
        EXPECT_EQ(&view->Services().registry, &registry_);
        EXPECT_EQ(view->Editor().Shell().DocumentTitle(), doc->GetTitle());
    }
    EXPECT_NE(&views[0]->Editor().Shell(), &views[1]->Editor().Shell());

    // What a shell does, it does for its own view's editor: a bookmark set
    // through the second view's shell marks the document, which both
    // views show.
    CEditorShell& second = views[1]->Editor().Shell();
    second.AddBookmark(FileLine(1), "b");
    ASSERT_EQ(bookmarks_.bar.Count(), 1);
    EXPECT_TRUE(second.HasBookmark(FileLine(1)));
    EXPECT_TRUE(views[0]->Editor().Shell().HasBookmark(FileLine(1)));
    // Lines inserted through the first view move it.
    views[0]->Editor().SetSel(0, 0, false, false);
    views[0]->Editor().ReplaceSel("x\ry\r", true);
    EXPECT_EQ(bookmarks_.Lines(), (std::vector<int>{3}));
    EXPECT_TRUE(second.HasBookmark(FileLine(3)));
}

// Which action leaves which folder current: a document that opens enters
// its file's folder, one saved under a name in another folder enters that
// one; the folder's one owner records each action, and the file prompt,
// the tools and the file walk read the folder there.
TEST_F(OvantaDocuments, EachActionLeavesItsFolderCurrent)
{
    const std::string before = CurrentFolder();
    for (const char* sub : {"\\docs", "\\saved", "\\more"})
        fresh_dir(dir_ + sub);
    COvantaDoc* first = nullptr;
    struct Row {
        const char* action;
        std::function<void()> act;
        std::string folder;
        FolderChange recorded;
    };
    const Row rows[] = {
        {"a document opens", [&] { ASSERT_NE(first = Open("docs\\a.c", "int a;\r\n"), nullptr); }, dir_ + "\\docs",
         FolderChange::kDocumentOpened},
        {"it is saved under a name in another folder",
         [&] { ASSERT_TRUE(first->OnSaveDocument((dir_ + "\\saved\\a.c").c_str())); }, dir_ + "\\saved",
         FolderChange::kDocumentSaved},
        {"another document opens", [&] { ASSERT_NE(Open("more\\b.c", "int b;\r\n"), nullptr); }, dir_ + "\\more",
         FolderChange::kDocumentOpened},
    };
    for (const Row& row : rows) {
        row.act();
        EXPECT_EQ(lstrcmpiA(CurrentFolder().c_str(), row.folder.c_str()), 0) << row.action << ": " << CurrentFolder();
        EXPECT_EQ(LastFolderChange(), row.recorded) << row.action << ": " << FolderChangeName(LastFolderChange());
        EXPECT_EQ(lstrcmpiA(FileDialogStartDir(options_).c_str(), row.folder.c_str()), 0) << row.action;
    }
    // The test's folder goes with the test: it must not stay current.
    EnterFolder(before, FolderChange::kNone);
}

TEST_F(OvantaDocuments, APaneOfASplitWindowIsMadeWithWhatTheTemplateGivesItsViews)
{
    options_.split = 1;
    COvantaDoc* doc = Open("split.c", "int a;\r\nint b;\r\n");
    ASSERT_NE(doc, nullptr);
    HWND child = ::GetParent(doc->FirstView()->m_hWnd);
    auto* splitter = dynamic_cast<winui::CSplitterWnd*>(winui::CWnd::FromHandle(child));
    ASSERT_NE(splitter, nullptr);
    RECT rc;
    ::GetClientRect(splitter->m_hWnd, &rc);
    ASSERT_TRUE(splitter->SplitRow(rc.bottom / 2));
    DispatchWaitingMessages();
    ASSERT_EQ(doc->GetViews().size(), 2u);
    std::vector<CEditorShell*> shells;
    for (winui::CView* v : doc->GetViews()) {
        auto* view = dynamic_cast<COvantaView*>(v);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(&view->Services().registry, &registry_);
        EXPECT_EQ(&view->Services().frame.status, static_cast<IStatusSink*>(&status_));
        EXPECT_EQ(&ShellOf(*view).View(), view);
        shells.push_back(&view->Editor().Shell());
    }
    EXPECT_NE(shells[0], shells[1]);
}

TEST_F(OvantaDocuments, TheShellAnswersFromThePlaceAndTheRegistryItWasGiven)
{
    COvantaDoc* first = Open("one.c", "x\r\n");
    COvantaDoc* second = Open("other.c", "y\r\n");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CEditorShell& shell = first->FirstView()->Editor().Shell();

    EXPECT_EQ(shell.WorkspacePath(), "");
    place_.SetWorkspacePath("C:\\work\\board.wsp");
    EXPECT_EQ(shell.WorkspacePath(), "C:\\work\\board.wsp");

    // A new current folder retitles the documents as seen from this
    // editor's: it shows its name, the others by the rule. Retitling from
    // each document in turn would leave the titles seen from the last.
    registry_.titled.clear();
    shell.DirectoryChanged(dir_);
    EXPECT_EQ(registry_.titled, (std::vector<winui::CDocument*>{first}));
    EXPECT_EQ(options_.lastDir, dir_);
}

// The editors read the options they were given when they use one: an
// option changed, as a command changes it, reaches every open editor at
// once, with nothing copied into them.
TEST_F(OvantaDocuments, AnOptionChangedReachesEveryOpenEditorAtOnce)
{
    COvantaDoc* first = Open("one.c", "  x");
    COvantaDoc* second = Open("two.c", "  y");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    SettingsValues& options = first->FirstView()->Services().options;
    ASSERT_EQ(&second->FirstView()->Services().options, &options);
    const SettingsValues saved = options;
    auto enter = [](COvantaDoc* doc) {
        COvantaEditCtrl& edit = doc->FirstView()->Editor();
        edit.SetSel(edit.GetTextLength(), edit.GetTextLength(), true, true);
        edit.SendMessage(WM_CHAR, '\r', 1);
        const CPlainText plain = edit.Core().Plain();
        return plain.Slice(PlainPos(0), plain.End());
    };
    options.autoIndent = 0;
    EXPECT_EQ(enter(first), "  x\r");
    options.autoIndent = 1;
    EXPECT_EQ(enter(first), "  x\r\r");
    EXPECT_EQ(enter(second), "  y\r  ");
    options = saved;
}

TEST_F(OvantaDocuments, ToolMacrosTakeTheOpenWorkspaceFromTheSettingsPlace)
{
    COvantaDoc* doc = Open("main.c", "int main;\r\n");
    ASSERT_NE(doc, nullptr);
    COvantaView* view = doc->FirstView();
    struct Case {
        const char* workspace;
        const char* expanded;
    } cases[] = {
        {"", " main c"},
        {"C:\\work\\board.wsp", "board main c"},
    };
    for (const Case& c : cases) {
        place_.SetWorkspacePath(c.workspace);
        std::string out;
        view->ExpandToolMacros("$PRJ $NAME $EXT", out);
        EXPECT_EQ(out, c.expanded) << c.workspace;
    }
}

TEST_F(OvantaDocuments, ClosingADocumentHandsTheCaretsPlaceToTheRegistry)
{
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    COvantaDoc* doc = Open("long.c", text);
    ASSERT_NE(doc, nullptr);
    const std::string path = doc->GetPathName();
    COvantaEditCtrl& edit = doc->FirstView()->Editor();
    const int caret = edit.Core().GetLineOffsetClamped(30) + 2;
    edit.SetSel(caret, caret, true, true);
    const int top = edit.GetTopLine();
    registry_.positions.clear();
    doc->OnCloseDocument();
    DispatchWaitingMessages();
    ASSERT_FALSE(registry_.positions.empty());
    for (const RecordingRegistry::Position& p : registry_.positions) {
        EXPECT_EQ(p.path, path);
        EXPECT_EQ(p.topLine, top);
        EXPECT_EQ(p.selStart, caret);
    }
    EXPECT_TRUE(tmpl_->GetDocuments().empty());
}

// In a word-wrapped text "Goto Line" and the status bar count lines of the
// file: line 3 is the third line of the file, whatever rows the first two
// fill, and the column counts from the start of the file's line.
TEST_F(OvantaDocuments, GotoLineAndTheStatusBarCountLinesOfTheFile)
{
    const std::string first = "the first line is long enough to fill several rows";
    COvantaDoc* doc = Open("g.c", first + "\r\nsecond line, also long enough to wrap\r\nthird\r\nfourth\r\n");
    ASSERT_NE(doc, nullptr);
    COvantaView* view = doc->FirstView();
    COvantaEditCtrl& edit = view->Editor();
    edit.SetWordWrap(12, true);
    ::SetFocus(edit.m_hWnd);
    ::SendMessageA(view->m_hWnd, WM_GOTO_LINE, 3, 0);
    DispatchWaitingMessages();
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(edit.Core().Plain().Slice(edit.Core().PlainAt(start), edit.Core().PlainAt(start) + 5), "third");
    EXPECT_EQ(status_.line, 3);
    EXPECT_EQ(status_.column, 1);

    // The caret on a later row of the first line: still line 1, and the
    // column of "several" in it.
    const int at = edit.Core().OffsetAt(FilePlace{FileLine(0), static_cast<int>(first.find("several"))});
    ASSERT_GT(edit.Core().RowAt(at), DisplayRow(1));
    edit.SetSel(at, at, true, true);
    view->NotifyCaret();
    EXPECT_EQ(status_.line, 1);
    EXPECT_EQ(status_.column, static_cast<int>(first.find("several")) + 1);
}

// Bookmarks mark lines of the file: in a word-wrapped text they move only
// when lines of the file come or go. Replace all lays every hit's line out
// anew, and its Undo too; neither moves a bookmark.
TEST_F(OvantaDocuments, BookmarksFollowTheLinesOfTheFileInAWrappedText)
{
    std::string text;
    for (int i = 1; i <= 600; ++i)
        text += "line " + std::to_string(i) + " alpha beta gamma delta\r\n";
    COvantaDoc* doc = Open("w.c", text);
    ASSERT_NE(doc, nullptr);
    COvantaEditCtrl& edit = doc->FirstView()->Editor();
    edit.SetWordWrap(20, true);
    ASSERT_GT(edit.Core().RowCount(), 2 * edit.Core().FileLineCount() - 10);
    for (int line : {99, 299, 499})
        ASSERT_TRUE(bookmarks_.AddBookmarkAt(edit, FileLine(line), ""));
    const std::vector<int> kept = bookmarks_.Lines();

    SearchRequest replace;
    replace.scope = kScopeReplaceAll;
    replace.flags = kSearchForward | kSearchStandard;
    replace.text = "alpha";
    replace.replacement = "alphabetically";
    EXPECT_EQ(ReplaceAllInEditor(edit, replace, FindContext{}), 600);
    EXPECT_EQ(bookmarks_.Lines(), kept);
    edit.Undo();
    DispatchWaitingMessages();
    ASSERT_EQ(edit.Core().FileLineText(FileLine(299)), "line 300 alpha beta gamma delta");
    EXPECT_EQ(bookmarks_.Lines(), kept);

    // Two lines of the file inserted in line 10 move the bookmarks below by
    // two; Undo takes them back.
    const int at = edit.Core().FileLineStart(FileLine(10));
    edit.SetSel(at, at, false, false);
    edit.ReplaceSel("new\rnew\r", true);
    EXPECT_EQ(bookmarks_.Lines(), (std::vector<int>{101, 301, 501}));
    edit.Undo();
    EXPECT_EQ(bookmarks_.Lines(), kept);

    // Lines 299 to 301 (1-based) deleted: the bookmark among them stays
    // where they were, the one below moves up by three.
    edit.SetSel(edit.Core().FileLineStart(FileLine(298)), edit.Core().FileLineStart(FileLine(301)), false, false);
    edit.ReplaceSel("", true);
    EXPECT_EQ(bookmarks_.Lines(), (std::vector<int>{99, 298, 496}));
}

// A file that cannot be opened is named in the message, and the document
// keeps its text.
TEST_F(OvantaDocuments, AFileThatCannotBeOpenedIsNamed)
{
    COvantaDoc* doc = Open("kept.c", "kept\r\n");
    ASSERT_NE(doc, nullptr);
    winui::ScriptedMessageBoxes boxes;
    const std::string missing = dir_ + "\\no such folder\\gone.c";
    EXPECT_FALSE(doc->OnOpenDocument(missing.c_str()));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.find("Failed to open document."), std::string::npos);
    EXPECT_NE(boxes.Calls()[0].text.find(missing), std::string::npos) << boxes.Calls()[0].text;
    EXPECT_EQ(doc->FirstView()->Editor().Core().FileLineText(FileLine(0)), "kept");
}

// Every document has an id from the registry: found while the document is
// open, never again once it has closed, and never given to a later one.
// The document of a file is found whatever spelling names the file, and
// keeps the file's one spelling.
TEST_F(OvantaDocuments, TheRegistryFindsADocumentByItsIdAndItsFileHoweverSpelled)
{
    COvantaDoc* a = Open("LongNameOfAFile.c", "a\r\n");
    COvantaDoc* b = Open("b.c", "b\r\n");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->Id());
    EXPECT_NE(a->Id(), b->Id());
    EXPECT_EQ(registry_.Find(a->Id()), a);
    EXPECT_EQ(registry_.Find(b->Id()), b);
    EXPECT_EQ(registry_.Find(DocumentId()), nullptr);

    const std::string path = dir_ + "\\LongNameOfAFile.c";
    std::string lowerDrive = path;
    lowerDrive[0] = static_cast<char>(tolower(static_cast<unsigned char>(lowerDrive[0])));
    char shortName[MAX_PATH] = "";
    ASSERT_GT(GetShortPathNameA(path.c_str(), shortName, sizeof shortName), 0u);
    ASSERT_NE(std::string(shortName).find('~'), std::string::npos) << shortName;
    for (const std::string& spelling : {path, lowerDrive, std::string(shortName),
                                        dir_ + "\\no folder\\..\\LONGNAMEOFAFILE.C"})
        EXPECT_EQ(registry_.FindFile(spelling), a) << spelling;
    EXPECT_EQ(registry_.FindFile(dir_ + "\\c.c"), nullptr);
    EXPECT_EQ(registry_.FindFile(""), nullptr);

    // Opened by its short name, a file keeps the disk's name.
    COvantaDoc* again = dynamic_cast<COvantaDoc*>(tmpl_->OpenDocumentFile(shortName));
    EXPECT_EQ(again, a);
    b->OnCloseDocument();
    DispatchWaitingMessages();
    std::string shortB = dir_ + "\\B.C";
    shortB[0] = static_cast<char>(tolower(static_cast<unsigned char>(shortB[0])));
    COvantaDoc* reopened = dynamic_cast<COvantaDoc*>(tmpl_->OpenDocumentFile(shortB.c_str()));
    ASSERT_NE(reopened, nullptr);
    std::string normal = dir_ + "\\b.c";
    normal[0] = static_cast<char>(toupper(static_cast<unsigned char>(normal[0])));
    EXPECT_EQ(reopened->GetPathName(), normal);

    const DocumentId gone = a->Id();
    a->OnCloseDocument();
    DispatchWaitingMessages();
    EXPECT_EQ(registry_.Find(gone), nullptr);
    COvantaDoc* later = Open("later.c", "c\r\n");
    ASSERT_NE(later, nullptr);
    EXPECT_NE(later->Id(), gone);
    EXPECT_EQ(registry_.Find(gone), nullptr);
}

// One file reached by other names than its own (a folder linked to its
// folder, a second hard link, a drive letter substituted for its folder)
// is the document already open: the registry finds it, opening it again
// gives the same document, and Save As of another document onto it is
// Save As onto an open file (the take-over question). A file of its own
// beside it stays another document.
TEST_F(OvantaDocuments, OneFileByAnyNameTheFileSystemGivesItIsOneDocument)
{
    const std::string folder = dir_ + "\\t4";
    CreateDirectoryA(folder.c_str(), nullptr);
    COvantaDoc* doc = Open("t4\\present.c", "present\r\n");
    ASSERT_NE(doc, nullptr);
    COvantaDoc* copy = Open("copy.c", "present\r\n");
    ASSERT_NE(copy, nullptr);
    std::vector<std::string> names;
    // The link goes with the test: a walk of the folder by a later test
    // must not meet it.
    struct LinkGoes {
        std::string link;
        ~LinkGoes() { remove_folder_link(link); }
    } linkGoes{dir_ + "\\t4link"};
    if (make_folder_link("t4", dir_ + "\\t4link"))
        names.push_back(dir_ + "\\t4link\\present.c");
    else
        ADD_FAILURE() << "no folder link";
    ASSERT_TRUE(CreateHardLinkA((dir_ + "\\hard.c").c_str(), (folder + "\\present.c").c_str(), nullptr));
    names.push_back(dir_ + "\\hard.c");
    // A substituted drive, where the system makes one (Wine says it did
    // and shows nothing there).
    const bool substituted = DefineDosDeviceA(0, "Q:", folder.c_str()) != 0;
    if (substituted && GetFileAttributesA("Q:\\present.c") != INVALID_FILE_ATTRIBUTES)
        names.push_back("Q:\\present.c");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SameFile(name, doc->GetPathName()));
        EXPECT_FALSE(SameFile(name, copy->GetPathName()));
        EXPECT_EQ(registry_.FindFile(name), doc);
        EXPECT_EQ(dynamic_cast<COvantaDoc*>(tmpl_->OpenDocumentFile(name.c_str())), doc);
        EXPECT_EQ(registry_.FindFile(copy->GetPathName()), copy);
    }
    if (substituted)
        DefineDosDeviceA(DDD_REMOVE_DEFINITION, "Q:", folder.c_str());

    // Save As of the copy onto the hard link: the other window's document
    // is named, and No leaves both files and both documents.
    winui::ScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    EXPECT_FALSE(copy->OnSaveDocument((dir_ + "\\hard.c").c_str()));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.find("open in another window"), std::string::npos);
    EXPECT_EQ(read_file(folder + "\\present.c"), "present\r\n");
    EXPECT_EQ(registry_.FindFile(folder + "\\present.c"), doc);
}

// A symbol the browser found in an open document names it by its id. Once
// that document has closed the symbol names no document, whichever is open
// now (a new one may stand where the closed one stood in memory): "Go to
// Definition Of" opens the symbol's file at its line instead.
TEST_F(OvantaDocuments, ASymbolOfAClosedDocumentNamesNoDocumentOpenedAfter)
{
    const std::string defs = "int x;\r\rint helper(void)\r{\r    return 1;\r}\r";
    COvantaDoc* a = Open("defs.c", defs);
    ASSERT_NE(a, nullptr);
    const std::string path = a->GetPathName();
    BrowseRequest scan;
    scan.flags = kBrowseOpenDocuments | kBrowseFunctions;
    scan.documents = {{a->Id(), path, defs}};
    CBrowserMaps maps;
    std::atomic<bool> stop{false};
    RunBrowseScan(scan, maps, stop, {});
    CSymbolHitLists hits;
    ASSERT_EQ(AppendSymbolHits(maps.functions, "helper", hits), 1);
    const CSymbolHit symbol = hits[0][0];

    const DocumentPlace open = DefinitionPlace(symbol, registry_);
    EXPECT_EQ(open.document, a);
    EXPECT_EQ(open.at, (FilePlace{FileLine(2), 0}));

    a->OnCloseDocument();
    DispatchWaitingMessages();
    // Documents made now, the same file among them, are not the symbol's.
    COvantaDoc* other = Open("other.c", "int other;\r");
    COvantaDoc* again = Open("defs.c", defs);
    ASSERT_TRUE(other && again);
    const DocumentPlace closed = DefinitionPlace(symbol, registry_);
    EXPECT_EQ(closed.document, nullptr);
    EXPECT_EQ(closed.path, path);
    EXPECT_EQ(closed.at, (FilePlace{FileLine(2), 0}));
}

// The one spelling of a file: the full path, every part that exists as the
// disk spells it, the drive letter in capitals; what does not exist yet
// stays as given.
TEST(NormalFilePath, EverySpellingOfAFileGivesTheDisksOwn)
{
    std::string dir = host_path(test_folder("normal_path"));
    dir[0] = static_cast<char>(toupper(static_cast<unsigned char>(dir[0])));
    const std::string folder = dir + "\\Mixed Case Folder";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string file = folder + "\\File.Name.c";
    write_file(file, "x");
    std::string lowerDrive = file;
    lowerDrive[0] = static_cast<char>(tolower(static_cast<unsigned char>(lowerDrive[0])));
    char shortName[MAX_PATH] = "";
    ASSERT_GT(GetShortPathNameA(file.c_str(), shortName, sizeof shortName), 0u);
    std::string capitals = file;
    CharUpperBuffA(&capitals[0], static_cast<DWORD>(capitals.size()));

    struct Case {
        std::string given;
        std::string normal;
    };
    const Case cases[] = {
        {file, file},
        {lowerDrive, file},
        {shortName, file},
        {capitals, file},
        {folder + "\\.\\none\\..\\file.name.C", file},
        {folder + "\\", folder + "\\"},
        // A file about to be written, in a folder that is there and in one
        // that is not.
        {dir + "\\MIXED CASE FOLDER\\New File.C", folder + "\\New File.C"},
        {lowerDrive.substr(0, 3) + dir.substr(3) + "\\No Such\\a.c", dir + "\\No Such\\a.c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalFilePath(c.given), c.normal) << c.given;
    EXPECT_TRUE(SameFile(shortName, lowerDrive));
    EXPECT_FALSE(SameFile(file, folder + "\\New File.C"));
}

TEST_F(OvantaDocuments, SavingUnderANewNameWritesTheTextWholeAndRetitlesThroughTheRegistry)
{
    COvantaDoc* doc = Open("old.c", "alpha\r\nbeta\r\n");
    ASSERT_NE(doc, nullptr);
    COvantaEditCtrl& edit = doc->FirstView()->Editor();
    edit.SetSel(0, 0, true, true);
    edit.ReplaceSel("gamma ", true);
    EXPECT_TRUE(doc->IsModified());
    registry_.titled.clear();
    const std::string saved = dir_ + "\\new.c";
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    EXPECT_EQ(read_file(saved), "gamma alpha\r\nbeta\r\n");
    EXPECT_EQ(doc->GetPathName(), saved);
    EXPECT_EQ(registry_.titled, (std::vector<winui::CDocument*>{doc}));
    EXPECT_FALSE(doc->IsModified());
}

// A document reads, takes its edits and saves its file itself: with no
// view at all it opens (keeping the original's copy), is edited, and
// saves its text whole through a temporary and a rename.
TEST_F(OvantaDocuments, ADocumentWithoutAViewOpensIsEditedAndSaves)
{
    const std::string path = dir_ + "\\lone.c";
    write_file(path, "one\r\ntwo\r\n");
    DeleteFileA((path + ".org").c_str());
    options_.orgBackup = 1;
    options_.saveBackup = 0;
    FrameLinks links{quiet_, status_, bookmarks_, quiet_, quiet_, quiet_, quiet_, quiet_};
    auto* doc = new COvantaDoc(DocumentServices{registry_, place_, options_, colors_, templates_, macros_, printing_, nullptr, links});
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    EXPECT_EQ(read_file(path + ".org"), "one\r\ntwo\r\n");
    EXPECT_FALSE(doc->IsModified());
    {
        // An edit by a core that comes and goes (a macro's, a tool's).
        CColorEditCore editor;
        editor.AttachDocument(&doc->Text());
        editor.SetSel(0, 0, false, false);
        editor.ReplaceSel("zero\r", true, true);
    }
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(read_file(path), "zero\r\none\r\ntwo\r\n");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(read_file(path + ".org"), "one\r\ntwo\r\n");
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir_ + "\\*.tmp").c_str(), &found);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "no temporary left beside the file";
    if (h != INVALID_HANDLE_VALUE)
        FindClose(h);
    doc->OnCloseDocument();
}

// A document that no window shows runs the text macros' pass before its
// save as a window's save does: the host is asked with the document's own
// text and placeholders, and what the pass changed is what is written.
TEST_F(OvantaDocuments, ADocumentWithoutAViewActualizesItsMacrosBeforeASave)
{
    struct ActualizingHost : QuietFrame {
        using QuietFrame::MacrosBeforeSave;
        bool MacrosBeforeSave(const std::string& path, CTextDocument& text, const TextMacroContext& context) override
        {
            asked.push_back(path + " | " + context.title + " | " + context.path);
            ActualizeDocument(text, {{"Version ", "2.00"}});
            return false;
        }
        std::vector<std::string> asked;
    } host;
    const std::string path = dir_ + "\\lone.h";
    write_file(path, "// Version 1.00\r\nint x;\r\n");
    options_.saveBackup = 0;
    options_.orgBackup = 0;
    FrameLinks links{quiet_, status_, bookmarks_, host, quiet_, quiet_, quiet_, quiet_};
    auto* doc = new COvantaDoc(DocumentServices{registry_, place_, options_, colors_, templates_, macros_, printing_, nullptr, links});
    ASSERT_TRUE(doc->OnOpenDocument(path.c_str()));
    doc->SetPathName(path.c_str());
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(host.asked, (std::vector<std::string>{path + " | lone.h | " + path}));
    EXPECT_EQ(read_file(path), "// Version 2.00\r\nint x;\r\n");
    // The pass is one undo step of the document.
    EXPECT_EQ(doc->Text().UndoStep(), 1);
    EXPECT_FALSE(doc->Text().CanUndo());
    doc->OnCloseDocument();
}

// A save clears the modified flag and nothing more: the text is not
// coloured again (a large text would hold the window for seconds). A
// colour byte far below the page, changed by hand, stays as it was through
// the save, where colouring the whole text would have put it back.
TEST_F(OvantaDocuments, ASaveDoesNotColourTheTextAgain)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "int value" + std::to_string(i) + "; /* note */\r\n";
    auto tmpl = ColourC();
    COvantaDoc* doc = Open("colours.c", text);
    ASSERT_NE(doc, nullptr);
    COvantaEditCtrl& edit = doc->FirstView()->Editor();
    edit.SetSel(0, 0, true, true);
    edit.ReplaceSel("x", true);
    DispatchWaitingMessages();
    EXPECT_TRUE(doc->IsModified());
    const int below = edit.GetTextLength() - 40;
    ASSERT_NE(edit.GetSyntaxTemplate(), nullptr);
    const uint8_t coloured = doc->State().AttrAt(below);
    const uint8_t marked = static_cast<uint8_t>(coloured ^ 0x0F);
    doc->State().store.SetAttrAt(below, marked);
    ASSERT_EQ(doc->State().AttrAt(below), marked);
    DispatchWaitingMessages();
    ASSERT_EQ(doc->State().AttrAt(below), marked);

    const std::string path = dir_ + "\\colours.c";
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    DispatchWaitingMessages();
    EXPECT_EQ(read_file(path), "x" + text);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle().find('*'), std::string::npos);
    EXPECT_EQ(doc->State().AttrAt(below), marked);
    // The colours the page shows are still there.
    EXPECT_EQ(doc->State().AttrAt(1), edit.Core().State().AttrAt(1));
}

// A large text is coloured piece by piece when it opens (a copy of the
// whole text at once cost a passing peak of several times its size): the
// colours are those of the whole text coloured in one piece, also where a
// block comment, a string or a keyword runs over a piece's end.
TEST_F(OvantaDocuments, AnOpenedTextIsColouredAsInOnePiece)
{
    // The editor's text (CR line ends); the file has CR LF.
    std::string held;
    const std::string lines[] = {"int value = 1; /* note */\r", "char* s = \"a /* b\";\r", "interrupt_vector(int a);\r",
                                 "// int x /*\r"};
    auto comment = [&](size_t lines) {
        held += "/* open\r";
        for (size_t i = 0; i < lines; ++i)
            held += "int x;\r";
        held += "int closed; */ int after;\r";
    };
    for (int i = 0; held.size() < 3100000; ++i) {
        held += lines[i % 4];
        // Comments over the first pieces' ends (a megabyte of lines each),
        // the second with a line longer than a piece.
        if (held.size() > 1040000 && held.size() < 1040030)
            comment(4000);
        if (held.size() > 2090000 && held.size() < 2090030) {
            held += "/* " + std::string(1100000, 'i') + "\r";
            comment(10);
        }
    }
    std::string text;
    for (char c : held)
        text += c == '\r' ? std::string("\r\n") : std::string(1, c);
    auto tmpl = ColourC();
    AddSyntaxKeyword(*tmpl, "interrupt_vector", 6);
    AddSyntaxKeyword(*tmpl, "\"\"", 7);
    COvantaDoc* doc = Open("large.c", text);
    ASSERT_NE(doc, nullptr);
    COvantaEditCtrl& edit = doc->FirstView()->Editor();
    ASSERT_NE(edit.GetSyntaxTemplate(), nullptr);
    const int length = edit.GetTextLength();
    ASSERT_EQ(edit.Core().PlainOffset(length), static_cast<int>(held.size()));
    std::vector<uint8_t> opened(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        opened[static_cast<size_t>(i)] = doc->State().AttrAt(i);
    // The whole text in one piece.
    ColorizeRange(edit.Core(), edit.GetSyntaxTemplate().get(), 0, length, &edit.Lex(), length);
    int differ = -1;
    for (int i = 0; i < length && differ < 0; ++i)
        if (doc->State().AttrAt(i) != opened[static_cast<size_t>(i)])
            differ = i;
    EXPECT_EQ(differ, -1) << "first at " << differ;
    // Both comments are coloured as comment to their ends.
    for (size_t at = held.find("int closed;"); at != std::string::npos; at = held.find("int closed;", at + 1)) {
        const int place = edit.Core().OffsetOfPlain(static_cast<int>(at));
        EXPECT_EQ(opened[static_cast<size_t>(place)], 3) << at;
        EXPECT_EQ(opened[static_cast<size_t>(place) - 3], 3) << at;
    }
}

// A first line longer than the block that the line-end style is read from:
// the document is saved with the line ends the file came with.
TEST_F(OvantaDocuments, AFileWithALongFirstLineKeepsItsLineEndsWhenSaved)
{
    for (const char* ends : {"\r\n", "\r", "\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(ends)));
        const std::string text = std::string(40000, 'x') + ends + "second" + ends + "third" + ends;
        COvantaDoc* doc = Open("long.c", text);
        ASSERT_NE(doc, nullptr);
        COvantaEditCtrl& edit = doc->FirstView()->Editor();
        edit.SetSel(0, 0, true, true);
        edit.ReplaceSel("z", true);
        const std::string saved = dir_ + "\\long.c";
        ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
        EXPECT_EQ(read_file(saved), "z" + text);
        doc->OnCloseDocument();
    }
}

// The non-whitespace bytes of a text, in their order.
std::string words_of(const std::string& text)
{
    std::string kept;
    for (char c : text)
        if (c != ' ' && c != '\r' && c != '\n')
            kept += c;
    return kept;
}

TEST_F(OvantaDocuments, TwoDocumentsEachOpenShowAndSaveByTheirOwnOptions)
{
    // One set keeps the original, wraps at 8 and saves the wrap as line
    // breaks with tabs of 3; the other does none of it, with tabs of 6.
    SettingsValues wrapping;
    wrapping.tabWidth = 3;
    wrapping.lineWrap = 8;
    wrapping.wrapOnWords = 1;
    wrapping.saveLineWrap = 1;
    wrapping.orgBackup = 1;
    SettingsValues plain;
    plain.tabWidth = 6;
    plain.lineWrap = 0;
    plain.saveLineWrap = 0;
    plain.orgBackup = 0;
    COvantaDocTemplate* wrappingTemplate = AddTemplate(wrapping);
    COvantaDocTemplate* plainTemplate = AddTemplate(plain);

    const std::string text = "alpha beta gamma delta epsilon\r\n";
    for (const char* name : {"wrapping.c.org", "plain.c.org"})
        DeleteFileA((dir_ + "\\" + name).c_str());
    COvantaDoc* wrapped = Open("wrapping.c", text, wrappingTemplate);
    COvantaDoc* kept = Open("plain.c", text, plainTemplate);
    ASSERT_NE(wrapped, nullptr);
    ASSERT_NE(kept, nullptr);

    // What each view shows.
    EXPECT_EQ(wrapped->FirstView()->Editor().Core().GetTabWidth(), 3);
    EXPECT_EQ(kept->FirstView()->Editor().Core().GetTabWidth(), 6);
    EXPECT_GT(wrapped->FirstView()->Editor().Core().RowCount(), 2);
    EXPECT_EQ(kept->FirstView()->Editor().Core().RowCount(), kept->FirstView()->Editor().Core().FileLineCount());
    EXPECT_TRUE(wrapped->FirstView()->SavesBreaks());
    EXPECT_FALSE(kept->FirstView()->SavesBreaks());
    // The original kept beside the file of one alone.
    EXPECT_EQ(read_file(dir_ + "\\wrapping.c.org"), text);
    EXPECT_EQ(GetFileAttributesA((dir_ + "\\plain.c.org").c_str()), INVALID_FILE_ATTRIBUTES);

    // Saved, one file gets the wrap as line breaks, the other stays as it was.
    ASSERT_TRUE(wrapped->OnSaveDocument((dir_ + "\\wrapping.c").c_str()));
    ASSERT_TRUE(kept->OnSaveDocument((dir_ + "\\plain.c").c_str()));
    const std::string wrappedFile = read_file(dir_ + "\\wrapping.c");
    EXPECT_GT(std::count(wrappedFile.begin(), wrappedFile.end(), '\n'), 2) << wrappedFile;
    EXPECT_EQ(words_of(wrappedFile), words_of(text));
    EXPECT_EQ(read_file(dir_ + "\\plain.c"), text);
    // The folder each opened from went into its own options alone.
    EXPECT_EQ(wrapping.lastDir, dir_);
    EXPECT_EQ(plain.lastDir, dir_);
    EXPECT_EQ(options_.lastDir, "");
}

// The window commands and the hand-over receiver chained into the frame's
// map, as the main frame chains them.
class CCommandsFrame : public CMainFrameBase, private IHandOverHost {
public:
    explicit CCommandsFrame(IDocumentRegistry& registry) : windows_(*this, registry), handOver_(*this, *this, registry)
    {
    }

private:
    bool CloseWorkspace() override { return true; }
    void OpenWorkspace(const char*) override {}
    bool WorkspaceOpens(const char*) override { return true; }

    CWindowCommands windows_;
    CHandOverReceiver handOver_;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandsFrame, CMainFrameBase)
    CHAIN_MSG_MAP_MEMBER(windows_)
    CHAIN_MSG_MAP_MEMBER(handOver_)
END_MESSAGE_MAP()

class FrameCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_.Create("commands", WS_OVERLAPPEDWINDOW, RECT{0, 0, 600, 400}));
        frame_ = host_.frame;
        hwnd_ = host_.hwnd;
    }
    void TearDown() override { host_.Close(); }

    RecordingRegistry registry_;
    FrameHost<CCommandsFrame> host_{registry_};
    CCommandsFrame* frame_ = nullptr;
    HWND hwnd_ = nullptr;
};

TEST_F(FrameCommands, CloseAllAsksFirstAndACancelClosesNothing)
{
    registry_.saveAllAnswer = false;
    SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(ID_CLOSE_ALL, 0), 0);
    EXPECT_EQ(registry_.saveQuestions, 1);
    EXPECT_TRUE(registry_.closedAll.empty());

    registry_.saveAllAnswer = true;
    SendMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(ID_CLOSE_ALL, 0), 0);
    EXPECT_EQ(registry_.saveQuestions, 2);
    EXPECT_EQ(registry_.closedAll, (std::vector<bool>{false}));
}

TEST_F(FrameCommands, DroppedFilesOpenThroughTheRegistryInTheirOrder)
{
    const std::vector<std::string> files = {"C:\\src\\main.c", "C:\\src\\board.h"};
    std::string list;
    for (const std::string& f : files)
        list += f + '\0';
    list += '\0';
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size());
    ASSERT_NE(memory, nullptr);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size());
    GlobalUnlock(memory);
    // The receiver frees the drop.
    SendMessageA(hwnd_, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    EXPECT_EQ(registry_.opened, files);
}

// Files dropped from a program that gives their names in UTF-16: names the
// code page holds open under its spelling; one it cannot hold (日本, or ā,
// whose narrow spelling would be the look-alike "a.c") is told, and no other
// file is opened in its place.
TEST_F(FrameCommands, DroppedNamesOutsideAsciiOpenAsTheCodePageSpellsThemOrAreTold)
{
    const std::vector<std::string> names = {"C:\\src\\\u00e9.c", "C:\\src\\\u0101.c", "C:\\src\\\u65e5\u672c.c",
                                            "C:\\src\\\u00fc.h", "C:\\src\\b.c"};
    std::wstring list;
    for (const std::string& name : names) {
        const int n = MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, nullptr, 0);
        std::wstring wide(static_cast<size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, &wide[0], n);
        list += wide; // with its NUL
    }
    list += L'\0';
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    ASSERT_NE(memory, nullptr);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    winui::ScriptedMessageBoxes boxes;
    SendMessageA(hwnd_, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    std::vector<std::string> expected;
    size_t unheld = 0;
    for (const std::string& name : names) {
        const std::string narrow = narrow_name(name);
        if (narrow.empty())
            ++unheld;
        else
            expected.push_back(narrow);
    }
    EXPECT_EQ(registry_.opened, expected);
    ASSERT_EQ(boxes.Calls().size(), unheld);
    for (const winui::MessageBoxCall& call : boxes.Calls())
        EXPECT_NE(call.text.find("code page cannot hold"), std::string::npos) << call.text;
    if (GetACP() == 1252) {
        EXPECT_EQ(unheld, 2u);
    }
}

TEST(PositionRecentFiles, TheListComesBackWholeThroughThePlaceAndNeverGoesIntoAThirdFile)
{
    const std::string dir = host_path(test_folder("recent_files"));
    winui::CProfile profile;
    CSettingsPlace place{profile, dir + "\\ovanta.ini"};
    DeleteFileA((dir + "\\ovanta.ini").c_str());
    const std::string a = dir + "\\a.c", b = dir + "\\b.c";
    write_file(a, "a\r\n");
    write_file(b, "b\r\n");

    CPositionRecentFileList list(place, 0, "Recent File List", "File%d", 8, 30);
    list.Add(a.c_str());
    list.Add(b.c_str());
    ASSERT_TRUE(list.SetPosition(a.c_str(), 12, 345));
    list.WriteList(profile);

    CPositionRecentFileList back(place, 0, "Recent File List", "File%d", 8, 30);
    back.ReadList(profile);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back[0], b);
    EXPECT_EQ(back[1], a);
    EXPECT_EQ(back.Position(1).topLine, 12);
    EXPECT_EQ(back.Position(1).selStart, 345);
    EXPECT_EQ(back.Position(1).timeLow, list.Position(1).timeLow);
    EXPECT_EQ(back.Position(1).timeHigh, list.Position(1).timeHigh);
    EXPECT_NE(back.Position(1).timeLow | back.Position(1).timeHigh, 0u);

    // With the place aimed at a file that is neither the profile nor a
    // workspace, the list writes nothing there.
    const std::string third = dir + "\\third.ini";
    DeleteFileA(third.c_str());
    {
        ScopedSettingsTarget elsewhere(place, third);
        list.WriteList(profile);
    }
    EXPECT_EQ(GetFileAttributesA(third.c_str()), INVALID_FILE_ATTRIBUTES);
}


// Outside a scoped switch, reads and writes go to the open workspace, or to
// the profile file while none is open; a scoped switch ends where it began.
TEST(SettingsPlace, WritesFollowTheOpenWorkspaceAndAScopedSwitchEndsWhereItBegan)
{
    const std::string dir = host_path(test_folder("settings_place"));
    const std::string ini = dir + "\\ovanta.ini", wsp = dir + "\\board.wsp", other = dir + "\\other.ini";
    winui::CProfile profile;
    CSettingsPlace place{profile, ini};
    auto value = [](const std::string& file) {
        char text[16] = "";
        GetPrivateProfileStringA("S", "K", "", text, sizeof text, file.c_str());
        return std::string(text);
    };

    place.SetWorkspacePath(wsp);
    EXPECT_EQ(place.Target(), wsp);
    EXPECT_TRUE(place.WriteString("S", "K", "w"));
    {
        ScopedSettingsTarget elsewhere(place, ini);
        EXPECT_TRUE(place.WriteString("S", "K", "p"));
        {
            ScopedSettingsTarget third(place, other);
            EXPECT_FALSE(place.WriteString("S", "K", "x"));
        }
        EXPECT_EQ(place.Target(), ini);
    }
    EXPECT_EQ(place.Target(), wsp);
    place.SetWorkspacePath(std::string());
    EXPECT_EQ(place.Target(), ini);
    EXPECT_EQ(value(wsp), "w");
    EXPECT_EQ(value(ini), "p");
    EXPECT_EQ(GetFileAttributesA(other.c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
