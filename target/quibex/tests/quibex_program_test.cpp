// Quibex as a user runs it: the real program under Wine, the simulated
// board on the other end of its COM port, answers from a script file, and
// images with listings built by the suite's own assembler and linker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "quibex_run.h"
#include "system_file_dialog.h"
#include "target/quibex/resource.h"
#include "winui/picture.h"
#include "winui/recentfiles.h"
#include "winui/script_file.h"

#include <commctrl.h>

namespace {

std::vector<uint8_t> image_data(const std::string& bin)
{
    std::string data = read_file(bin);
    return std::vector<uint8_t>(data.begin(), data.end() - (data.size() >= 4 ? 4 : 0));
}

TEST(QuibexProgram, StartsWithItsMenuAndLoadsTheExampleWithItsListing)
{
    QuibexRun run("demo");
    std::string report;
    ASSERT_TRUE(build_demo(run.Folder(), &report)) << report;
    run.Script("dialog ok\nopen \"" + run.Path("main.bin") + "\"\ndialog wait\n");
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForWindow());
    EXPECT_EQ(WindowTextOf(run.Frame()), "Quibex");
    EXPECT_NE(GetMenu(run.Frame()), nullptr);
    EXPECT_NE(run.Find("ToolbarWindow32"), nullptr);
    EXPECT_NE(run.Find("msctls_statusbar32"), nullptr);
    run.Command(CM_HELPABOUT);
    EXPECT_TRUE(run.WaitForLog("dialog 22000 \"About Quibex\"")) << run.Log();
    EXPECT_NE(run.Find("TCPUWindow"), nullptr);
    EXPECT_NE(run.Find("TTermWindow"), nullptr);
    EXPECT_EQ(run.SourceView(), nullptr);

    run.Command(CM_FILEOPEN);
    ASSERT_TRUE(WaitUntil([&] { return run.SourceView() != nullptr; })) << run.Log();
    EXPECT_EQ(WindowTextOf(GetParent(run.SourceView())), run.Path("main.lst"));
    std::vector<uint8_t> image = image_data(run.Path("main.bin"));
    EXPECT_TRUE(WaitUntil([&] { return BoardRam(0x8000, static_cast<int>(image.size())) == image; }))
        << run.Log();
    EXPECT_TRUE(run.WaitForLog("dialog 2 \"Download...\""));
    EXPECT_EQ(run.Close(), 0);
    // The recent-file list keeps the image.
    std::string ini = read_file(run.Path("bin\\quibex.INI"));
    EXPECT_NE(ini.find("main.bin"), std::string::npos) << ini;
}

// The example's image and listing under names outside ASCII (é, ü; under a
// code page that holds them): opened as a pair through the dialog, the
// listing shown under its name, the image downloaded.
TEST(QuibexProgram, LoadsAPairNamedOutsideAscii)
{
    QuibexRun run("names");
    std::string report;
    ASSERT_TRUE(build_demo(run.Folder(), &report)) << report;
    int held = 0;
    for (const std::string& name : {std::string("\u00e9"), std::string("\u00fc")}) {
        SCOPED_TRACE(name);
        const std::string narrow = narrow_name(name);
        if (narrow.empty())
            continue; // the dialog cannot name it in this code page
        ++held;
        std::string bin = read_file(run.Path("main.bin"));
        ASSERT_TRUE(write_file_utf8(run.Path(name + ".bin"), bin));
        ASSERT_TRUE(write_file_utf8(run.Path(name + ".lst"), read_file(run.Path("main.lst"))));
        run.Script("open \"" + run.Path(narrow + ".bin") + "\"\ndialog wait\n");
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.WaitForWindow());
        run.Command(CM_FILEOPEN);
        ASSERT_TRUE(WaitUntil([&] { return run.SourceView() != nullptr; })) << run.Log();
        EXPECT_EQ(WindowTextOf(GetParent(run.SourceView())), run.Path(narrow + ".lst"));
        std::vector<uint8_t> image(bin.begin(), bin.end() - 4);
        EXPECT_TRUE(WaitUntil([&] { return BoardRam(0x8000, static_cast<int>(image.size())) == image; }))
            << run.Log();
        EXPECT_EQ(run.Close(), 0);
        std::string ini = read_file(run.Path("bin\\quibex.INI"));
        EXPECT_NE(ini.find(narrow + ".bin"), std::string::npos) << ini;
    }
    if (GetACP() == 1252) {
        EXPECT_EQ(held, 2);
    }
}

// An image opened without its listing beside it: the message names the
// listing, the image is downloaded all the same, no source view opens, and
// the status bar says why.
TEST(QuibexProgram, AnImageWithoutItsListingIsDownloadedWithoutASourceView)
{
    QuibexRun run("alone");
    std::string report;
    ASSERT_TRUE(build_demo(run.Folder(), &report)) << report;
    write_file(run.Path("alone.bin"), read_file(run.Path("main.bin")));
    run.Script("open \"" + run.Path("alone.bin") + "\"\nbox ok\ndialog wait\n");
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForWindow());
    run.Command(CM_FILEOPEN);
    EXPECT_TRUE(run.WaitForLog(winui::QuoteScriptText("File '" + run.Path("alone.lst") + "' does not exist!")))
        << run.Log();
    std::vector<uint8_t> image = image_data(run.Path("alone.bin"));
    EXPECT_TRUE(WaitUntil([&] { return BoardRam(0x8000, static_cast<int>(image.size())) == image; }))
        << run.Log();
    HWND status = run.Find("msctls_statusbar32");
    EXPECT_TRUE(WaitUntil([&] {
        return WindowTextOf(status).find("without listing") != std::string::npos;
    })) << WindowTextOf(status);
    EXPECT_EQ(run.SourceView(), nullptr);
    EXPECT_EQ(run.Close(), 0);
}

// Open + Download through the system's own dialog, which starts on the
// image loaded before: a long name, then a shorter one, then a longer one;
// each time the pair of exactly the name typed is loaded and downloaded,
// and no file changes.
TEST(QuibexProgram, TheSystemOpenDialogLoadsThePairOfTheNameChosen)
{
    QuibexRun run("system_open");
    std::string report;
    ASSERT_TRUE(build_demo(run.Folder(), &report)) << report;
    for (const char* name : {"longname_document", "a_much_longer_name_than_before"})
        for (const char* ext : {".bin", ".lst"})
            ASSERT_TRUE(write_file(run.Path(std::string(name) + ext), read_file(run.Path(std::string("main") + ext))));
    const std::map<std::string, std::string> files = FolderContents(run.Folder());
    run.Script("open system\ndialog wait\nopen system\ndialog wait\nopen system\ndialog wait\n");
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForWindow());
    DWORD pid = 0;
    GetWindowThreadProcessId(run.Frame(), &pid);
    const std::vector<uint8_t> image = image_data(run.Path("main.bin"));
    int downloads = 0;
    for (const char* name : {"longname_document", "main", "a_much_longer_name_than_before"}) {
        SCOPED_TRACE(name);
        run.Command(CM_FILEOPEN);
        std::string why;
        ASSERT_TRUE(ChooseInFileDialog(pid, "Open", run.Path(std::string(name) + ".bin"), &why)) << why;
        const std::string listing = run.Path(std::string(name) + ".lst");
        EXPECT_TRUE(WaitUntil([&] {
            return run.SourceView() && WindowTextOf(GetParent(run.SourceView())) == listing;
        })) << run.Log();
        ++downloads;
        EXPECT_TRUE(WaitUntil([&] {
            std::string log = run.Log();
            size_t count = 0;
            for (size_t at = log.find("dialog 2 \"Download...\""); at != std::string::npos;
                 at = log.find("dialog 2 \"Download...\"", at + 1))
                ++count;
            return static_cast<int>(count) == downloads;
        })) << run.Log();
        EXPECT_TRUE(WaitUntil([&] { return BoardRam(0x8000, static_cast<int>(image.size())) == image; }))
            << run.Log();
        EXPECT_EQ(run.Log().find("does not exist"), std::string::npos) << run.Log();
    }
    EXPECT_EQ(run.Close(), 0);
    std::map<std::string, std::string> now = FolderContents(run.Folder());
    for (const auto& f : files) {
        const std::string ext = f.first.size() > 4 ? f.first.substr(f.first.size() - 4) : "";
        if (ext == ".bin" || ext == ".lst") {
            EXPECT_EQ(now[f.first], f.second) << f.first;
        }
    }
}

// The listing's lines as the program reads them.
std::vector<std::string> listing_lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::string text = without_cr(read_file(path));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The first code line whose text holds the needle: its index and address.
int code_line(const std::vector<std::string>& lines, const std::string& needle, int* address)
{
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i].compare(0, 3, "co:") == 0 && lines[i].find(needle) != std::string::npos) {
            *address = static_cast<int>(std::stoul(lines[i].substr(3, 4), nullptr, 16));
            return static_cast<int>(i);
        }
    return -1;
}

// The source view as a user sees and clicks it.
struct SourceView {
    const QuibexRun& run;
    int lineCount;
    SIZE cell = default_cell();

    HWND Handle() const { return run.SourceView(); }
    int Visible() const
    {
        RECT r;
        GetClientRect(Handle(), &r);
        return r.bottom / cell.cy;
    }
    // Scrolls the line into view (at the top where it can); its row.
    int Show(int index) const
    {
        SendMessageA(Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, index), 0);
        int top = index;
        if (top > lineCount - Visible())
            top = lineCount - Visible();
        if (top < 0)
            top = 0;
        return index - top;
    }
    void Click(int index) const
    {
        // The view follows the PC when the board reports it: the line is
        // scrolled into view again once such a report had its time.
        Show(index);
        Sleep(300);
        int row = Show(index);
        POINT pt{cell.cx * 3, row * cell.cy + cell.cy / 2};
        PostMessageA(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        PostMessageA(Handle(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    // The visible lines.
    std::string Text() const { return WindowTextOf(Handle()); }
};

std::string pc_text(int address)
{
    char text[16];
    std::snprintf(text, sizeof text, "PC=$%04x", static_cast<unsigned>(address));
    return text;
}

// A planted breakpoint is a long call into the monitor in the board's RAM.
bool planted(int address)
{
    return BoardRam(address, 3) == std::vector<uint8_t>{0x12, 0x00, 0x03};
}

// The program loaded and downloaded to the simulated board; the script
// answers the download and whatever the test adds.
class Debugging : public testing::Test {
protected:
    explicit Debugging(const std::string& program = "main", const std::string& answers = "")
        : program_(program), answers_(answers), run(program)
    {
    }
    void SetUp() override
    {
        std::string report;
        ASSERT_TRUE(program_ == "hll"      ? build_hll(run.Folder(), &report)
                    : program_ == "steps"  ? build_steps(run.Folder(), &report)
                    : program_ == "tables" ? build_tables(run.Folder(), &report)
                                           : build_demo(run.Folder(), &report))
            << report;
        lines = listing_lines(run.Path(program_ + ".lst"));
        image = image_data(run.Path(program_ + ".bin"));
        run.Script("open \"" + run.Path(program_ + ".bin") + "\"\ndialog wait\n" + answers_);
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.WaitForWindow());
        run.Command(CM_FILEOPEN);
        ASSERT_TRUE(WaitUntil([&] { return run.SourceView() != nullptr; })) << run.Log();
        ASSERT_TRUE(WaitUntil(
            [&] { return BoardRam(0x8000, static_cast<int>(image.size())) == image; }))
            << run.Log();
        ASSERT_TRUE(run.WaitForLog("dialog 2 \"Download...\""));
    }
    void TearDown() override { EXPECT_EQ(run.Close(), 0); }

    // Whether the tool bar's button of the command can be pressed.
    bool ButtonEnabled(int id) const
    {
        HWND bar = run.Find("ToolbarWindow32");
        LRESULT state = SendMessageA(bar, TB_GETSTATE, static_cast<WPARAM>(id), 0);
        return state != -1 && (state & TBSTATE_ENABLED) != 0;
    }

    std::string program_, answers_;
    QuibexRun run;
    std::vector<std::string> lines;
    std::vector<uint8_t> image;
};

TEST_F(Debugging, BreakpointsStepsAnimationAndRegisters)
{
    SourceView view{run, static_cast<int>(lines.size())};
    int fill = 0;
    int fillLine = code_line(lines, "fill:", &fill);
    ASSERT_GE(fillLine, 0);
    std::vector<uint8_t> original = BoardRam(fill, 3);

    // A click on the line plants the breakpoint in the board's RAM.
    view.Click(fillLine);
    ASSERT_TRUE(WaitUntil([&] { return planted(fill); })) << run.Log();

    // Run: the board stops there, and the CPU view shows its registers.
    run.Command(CM_EXECUTE);
    EXPECT_TRUE(WaitUntil([&] { return run.CpuText().find(pc_text(fill)) != std::string::npos; }))
        << run.CpuText();
    EXPECT_NE(run.CpuText().find("SP=$"), std::string::npos);
    EXPECT_EQ(run.CpuText().find("????"), std::string::npos) << run.CpuText();
    // The view shows the PC's line.
    EXPECT_NE(view.Text().find(lines[static_cast<size_t>(fillLine)]), std::string::npos);

    // On a breakpoint the board does not step; the breakpoint is cleared
    // first (a click on the PC's own line), which writes the program's
    // bytes back.
    view.Click(fillLine);
    ASSERT_TRUE(WaitUntil([&] { return BoardRam(fill, 3) == original; })) << run.Log();
    // Another line takes a breakpoint and gives it back the same way.
    int djnz = 0;
    int djnzLine = code_line(lines, "djnz    r7,fill", &djnz);
    ASSERT_GE(djnzLine, 0);
    std::vector<uint8_t> djnzBytes = BoardRam(djnz, 3);
    view.Click(djnzLine);
    EXPECT_TRUE(WaitUntil([&] { return planted(djnz); })) << run.Log();
    view.Click(djnzLine);
    EXPECT_TRUE(WaitUntil([&] { return BoardRam(djnz, 3) == djnzBytes; })) << run.Log();

    // One instruction on: "mov @r0,a" is one byte long.
    run.Command(CM_STEPCPU);
    EXPECT_TRUE(WaitUntil([&] { return run.CpuText().find(pc_text(fill + 1)) != std::string::npos; }))
        << run.CpuText();
    // The example is assembler alone: no source echoes, so stepping by
    // source line is greyed and its command does nothing.
    EXPECT_TRUE(WaitUntil([&] { return ButtonEnabled(CM_STEPCPU); }));
    EXPECT_FALSE(ButtonEnabled(CM_STEPLINE));
    EXPECT_FALSE(ButtonEnabled(CM_ANIMATELINE));
    run.SendCommand(CM_STEPLINE);
    Sleep(500);
    EXPECT_NE(run.CpuText().find(pc_text(fill + 1)), std::string::npos) << run.CpuText();

    // Animation runs until it is stopped; then stepping works again.
    run.Command(CM_ANIMATECPU);
    Sleep(1500);
    run.Command(CM_STOP);
    Sleep(500);
    std::string stopped = run.CpuText();
    run.Command(CM_STEPCPU);
    EXPECT_TRUE(WaitUntil([&] { return run.CpuText() != stopped; })) << stopped;
}

// The row of a line among the view's visible lines; -1 when not shown.
int visible_row(const std::string& text, const std::string& line)
{
    int row = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, end - start, line) == 0)
            return row;
        row++;
        start = end + 2;
    }
    return -1;
}

bool near_colour(COLORREF c, int r, int g, int b)
{
    return std::abs(GetRValue(c) - r) < 24 && std::abs(GetGValue(c) - g) < 24 &&
           std::abs(GetBValue(c) - b) < 24;
}

TEST_F(Debugging, ThePictureShowsThePcAndTheBreakpointMarkers)
{
    SourceView view{run, static_cast<int>(lines.size())};
    int fill = 0, djnz = 0;
    int fillLine = code_line(lines, "fill:", &fill);
    int djnzLine = code_line(lines, "djnz    r7,fill", &djnz);
    ASSERT_GE(fillLine, 0);
    ASSERT_GT(djnzLine, fillLine + 1);
    view.Click(djnzLine);
    ASSERT_TRUE(WaitUntil([&] { return planted(djnz); })) << run.Log();
    view.Click(fillLine);
    ASSERT_TRUE(WaitUntil([&] { return planted(fill); })) << run.Log();
    run.Command(CM_EXECUTE);
    ASSERT_TRUE(WaitUntil([&] { return run.CpuText().find(pc_text(fill)) != std::string::npos; }))
        << run.CpuText();

    std::string text = view.Text();
    int pcRow = visible_row(text, lines[static_cast<size_t>(fillLine)]);
    int breakRow = visible_row(text, lines[static_cast<size_t>(djnzLine)]);
    ASSERT_GE(pcRow, 0) << text;
    ASSERT_GE(breakRow, 0) << text;

    SIZE cell = view.cell;
    int h = cell.cy;
    // The screen as it shows the program (another process's window is
    // read back from the desktop), in the view's client coordinates.
    winui::CWindowPicture screen;
    POINT origin{0, 0};
    RECT client;
    GetClientRect(view.Handle(), &client);
    auto pixel = [&](int x, int y) { return screen.Pixel(origin.x + x, origin.y + y); };
    bool ok = WaitUntil([&] {
        RedrawWindow(view.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Sleep(300);
        origin = POINT{0, 0};
        ClientToScreen(view.Handle(), &origin);
        if (!screen.Capture(GetDesktopWindow()))
            return false;
        return near_colour(pixel(client.right - 4, pcRow * h + h / 2), 255, 255, 192);
    }, 10000);
    screen.SaveBmp(run.Path("screen.bmp"));
    ASSERT_TRUE(ok) << "no picture of the PC line";
    // The PC line: light yellow behind its text, and the marker of a PC on
    // a breakpoint (a green arrow on a red disc).
    int y = pcRow * h;
    EXPECT_TRUE(near_colour(pixel(h / 2, y + h / 2), 0, 160, 0));
    EXPECT_TRUE(near_colour(pixel(h / 4 + 1, y + h / 4 + 1), 220, 0, 0));
    // The breakpoint line: a red disc, white behind its text.
    y = breakRow * h;
    EXPECT_TRUE(near_colour(pixel(h / 2, y + h / 2), 220, 0, 0));
    EXPECT_TRUE(near_colour(pixel(client.right - 4, y + h / 2), 255, 255, 255));
    // A plain code line between them: neither.
    y = (pcRow + 1) * h;
    EXPECT_FALSE(near_colour(pixel(h / 2, y + h / 2), 220, 0, 0));
    EXPECT_TRUE(near_colour(pixel(client.right - 4, y + h / 2), 255, 255, 255));
}

// A program with its C source in the listing: stepping by source line.
class HllDebugging : public Debugging {
protected:
    HllDebugging() : Debugging("hll") {}
};

TEST_F(HllDebugging, SingleLineStepsFromTheBreakpoint)
{
    SourceView view{run, static_cast<int>(lines.size())};
    int loop = 0;
    int loopLine = code_line(lines, "loop:", &loop);
    ASSERT_GE(loopLine, 0);
    view.Click(loopLine);
    ASSERT_TRUE(WaitUntil([&] { return planted(loop); })) << run.Log();
    run.Command(CM_EXECUTE);
    ASSERT_TRUE(WaitUntil([&] { return run.CpuText().find(pc_text(loop)) != std::string::npos; }))
        << run.CpuText();
    view.Click(loopLine);
    ASSERT_TRUE(WaitUntil([&] { return !planted(loop); })) << run.Log();

    EXPECT_TRUE(WaitUntil([&] { return ButtonEnabled(CM_STEPLINE); }));
    // "inc r7" is one byte, "mov 90h,r7" two.
    run.Command(CM_STEPLINE);
    EXPECT_TRUE(WaitUntil([&] { return run.CpuText().find(pc_text(loop + 1)) != std::string::npos; }))
        << run.CpuText();
    run.Command(CM_STEPLINE);
    EXPECT_TRUE(WaitUntil([&] { return run.CpuText().find(pc_text(loop + 3)) != std::string::npos; }))
        << run.CpuText();
}

// The symbol list answered through the script: a label far down the
// listing, a name that is not in the list, and two labels whose long names
// differ only after their first hundred characters.
class SymbolSearch : public Debugging {
protected:
    SymbolSearch()
        : Debugging("hll", "dialog ok select 101 " + winui::QuoteScriptText(long_label("second")) +
                               "\ndialog ok select 101 no_such_label\n"
                               "dialog ok select 101 " + winui::QuoteScriptText(long_label("first")) +
                               "\n")
    {
    }
    // The line whose text holds the label's definition.
    int LabelLine(const std::string& name) const
    {
        for (size_t i = 0; i < lines.size(); i++)
            if (lines[i].compare(0, 3, "co:") == 0 && lines[i].find(name + ":") != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(SymbolSearch, ChoosingALabelPlacesItsLineAQuarterDownTheView)
{
    SourceView view{run, static_cast<int>(lines.size())};
    int first = LabelLine(long_label("first"));
    int second = LabelLine(long_label("second"));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    int quarter = view.Visible() / 4;
    ASSERT_GT(second - quarter, 0) << "the label must lie below the first view";
    // The board's first report of its PC puts the view back to the top:
    // it comes before the search.
    Sleep(1000);

    run.SendCommand(CM_FIND);
    EXPECT_EQ(visible_row(view.Text(), lines[static_cast<size_t>(second)]), quarter) << view.Text();
    std::string shown = view.Text();
    // A name the list does not hold moves nothing.
    run.SendCommand(CM_FIND);
    EXPECT_EQ(view.Text(), shown);
    run.SendCommand(CM_FIND);
    EXPECT_EQ(visible_row(view.Text(), lines[static_cast<size_t>(first)]), quarter) << view.Text();

    std::string log = run.Log();
    size_t answered = 0;
    for (size_t at = log.find("dialog 3 \"Symbol List: Definition\" 1"); at != std::string::npos;
         at = log.find("dialog 3 \"Symbol List: Definition\" 1", at + 1))
        answered++;
    EXPECT_EQ(answered, 3u) << log;
}

// The image and its listing on disk change under the program: it asks,
// and loads both or, when they do not belong together, neither.
class Reloading : public Debugging {
protected:
    Reloading() : Debugging("main", "box ok\nbox ok\nbox ok\ndialog wait\ndialog wait\n") {}
    // Makes the program look at the files again, as when it gets the focus.
    void Refocus() const { SendMessageA(run.Client(), WM_SETFOCUS, 0, 0); }
};

TEST_F(Reloading, AChangedPairLoadsWholeOrNotAtAll)
{
    std::string report;
    ASSERT_TRUE(build_overlaid(run.Folder(), &report)) << report;
    std::vector<uint8_t> other = image_data(run.Path("ovl.bin"));
    ASSERT_NE(BoardRam(0x8000, static_cast<int>(other.size())), other);
    std::string title = WindowTextOf(GetParent(run.SourceView()));
    std::string shown = WindowTextOf(run.SourceView());
    // Unchanged files: no question.
    Refocus();
    EXPECT_EQ(run.Log().find("Reload Binary"), std::string::npos) << run.Log();

    // Another link's image beside the old listing: the program asks, finds
    // that they do not belong together, and keeps the pair it had.
    Sleep(1100);
    write_file(run.Path("main.bin"), read_file(run.Path("ovl.bin")));
    Refocus();
    EXPECT_TRUE(run.WaitForLog("box \"Reload Binary\"")) << run.Log();
    EXPECT_TRUE(run.WaitForLog("different at Adr. $8000")) << run.Log();
    EXPECT_EQ(WindowTextOf(GetParent(run.SourceView())), title);
    EXPECT_EQ(WindowTextOf(run.SourceView()), shown);
    // Downloading again sends the image that is loaded: the old one.
    run.SendCommand(CM_RELOAD);
    Sleep(1000);
    EXPECT_EQ(BoardRam(0x8000, static_cast<int>(image.size())), image) << run.Log();

    // The listing of that link follows: now the pair loads, and its image
    // goes to the board.
    Sleep(1100);
    write_file(run.Path("main.lst"), read_file(run.Path("ovl.lst")));
    Refocus();
    EXPECT_TRUE(WaitUntil([&] {
        return BoardRam(0x8000, static_cast<int>(other.size())) == other;
    })) << run.Log();
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(run.SourceView()).find("f_local") != std::string::npos; }))
        << WindowTextOf(run.SourceView());
}

class TablesInCode : public Debugging {
protected:
    TablesInCode() : Debugging("tables", "box system\nbox ok\n") {}
    // The window that has the keys in the program.
    HWND Focus() const
    {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(run.SourceView(), nullptr), &info);
        return info.hwndFocus;
    }
};

// A table the program reads with MOVC, laid down by .ibytes behind the
// bytes a macro lays down without listing them: a click on the line before
// them or on the table is refused and says why, the listing has the keys
// again after each box, and the program run to a breakpoint that is set
// reads its table whole.
TEST_F(TablesInCode, NoBreakpointReachesIntoATable)
{
    SourceView view{run, static_cast<int>(lines.size())};
    int before = 0, table = 0, fin = 0;
    const int beforeLine = code_line(lines, "inc a", &before);
    const int tableLine = code_line(lines, ".ibytes", &table);
    const int finLine = code_line(lines, "fin:", &fin);
    ASSERT_TRUE(beforeLine >= 0 && tableLine >= 0 && finLine >= 0);

    // The system's box, closed as a user closes it.
    view.Click(beforeLine);
    DWORD pid = 0;
    GetWindowThreadProcessId(run.Frame(), &pid);
    HWND box = WaitForProcessDialog(pid, "Breakpoints");
    ASSERT_NE(box, nullptr);
    PressButton(box, IDOK);
    EXPECT_TRUE(WaitUntil([&] {
        return run.Log().find("its breakpoint would cover the table behind it; set it on the line before") !=
               std::string::npos;
    })) << run.Log();
    EXPECT_TRUE(WaitUntil([&] { return Focus() == run.SourceView(); })) << ClassOf(Focus());
    view.Click(tableLine);
    EXPECT_TRUE(WaitUntil([&] {
        return run.Log().find("This line is data in code memory.") != std::string::npos;
    })) << run.Log();
    EXPECT_TRUE(WaitUntil([&] { return Focus() == run.SourceView(); })) << ClassOf(Focus());
    EXPECT_EQ(BoardRam(0x8000, static_cast<int>(image.size())), image);

    view.Click(finLine);
    ASSERT_TRUE(WaitUntil([&] { return planted(fin); })) << run.Log();
    run.Command(CM_EXECUTE);
    EXPECT_TRUE(WaitUntil([&] { return run.CpuText().find(pc_text(fin)) != std::string::npos; })) << run.CpuText();
    EXPECT_EQ(BoardRam(0x9100, 8), tables_results());
}

// The board's RAM holds the downloaded program again once Quibex lets go
// of it: the planted breakpoints are taken out when the program ends and
// when another image replaces the loaded one, and planted again (both) on
// Reload.
class BreakpointsOnTheBoard : public Debugging {
protected:
    explicit BreakpointsOnTheBoard(const std::string& answers = "dialog wait\n") : Debugging("main", answers) {}
    // Plants breakpoints on the lines of "djnz r7,fill" and "fill:", the
    // higher address first; their addresses.
    void PlantTwo()
    {
        SourceView view{run, static_cast<int>(lines.size())};
        int djnzLine = code_line(lines, "djnz    r7,fill", &djnz);
        int fillLine = code_line(lines, "fill:", &fill);
        ASSERT_GE(fillLine, 0);
        ASSERT_GT(djnz, fill);
        view.Click(djnzLine);
        ASSERT_TRUE(WaitUntil([&] { return planted(djnz); })) << run.Log();
        view.Click(fillLine);
        ASSERT_TRUE(WaitUntil([&] { return planted(fill); })) << run.Log();
    }
    bool RamHoldsTheImage() const
    {
        return BoardRam(0x8000, static_cast<int>(image.size())) == image;
    }
    int djnz = 0, fill = 0;
};

TEST_F(BreakpointsOnTheBoard, EndingTheProgramTakesThemOut)
{
    PlantTwo();
    ASSERT_FALSE(RamHoldsTheImage());
    EXPECT_EQ(run.Close(), 0);
    EXPECT_TRUE(RamHoldsTheImage()) << run.Log();
}

TEST_F(BreakpointsOnTheBoard, ReloadPlantsBothAgain)
{
    PlantTwo();
    run.SendCommand(CM_RELOAD);
    // The download writes the image whole, then both are planted again.
    EXPECT_TRUE(WaitUntil([&] { return planted(fill) && planted(djnz); })) << run.Log();
    size_t first = run.Log().find("dialog 2 \"Download...\"");
    EXPECT_NE(run.Log().find("dialog 2 \"Download...\"", first + 1), std::string::npos) << run.Log();
    EXPECT_EQ(run.Close(), 0);
    EXPECT_TRUE(RamHoldsTheImage()) << run.Log();
}

class AnotherImage : public BreakpointsOnTheBoard {
protected:
    AnotherImage() : BreakpointsOnTheBoard("open \"" + WorkingFolder() + "\\main\\ovl.bin\"\ndialog wait\n") {}
};

TEST_F(AnotherImage, TakesThemOutFirst)
{
    std::string report;
    ASSERT_TRUE(build_overlaid(run.Folder(), &report)) << report;
    std::vector<uint8_t> other = image_data(run.Path("ovl.bin"));
    PlantTwo();
    run.Command(CM_FILEOPEN);
    // The new image over the old one, whose bytes past its end are the old
    // program's own again.
    std::vector<uint8_t> expected = image;
    if (expected.size() < other.size())
        expected.resize(other.size());
    std::copy(other.begin(), other.end(), expected.begin());
    EXPECT_TRUE(WaitUntil([&] {
        return BoardRam(0x8000, static_cast<int>(expected.size())) == expected;
    })) << run.Log();
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(run.SourceView()).find("f_local") != std::string::npos; }));
}

// The steps program with a breakpoint on one of its lines: the user steps
// off it by instruction (F2) and by source line (F3) and runs on from it
// (F9) round after round, as the board never executes a planted byte and
// the program computes what it computes without breakpoints; then ends
// Quibex while the program runs, with the scripted answer to the question.
class SteppingOff : public Debugging {
protected:
    explicit SteppingOff(const std::string& answer) : Debugging("steps", answer) {}
    void SetUp() override
    {
        Debugging::SetUp();
        view.lineCount = static_cast<int>(lines.size());
        loopLine = code_line(lines, "loop:", &loop);
        callLine = code_line(lines, "acall   store", &call);
        djnzLine = code_line(lines, "djnz    30h,loop", &djnz);
        storeLine = code_line(lines, "store:", &store);
        ASSERT_TRUE(loopLine >= 0 && callLine >= 0 && djnzLine >= 0 && storeLine >= 0);
    }
    // Presses the key's command and waits until the board stops at the
    // address with the accumulator's value (each stop of the program has
    // its own pair).
    void Press(int command, int address, int acc)
    {
        char text[16];
        std::snprintf(text, sizeof text, "ACC=$%02x", static_cast<unsigned>(acc));
        const std::string accText = text;
        run.Command(command);
        ASSERT_TRUE(WaitUntil([&] {
            const std::string cpu = run.CpuText();
            return ButtonEnabled(CM_EXECUTE) && cpu.find(pc_text(address)) != std::string::npos &&
                   cpu.find(accText) != std::string::npos;
        })) << pc_text(address) << " " << accText << "\n" << run.CpuText();
    }
    std::vector<uint8_t> Own(int address) const
    {
        return std::vector<uint8_t>(image.begin() + (address - 0x8000), image.begin() + (address - 0x8000) + 3);
    }
    // The last F9: the program stores its last result and waits.
    void RunToTheEnd()
    {
        run.Command(CM_EXECUTE);
        EXPECT_TRUE(WaitUntil([&] { return BoardRam(0x9000, 5) == steps_results(); })) << run.Log();
        // The board may have run to the end before Quibex heard that it
        // runs; the question at closing names the state Quibex knows.
        EXPECT_TRUE(WaitUntil([&] { return StatusPaneText(run.Frame(), 1) == "Run"; }))
            << StatusPaneText(run.Frame(), 1);
    }
    // Whether the box with the text was shown and answered so.
    bool Answered(const std::string& text, int answer) const
    {
        return run.Log().find(winui::QuoteScriptText(text) + " " + std::to_string(answer)) != std::string::npos;
    }
    std::string Question(int address) const
    {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Breakpoints are planted in the board's RAM at Adr. $%04x, and the board is not in its "
                      "monitor (state \"Run\").\nStop the program and take them out?",
                      static_cast<unsigned>(address));
        return text;
    }

    SourceView view{run, 0};
    int loop = 0, call = 0, djnz = 0, store = 0;
    int loopLine = -1, callLine = -1, djnzLine = -1, storeLine = -1;
};

class SteppingOffAndYes : public SteppingOff {
protected:
    SteppingOffAndYes() : SteppingOff("box yes\n") {}
};

// "loop: inc a" is one byte: its breakpoint reaches over "acall store".
// The accumulator counts 1, then 3 more, each round.
TEST_F(SteppingOffAndYes, AOneByteInstruction)
{
    view.Click(loopLine);
    ASSERT_TRUE(WaitUntil([&] { return planted(loop); })) << run.Log();
    ASSERT_NO_FATAL_FAILURE(Press(CM_EXECUTE, loop, 0x00));

    // F2: the PC stands on the breakpoint's second byte, which holds the
    // program's own byte; one more step leaves its bytes and it is back.
    ASSERT_NO_FATAL_FAILURE(Press(CM_STEPCPU, call, 0x01));
    EXPECT_EQ(BoardRam(loop, 3), Own(loop));
    ASSERT_NO_FATAL_FAILURE(Press(CM_STEPCPU, store, 0x01));
    EXPECT_TRUE(planted(loop));
    // The next round stops there again; F3 steps off it the same way.
    ASSERT_NO_FATAL_FAILURE(Press(CM_EXECUTE, loop, 0x04));
    ASSERT_NO_FATAL_FAILURE(Press(CM_STEPLINE, call, 0x05));
    EXPECT_EQ(BoardRam(loop, 3), Own(loop));
    // F9 from inside its bytes, and from the breakpoint itself.
    ASSERT_NO_FATAL_FAILURE(Press(CM_EXECUTE, loop, 0x08));
    EXPECT_TRUE(planted(loop));
    ASSERT_NO_FATAL_FAILURE(Press(CM_EXECUTE, loop, 0x0c));
    ASSERT_NO_FATAL_FAILURE(Press(CM_EXECUTE, loop, 0x10));
    RunToTheEnd();

    // Ending Quibex while the program runs: the question comes, and Yes
    // leaves the board's RAM as downloaded.
    EXPECT_EQ(run.Close(), 0);
    EXPECT_TRUE(Answered(Question(loop), IDYES)) << run.Log();
    EXPECT_EQ(BoardRam(0x8000, static_cast<int>(image.size())), image);
}

// Stepped off "loop: inc a" (one byte), the PC stands in its breakpoint's
// bytes, which are out of the board's RAM: a click on the line drops it and
// says so, and it is not planted again. The status bar keeps no news of a
// click past the next stop, and the wheel scrolls the listing.
TEST_F(SteppingOffAndYes, ALiftedBreakpointIsDroppedByAClick)
{
    HWND status = run.Find("msctls_statusbar32");
    view.Click(loopLine);
    ASSERT_TRUE(WaitUntil([&] { return planted(loop); })) << run.Log();
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(status).find("Breakpoint set at") != std::string::npos; }));
    ASSERT_NO_FATAL_FAILURE(Press(CM_EXECUTE, loop, 0x00));
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(status).find("Breakpoint set at") == std::string::npos; }))
        << WindowTextOf(status);

    ASSERT_NO_FATAL_FAILURE(Press(CM_STEPCPU, call, 0x01));
    EXPECT_EQ(BoardRam(loop, 3), Own(loop));
    view.Click(loopLine);
    char cleared[64];
    std::snprintf(cleared, sizeof cleared, "Breakpoint cleared at Adr. $%04x", static_cast<unsigned>(loop));
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(status).find(cleared) != std::string::npos; }))
        << WindowTextOf(status);
    ASSERT_NO_FATAL_FAILURE(Press(CM_STEPCPU, store, 0x01));
    EXPECT_EQ(BoardRam(loop, 3), Own(loop));

    // The wheel: one notch towards the user moves the listing down.
    SendMessageA(view.Handle(), WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    const std::string top = WindowTextOf(view.Handle());
    SendMessageA(view.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(view.Handle()) != top; }));
    SendMessageA(view.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(view.Handle()) == top; }));
    RunToTheEnd();
}

class SteppingOffAndNo : public SteppingOff {
protected:
    SteppingOffAndNo() : SteppingOff("box ok\nbox no\nbox ok\n") {}
};

// "djnz 30h,loop" is three bytes: its breakpoint is back as soon as it is
// stepped. The accumulator holds 4 more at each round's end. "acall store"
// takes no breakpoint.
TEST_F(SteppingOffAndNo, AThreeByteInstruction)
{
    // No breakpoint on "acall store": it returns into the breakpoint's bytes.
    view.Click(callLine);
    HWND status = run.Find("msctls_statusbar32");
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(status).find("No Breakpoint on ACALL") != std::string::npos; }))
        << WindowTextOf(status);
    EXPECT_EQ(BoardRam(call, 3), Own(call));
    // A box says it too, and where a breakpoint can go instead.
    char instead[300];
    std::snprintf(instead, sizeof instead,
                  "No Breakpoint on ACALL: the call returns into the Breakpoint's 3 Bytes!\nSet it on the first line "
                  "of the called routine (Adr. $%04x), or on the next line (Adr. $%04x).",
                  static_cast<unsigned>(store), static_cast<unsigned>(call + 2));
    EXPECT_TRUE(WaitUntil([&] { return Answered(instead, IDOK); })) << run.Log();

    view.Click(djnzLine);
    ASSERT_TRUE(WaitUntil([&] { return planted(djnz); })) << run.Log();
    ASSERT_NO_FATAL_FAILURE(Press(CM_EXECUTE, djnz, 0x04));
    ASSERT_NO_FATAL_FAILURE(Press(CM_STEPCPU, loop, 0x04));
    EXPECT_TRUE(planted(djnz));
    ASSERT_NO_FATAL_FAILURE(Press(CM_EXECUTE, djnz, 0x08));
    ASSERT_NO_FATAL_FAILURE(Press(CM_STEPLINE, loop, 0x08));
    EXPECT_TRUE(planted(djnz));
    ASSERT_NO_FATAL_FAILURE(Press(CM_EXECUTE, djnz, 0x0c));
    ASSERT_NO_FATAL_FAILURE(Press(CM_EXECUTE, djnz, 0x10));
    ASSERT_NO_FATAL_FAILURE(Press(CM_EXECUTE, djnz, 0x14));
    RunToTheEnd();

    // No: the user is told which address still holds a breakpoint.
    EXPECT_EQ(run.Close(), 0);
    EXPECT_TRUE(Answered(Question(djnz), IDNO)) << run.Log();
    char told[96];
    std::snprintf(told, sizeof told, "Breakpoints remain in the board's RAM at Adr. $%04x.",
                  static_cast<unsigned>(djnz));
    EXPECT_TRUE(Answered(told, IDOK)) << run.Log();
    EXPECT_TRUE(planted(djnz));
}

size_t count_of(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

// The recent-file list is kept across starts: after restarts its first
// entry still loads the pair (the menu of another process cannot be read
// under Wine, so the command is what the test sees).
TEST(QuibexProgram, RecentFilesSurviveARestart)
{
    QuibexRun run("recent");
    std::string report;
    ASSERT_TRUE(build_demo(run.Folder(), &report)) << report;
    run.Script("open \"" + run.Path("main.bin") + "\"\ndialog wait\ndialog wait\n");
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForWindow());
    run.Command(CM_FILEOPEN);
    ASSERT_TRUE(WaitUntil([&] { return run.SourceView() != nullptr; })) << run.Log();
    ASSERT_TRUE(run.WaitForLog("dialog 2 \"Download...\""));
    EXPECT_EQ(run.Close(), 0);

    for (int start = 0; start < 2; start++) {
        SCOPED_TRACE(start);
        run.Script("dialog wait\n");
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.WaitForWindow());
        if (start == 1) {
            const size_t downloads = count_of(run.Log(), "dialog 2 \"Download...\"");
            run.Command(winui::ID_FILE_MRU_FILE1);
            EXPECT_TRUE(WaitUntil([&] { return run.SourceView() != nullptr; })) << run.Log();
            EXPECT_EQ(WindowTextOf(GetParent(run.SourceView())), run.Path("main.lst"));
            // The download ends before the program does: the board is left
            // between commands for the tests after this one.
            EXPECT_TRUE(WaitUntil([&] { return count_of(run.Log(), "dialog 2 \"Download...\"") > downloads; }))
                << run.Log();
        }
        EXPECT_EQ(run.Close(), 0);
    }
    std::string ini = read_file(run.Path("bin\\quibex.INI"));
    EXPECT_NE(ini.find("main.bin"), std::string::npos) << ini;
}

} // namespace
