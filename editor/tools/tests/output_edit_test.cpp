// The output pane in a test window: chunks appended, keys never changing
// the text, double clicks that name the source place to a fake shell,
// "Next Error", and a real assembler run whose diagnostic names the line.
#include "editor/tools/output_edit.h"
#include "editor/tools/tool_runner.h"
#include "editor/tools/tool_shell.h"
#include "testing/kit/test_kit.h"
#include "system_input.h"
#include "winui/clipboard.h"
#include "winui/msgbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {


// The parts of a place that a pane decides (the line 1-based, as the pane
// reads it).
struct PlaceParts {
    int document;
    std::string path;
    int line, column, length;
    bool operator==(const PlaceParts& o) const
    {
        return document == o.document && path == o.path && line == o.line && column == o.column &&
               length == o.length;
    }
};

std::ostream& operator<<(std::ostream& os, const PlaceParts& p)
{
    return os << "{" << p.document << ", \"" << p.path << "\", " << p.line << ", " << p.column << ", "
              << p.length << "}";
}

// The shell as the pane sees it: documents are paths; the places asked for
// are recorded, and a file "on disk" opens.
class CFakeShell : public CToolShell {
public:
    std::vector<std::string> docs;
    std::vector<PlaceParts> places;   // ShowPlace calls
    int active = -1;
    std::string format = "Borland";
    // Files the fake can open.
    std::vector<std::string> disk;

    // Document k has the id kIdBase + k; a place names it by k again.
    static const unsigned kIdBase = 10;
    std::vector<Document> Documents() override
    {
        std::vector<Document> out;
        for (size_t k = 0; k < docs.size(); ++k)
            out.push_back(Document{DocumentId(kIdBase + static_cast<unsigned>(k)), docs[k]});
        return out;
    }
    DocumentId ActiveDocument() override
    {
        return active >= 0 ? DocumentId(kIdBase + static_cast<unsigned>(active)) : DocumentId();
    }
    bool ShowPlace(DocumentId id, const std::string& path, FilePlace place, int length) override
    {
        const int document = id ? static_cast<int>(id.Value() - kIdBase) : -1;
        places.push_back(PlaceParts{document, path, place.line.Value() + 1, place.column, length});
        if (document >= 0)
            return document < static_cast<int>(docs.size());
        for (const std::string& f : disk)
            if (f == path) {
                docs.push_back(f);
                return true;
            }
        return false;
    }
    std::string CurrentToolFormat() override { return format; }
    std::string ExpandToolMacros(const std::string& text) override { return text; }
    std::string ProfilePath() override { return ""; }
    ColorEditSettings settings;
    ColorEditSettings ControlSettings() override { return settings; }
};

PlaceParts PartsOf(const PlaceParts& p) { return p; }

class OutputPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        RECT r{0, 0, 280, 300};
        ASSERT_TRUE(pane.Create("Ausgabe", 0x543010C4, r, TestHostWindow(), 1));
        pane.m_nKind = kPaneOutput;
        pane.SetShell(&shell);
        pane.SetRunner(&runner);
    }
    void Append(const char* text) { SendMessageA(pane, WM_TOOL_OUTPUT, 0, reinterpret_cast<LPARAM>(text)); }
    // A double click on the pane's row.
    void DoubleClick(int row)
    {
        int y = row * pane.GetCharSize().cy + pane.GetCharSize().cy / 2;
        SendMessageA(pane, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, y));
    }
    std::pair<int, int> Sel(CColorEdit& e)
    {
        int s = 0, en = 0;
        e.GetSel(s, en);
        return {s, en};
    }

    CFakeShell shell;
    CToolRunner runner;
    COutputEdit pane;
};

} // namespace

TEST_F(OutputPane, ChunksAreAppendedAndKeysChangeNothing)
{
    Append("gravik\r\r");
    Append("main.a51 3: Error: x\r");
    EXPECT_EQ(pane.GetPaneText(), "gravik\r\rmain.a51 3: Error: x\r");
    // No tool runs: typed keys go nowhere, the text stays.
    SendMessageA(pane, WM_CHAR, 'a', 0);
    SendMessageA(pane, WM_CHAR, '\r', 0);
    SendMessageA(pane, WM_KEYDOWN, VK_DELETE, 0);
    SendMessageA(pane, WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(pane.GetPaneText(), "gravik\r\rmain.a51 3: Error: x\r");
    // A search filler's long line shows its first 800 characters.
    pane.AppendLine(std::string(1000, 'x'));
    std::string text = pane.GetPaneText();
    EXPECT_EQ(text.size() - text.rfind('\r') - 1, 800u);
}

// A mouse selection in the pane is copied when the shell says "AutoCopy",
// asked when the selection ends: the shell's answer changed after the pane
// was made counts.
TEST_F(OutputPane, AMouseSelectionIsCopiedWhenTheShellSaysAutoCopy)
{
    Append("copy me\r");
    const int cw = pane.GetCharSize().cx, y = pane.GetCharSize().cy / 2;
    auto select = [&](int toColumn) {
        SendMessageA(pane, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, y));
        SendMessageA(pane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toColumn * cw / 2, y));
        SendMessageA(pane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toColumn * cw, y));
        SendMessageA(pane, WM_LBUTTONUP, 0, MAKELPARAM(toColumn * cw, y));
        winui::CClipboard clip(nullptr);
        std::string text;
        clip.GetText(text);
        return text;
    };
    {
        winui::CClipboard clip(nullptr);
        clip.SetText("before");
    }
    EXPECT_EQ(select(4), "before");
    EXPECT_EQ(Sel(pane), std::make_pair(0, 4));
    shell.settings.autoCopy = 1;
    EXPECT_EQ(select(4), "copy");
}

TEST_F(OutputPane, DoubleClickGoesToTheDiagnosticsLine)
{
    shell.docs = {"C:\\prj\\other.a51", "C:\\prj\\main.a51"};
    Append("gravik\r\rMAIN.A51 3: Error: unknown mnemonic\rmain.a51 99: Error: far\r");
    DoubleClick(2);
    // The open document by its name, the whole line: one place, asked once.
    ASSERT_EQ(shell.places.size(), 1u);
    EXPECT_EQ(PartsOf(shell.places[0]), (PlaceParts{1, "", 3, 0, -1}));
    // The clicked line is selected in the pane.
    EXPECT_EQ(Sel(pane), std::make_pair(8, 43));
    // A line beyond the document's end goes as it is: the navigator keeps
    // the caret in the text.
    DoubleClick(3);
    ASSERT_EQ(shell.places.size(), 2u);
    EXPECT_EQ(shell.places[1].line, 99);
}

TEST_F(OutputPane, AFileNotOpenIsNamedFromTheRunsFolder)
{
    pane.m_strBaseDir = "C:\\prj";
    shell.disk.push_back("C:\\prj\\util.a51");
    Append("gravik\r\rutil.a51 2: Warning: w\rgone.a51 1: Error: e\r");
    DoubleClick(2);
    ASSERT_EQ(shell.places.size(), 1u);
    EXPECT_EQ(PartsOf(shell.places[0]), (PlaceParts{-1, "C:\\prj\\util.a51", 2, 0, -1}));
    // Now open, the same line names the document.
    DoubleClick(2);
    ASSERT_EQ(shell.places.size(), 2u);
    EXPECT_EQ(PartsOf(shell.places[1]), (PlaceParts{0, "", 2, 0, -1}));
    DoubleClick(3);
    ASSERT_EQ(shell.places.size(), 3u);
    EXPECT_EQ(shell.places[2].path, "C:\\prj\\gone.a51");
}

TEST_F(OutputPane, WithoutAKnownFormatOnlyTheLineIsSelected)
{
    shell.docs = {"C:\\prj\\main.a51"};
    shell.format = "None";
    Append("cmd\r\rmain.a51 2: Error: x\r");
    DoubleClick(2);
    EXPECT_TRUE(shell.places.empty());
    EXPECT_EQ(Sel(pane), std::make_pair(5, 25));
    // "Clear" while no tool runs: the pane has no kind, a double click does nothing.
    SendMessageA(pane, WM_COMMAND, ID_OUTPUT_CLEAR, 0);
    EXPECT_EQ(pane.GetPaneText(), "");
    EXPECT_EQ(pane.m_nKind, kPaneNone);
    shell.format = "Borland";
    Append("main.a51 2: Error: x\r");
    DoubleClick(0);
    EXPECT_TRUE(shell.places.empty());
}

TEST_F(OutputPane, SearchResultsNameTheHit)
{
    shell.docs = {"C:\\a\\b.c"};
    pane.m_nKind = kPaneSearchResults;
    pane.m_strSearchText = "y";
    pane.m_nSearchFlags = kFindForward;
    pane.AppendLine("c:\\A\\B.C(3,5): two x y");
    pane.AppendLine("c:\\A\\B.C(3,0): column 0");
    DoubleClick(0);
    DoubleClick(1);
    ASSERT_EQ(shell.places.size(), 2u);
    // By the full path, case ignored; the column as the line names it (a
    // column of the file), the length the search text's.
    EXPECT_EQ(PartsOf(shell.places[0]), (PlaceParts{0, "", 3, 4, 1}));
    EXPECT_EQ(PartsOf(shell.places[1]), (PlaceParts{0, "", 3, -1, 1}));
}

TEST_F(OutputPane, TheActiveDocumentFormatNeedsADocumentWindow)
{
    shell.docs = {"C:\\a.c", "C:\\b.c"};
    shell.format = "ViewLogic";
    Append("cmd\r\rERROR AT LINE 12: x\r");
    DoubleClick(2);
    EXPECT_TRUE(shell.places.empty());
    shell.active = 1;
    DoubleClick(2);
    ASSERT_EQ(shell.places.size(), 1u);
    EXPECT_EQ(shell.places[0].document, 1);
    EXPECT_EQ(shell.places[0].line, 12);
}

TEST_F(OutputPane, NextErrorFindsWholeWordsAndWraps)
{
    Append("Error one\rerrors\rwarning\rsecond error\r");
    SendMessageA(pane, WM_COMMAND, ID_OUTPUT_NEXT_ERROR, 0);
    EXPECT_EQ(Sel(pane), std::make_pair(0, 5));
    SendMessageA(pane, WM_COMMAND, ID_OUTPUT_NEXT_ERROR, 0);
    EXPECT_EQ(Sel(pane), std::make_pair(32, 37));
    SendMessageA(pane, WM_COMMAND, ID_OUTPUT_NEXT_ERROR, 0);
    EXPECT_EQ(Sel(pane), std::make_pair(0, 5));
    SendMessageA(pane, WM_COMMAND, ID_OUTPUT_NEXT_WARNING, 0);
    EXPECT_EQ(Sel(pane), std::make_pair(17, 24));
}

#ifdef MORRIN_PATH
TEST_F(OutputPane, AssemblerRunToTheSourceLine)
{
    std::string dir = test_folder("asm");
    write_file(dir + "/bad.a51", "        .segment reset,org 0\n        nop\n        movx @dptr\n");
    pane.m_strBaseDir = host_path(dir);
    std::string path = host_path(dir) + "\\bad.a51";
    shell.disk.push_back(path);
    std::string morrin = host_path(MORRIN_PATH);
    std::string command = morrin + " bad.a51";
    pane.SetPaneText((command + "\r\r").c_str());
    ASSERT_TRUE(runner.Start(CToolRunner::Mode::kCapture, morrin, command, host_path(dir), pane,
                             pane));
    ASSERT_TRUE(PumpMessagesUntil([&] { return !runner.IsRunning(); }, 60000));
    runner.Wait(5000);
    std::string text = pane.GetPaneText();
    size_t at = text.find("bad.a51 3: Error");
    ASSERT_NE(at, std::string::npos) << text;
    int row = 0;
    for (size_t i = 0; i < at; ++i)
        row += text[i] == '\r';
    DoubleClick(row);
    ASSERT_EQ(shell.places.size(), 1u);
    EXPECT_EQ(shell.places[0].path, path);
    EXPECT_EQ(shell.places[0].line, 3);
}
#endif

TEST_F(OutputPane, LoadsTheRedirectFile)
{
    write_file(CToolRunner::RedirectFilePath(), "first\r\nsecond\nthird\r\n");
    pane.m_nNextMessage = 7;
    Append("old text\r");
    SendMessageA(pane, WM_TOOL_LOADREDIRECT, 0, 0);
    EXPECT_EQ(pane.GetPaneText().substr(0, 18), "first\rsecond\rthird");
    EXPECT_EQ(pane.m_nNextMessage, -1);
    int start = 0, end = 0;
    pane.GetSel(start, end);
    EXPECT_EQ(start, pane.GetTextLength());
}
