// Opens a large source in ovanta.exe (beside this program) and prints how
// long the program took until the file's editor took a typed key, beside
// the time the text core alone takes to load the same file in this process
// and the program's start with a file of one line; then saves a large C
// file with the functions bar shown and prints how soon a key typed right
// after the save is shown and how soon the bar shows the new list; and
// saves the large source (Ctrl+S after a key), timing the backup copy and
// the write apart and how soon after the write the window answers. Run
// under Wine:
//     wine build/windows/bin/ovanta_bench.exe [megabytes=50]
// The source is an assembler file (".a51", coloured by the assembler's
// template) of lines of 50 bytes (a million lines for 50 MB); the C file
// is the function-list benchmark's document of real sources. Everything
// runs in a folder of its own below the temporary folder, which is removed
// at the end with all the program made there (the ".org" copies that
// opening a file makes, its settings).
#include <windows.h>
#include <commctrl.h>
// The memory query of kernel32 itself (K32GetProcessMemoryInfo).
#define PSAPI_VERSION 2
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "c_document.h"
#include "editor/editctl/edit_core.h"
#include "program_session.h"

namespace {

// Assembler lines of 50 bytes with their CR LF, tabs as such sources have.
std::string MakeSource(size_t bytes)
{
    std::string text;
    text.reserve(bytes + 64);
    char line[64];
    for (unsigned n = 0; text.size() < bytes; ++n) {
        std::snprintf(line, sizeof line, "\tmov\ta, #0x%02X\t; line %-26u\r\n", n & 0xFF, n);
        text += line;
    }
    return text;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

HWND ChildTitled(HWND frame, const std::string& title)
{
    HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    for (HWND w = client ? GetWindow(client, GW_CHILD) : nullptr; w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetWindow(w, GW_OWNER) == nullptr && WindowTextOf(w) == title)
            return w;
    return nullptr;
}

const UINT kPaneId = 0xE900, kSecondRowId = 0xE910, kEditorId = 0x1113;

// The editor of a document window, also in the first pane of a split one.
HWND EditorOf(HWND child)
{
    HWND pane = GetDlgItem(child, kPaneId);
    HWND editor = GetDlgItem(pane, kEditorId);
    return editor ? editor : GetDlgItem(GetDlgItem(pane, kPaneId), kEditorId);
}

// Splits the document window into two rows by dragging its split box to
// the middle; the second row's editor, or null.
HWND SplitRows(HWND child)
{
    HWND splitter = GetDlgItem(child, kPaneId);
    RECT rc;
    GetWindowRect(splitter, &rc);
    OffsetRect(&rc, -rc.left, -rc.top);
    SendMessageA(splitter, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.right - 3, 2));
    SendMessageA(splitter, WM_LBUTTONUP, 0, MAKELPARAM(rc.right - 3, rc.bottom / 2));
    for (int i = 0; i < 500 && !GetDlgItem(splitter, kSecondRowId); ++i)
        Sleep(10);
    return GetDlgItem(GetDlgItem(splitter, kSecondRowId), kEditorId);
}

// Milliseconds a typed key and the repaint it causes take, on average, at
// the caret (at the text's start after the load); with another pane of the
// same text, its repaint too.
double KeyAndPaint(HWND editor, HWND other = nullptr)
{
    const int keys = 20;
    UpdateWindow(editor);
    if (other)
        UpdateWindow(other);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < keys; ++i) {
        SendMessageA(editor, WM_CHAR, 'k', 1);
        UpdateWindow(editor);
        if (other)
            UpdateWindow(other);
    }
    return SecondsSince(start) * 1e3 / keys;
}

// Starts the program on the file; the seconds until its document window
// shows the file and its editor has taken a key (the title gains its
// modified mark), or -1. With top, the milliseconds of a key and its
// repaint at the text's start go there; with split, the window is split
// into two panes first and the other pane's repaint is counted too.
// The program's working set: its peak so far and where it stands now, in MiB.
struct MemoryFigures {
    double peak = -1, now = -1;
};

MemoryFigures ProgramMemory(HANDLE process)
{
    MemoryFigures m;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
        m.peak = static_cast<double>(counters.PeakWorkingSetSize) / 1048576.0;
        m.now = static_cast<double>(counters.WorkingSetSize) / 1048576.0;
    }
    return m;
}

// memory: when given, the program's memory 3 s after its editor took the
// key (the opening is over by then).
double OpenUntilEditable(const std::string& exe, const std::string& dir, const std::string& name,
                         double* top = nullptr, bool split = false, MemoryFigures* memory = nullptr)
{
    // Closing asks whether to save the change: the answer is No.
    std::string script = dir + "\\answers.txt";
    write_file(script, "box no\nbox no\n");
    ProgramSession session;
    session.SetScript(script, "");
    auto start = std::chrono::steady_clock::now();
    if (!session.Start(exe, "\"" + name + "\"", dir, SW_SHOWNORMAL) ||
        !session.WaitForMainWindow("winui.Frame", 600000))
        return -1;
    double result = -1;
    while (SecondsSince(start) < 600) {
        HWND child = ChildTitled(session.MainWindow(), name);
        HWND editor = child ? EditorOf(child) : nullptr;
        if (editor) {
            // Answered only once the load is over and the window is idle.
            SendMessageA(editor, WM_CHAR, 'x', 1);
            if (WindowTextOf(child) == name + " *") {
                result = SecondsSince(start);
                HWND other = split ? SplitRows(child) : nullptr;
                if (top)
                    *top = split && !other ? -1 : KeyAndPaint(editor, other);
                if (memory) {
                    Sleep(3000);
                    *memory = ProgramMemory(session.ProcessHandle());
                }
                break;
            }
        }
        Sleep(5);
    }
    session.Close();
    return result;
}

const UINT kFileSave = 57603, kFunctionTreeId = 203;
const int kSaveRounds = 3;

bool Modified(HWND child)
{
    // The text of another process's window is read without a message: the
    // program's thread may be busy.
    char title[MAX_PATH] = "";
    GetWindowTextA(child, title, sizeof title);
    return std::string(title).find('*') != std::string::npos;
}

HWND FunctionTree(HWND frame)
{
    return DescendantWhere(frame, [](HWND w) {
        return ClassOf(w) == "SysTreeView32" && GetDlgCtrlID(w) == static_cast<int>(kFunctionTreeId);
    });
}

int ItemCount(HWND tree)
{
    return static_cast<int>(SendMessageA(tree, TVM_GETCOUNT, 0, 0));
}

// Polls every millisecond until the condition holds; the seconds since
// start, or -1 after timeout seconds.
template <typename Condition>
double SecondsUntil(std::chrono::steady_clock::time_point start, Condition condition, double timeout = 180)
{
    while (!condition()) {
        if (SecondsSince(start) > timeout)
            return -1;
        Sleep(1);
    }
    return SecondsSince(start);
}

// A file's size and last write time as the system tells them; zero when
// it is not there.
struct FileStamp {
    ULONGLONG size = 0;
    ULONGLONG written = 0;
    bool operator!=(const FileStamp& o) const { return size != o.size || written != o.written; }
};
FileStamp StampOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    FileStamp s;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        s.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        s.written = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                    data.ftLastWriteTime.dwLowDateTime;
    }
    return s;
}

struct LargeSaveFigures {
    double backup = -1;  // Ctrl+S until the backup copy stood whole
    double write = -1;   // the backup's end until the file held the new text
    double command = -1; // the write's end until the save command returned
    double key = -1;     // the write's end until a key typed after the save was shown
};

// Starts the program on the large file, types a key and saves (as Ctrl+S
// does) while a watcher thread polls the backup copy and the file every
// millisecond: the backup and the write timed apart, and how soon after
// the write the window answers again.
LargeSaveFigures SaveLargeFile(const std::string& exe, const std::string& dir, const std::string& name)
{
    LargeSaveFigures figures;
    std::string script = dir + "\\answers.txt";
    write_file(script, "box no\nbox no\n");
    ProgramSession session;
    session.SetScript(script, "");
    auto start = std::chrono::steady_clock::now();
    if (!session.Start(exe, "\"" + name + "\"", dir, SW_SHOWNORMAL) ||
        !session.WaitForMainWindow("winui.Frame", 600000))
        return figures;
    HWND frame = session.MainWindow();
    HWND child = nullptr, editor = nullptr;
    while (SecondsSince(start) < 600) {
        child = ChildTitled(frame, name);
        editor = child ? EditorOf(child) : nullptr;
        if (editor) {
            SendMessageA(editor, WM_CHAR, 'x', 1);
            if (Modified(child))
                break;
        }
        Sleep(5);
    }
    if (!editor || !Modified(child)) {
        session.Close();
        return figures;
    }
    const std::string path = dir + "\\" + name;
    const FileStamp before = StampOf(path);
    // The backup's name by the default settings ("ReplaceFileExt" on or off).
    const std::string base = path.substr(0, path.rfind('.'));
    const std::string backups[] = {base + ".bak", path + ".bak"};
    for (const std::string& b : backups)
        DeleteFileA(b.c_str());
    std::atomic<bool> watching{true};
    std::atomic<double> backedUp{-1}, written{-1};
    auto saveStart = std::chrono::steady_clock::now();
    std::thread watcher([&] {
        while (watching) {
            if (backedUp < 0)
                for (const std::string& b : backups)
                    if (StampOf(b).size >= before.size)
                        backedUp = SecondsSince(saveStart);
            if (written < 0 && StampOf(path) != before)
                written = SecondsSince(saveStart);
            if (backedUp >= 0 && written >= 0)
                break;
            Sleep(1);
        }
    });
    SendMessageA(frame, WM_COMMAND, kFileSave, 0);
    const double returned = SecondsSince(saveStart);
    // Typed right after: shown once the title has its mark again and the
    // editor has nothing left to paint.
    PostMessageA(editor, WM_CHAR, 'k', 1);
    const double shown =
        SecondsUntil(saveStart, [&] { return Modified(child) && !GetUpdateRect(editor, nullptr, FALSE); }, 60);
    // The watcher sees the file's new stamp within a poll of the write's end.
    SecondsUntil(saveStart, [&] { return written >= 0; }, 10);
    watching = false;
    watcher.join();
    const double backupEnd = backedUp, writeEnd = written;
    if (writeEnd >= 0) {
        figures.backup = backupEnd;
        figures.write = backupEnd >= 0 ? writeEnd - backupEnd : writeEnd;
        figures.command = returned - writeEnd;
        figures.key = shown >= 0 ? shown - writeEnd : -1;
    }
    session.Close();
    return figures;
}

struct SaveFigures {
    double save = -1; // Ctrl+S until the program saved
    double key = -1;  // a key typed then until it was shown
    double list = -1; // the save's end until the bar held the new list
};

// Types a new member function of a new class at the caret, saves (as
// Ctrl+S does) and types a key as soon as the save is done; the bar held
// count items before. The class's item comes last in the tree's order, so
// that its two items stand in the tree once the whole new list does.
SaveFigures SaveWithFunctionList(HWND frame, HWND child, HWND editor, HWND tree, int round, int count)
{
    const std::string n = std::to_string(round);
    for (char c : "void zzz_bench_" + n + "::added(void) { }\r")
        SendMessageA(editor, WM_CHAR, static_cast<unsigned char>(c), 1);
    SaveFigures f;
    auto start = std::chrono::steady_clock::now();
    // Returns when the program has saved (the title loses its mark before
    // the save is over).
    SendMessageA(frame, WM_COMMAND, kFileSave, 0);
    f.save = Modified(child) ? -1 : SecondsSince(start);
    if (f.save < 0)
        return f;
    // Shown: the key made the text modified again and the editor has
    // nothing left to paint.
    auto saved = std::chrono::steady_clock::now();
    PostMessageA(editor, WM_CHAR, 'k', 1);
    f.key = SecondsUntil(saved, [&] { return Modified(child) && !GetUpdateRect(editor, nullptr, FALSE); });
    // The list, asked once the program answers.
    f.list = SecondsUntil(saved, [&] { return ItemCount(tree) == count + 2; });
    return f;
}


struct ListFigures {
    int items = 0;
    double open = -1; // start until the bar's list stood complete
    MemoryFigures memory; // once the list stood
    MemoryFigures withoutBar; // the same file opened without the bar, once its editor took a key
    std::vector<SaveFigures> collapsed, expanded;
};

// Starts the program on the C file with the functions bar shown, waits
// for the bar's list, and saves a few times with the document's node
// collapsed, then expanded.
ListFigures FunctionListFigures(const std::string& exe, const std::string& dir, const std::string& name)
{
    ListFigures figures;
    std::string script = dir + "\\answers.txt";
    write_file(script, "box no\nbox no\n");
    // The bar docked at the left and shown, as the user left it.
    WritePrivateProfileStringA("DefaultSettings", "FunctionList", "4", (dir + "\\ovanta.ini").c_str());
    ProgramSession session;
    session.SetScript(script, "");
    auto start = std::chrono::steady_clock::now();
    if (!session.Start(exe, "\"" + name + "\"", dir, SW_SHOWNORMAL) ||
        !session.WaitForMainWindow("winui.Frame", 600000))
        return figures;
    HWND frame = session.MainWindow();
    HWND child = nullptr, editor = nullptr, tree = nullptr;
    SecondsUntil(start, [&] {
        child = ChildTitled(frame, name);
        editor = child ? EditorOf(child) : nullptr;
        tree = FunctionTree(frame);
        return editor && tree;
    });
    // The list is complete once its count has stood still for 3 s.
    int last = 0;
    double changed = -1;
    while (tree && SecondsSince(start) < 600) {
        int count = ItemCount(tree);
        if (count != last) {
            last = count;
            changed = SecondsSince(start);
        } else if (count > 1 && SecondsSince(start) - changed > 3) {
            break;
        }
        Sleep(5);
    }
    figures.items = last;
    figures.open = last > 1 ? changed : -1;
    // The memory of the program: its peak while the file opened and its
    // list was made, and where it stands once that is done.
    figures.memory = ProgramMemory(session.ProcessHandle());
    if (figures.open >= 0) {
        int round = 0;
        for (int i = 0; i < kSaveRounds; ++i)
            figures.collapsed.push_back(SaveWithFunctionList(frame, child, editor, tree, ++round, ItemCount(tree)));
        HTREEITEM node = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node));
        // The user expanded it a while ago: the tree has painted since.
        Sleep(1000);
        for (int i = 0; i < kSaveRounds; ++i)
            figures.expanded.push_back(SaveWithFunctionList(frame, child, editor, tree, ++round, ItemCount(tree)));
    }
    session.Close();
    WritePrivateProfileStringA("DefaultSettings", "FunctionList", nullptr, (dir + "\\ovanta.ini").c_str());
    return figures;
}

// The median and the largest of one figure of the rounds (-1 when one
// failed).
void MedianAndWorst(const std::vector<SaveFigures>& rounds, double SaveFigures::*figure, double& median, double& worst)
{
    std::vector<double> values;
    for (const SaveFigures& f : rounds)
        values.push_back(f.*figure);
    std::sort(values.begin(), values.end());
    median = values.empty() ? -1 : values[values.size() / 2];
    worst = values.empty() ? -1 : values.back();
    if (!values.empty() && values.front() < 0)
        median = worst = -1;
}

void PrintSaves(const char* how, const std::vector<SaveFigures>& rounds)
{
    double save, saveMax, key, keyMax, list, listMax;
    MedianAndWorst(rounds, &SaveFigures::save, save, saveMax);
    MedianAndWorst(rounds, &SaveFigures::key, key, keyMax);
    MedianAndWorst(rounds, &SaveFigures::list, list, listMax);
    std::printf("    node %-9s  the save itself %6.3f s (at most %.3f); after it: a key typed shown in %6.1f ms (at most "
                "%.1f, goal 100 ms), the new list in the bar %6.3f s (at most %.3f, goal 0.3 s)\n",
                how, save, saveMax, key * 1e3, keyMax * 1e3, list, listMax);
}

} // namespace

int main(int argc, char** argv)
{
    long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 50;
    if (megabytes <= 0) {
        std::fprintf(stderr, "usage: ovanta_bench [megabytes]\n");
        return 2;
    }
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    // A folder of the run's own, removed with everything in it at the end.
    std::string dir = std::string(temp) + "ovanta_bench." + std::to_string(GetCurrentProcessId());
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    make_dirs(dir);
    struct RemoveAtEnd {
        std::string dir;
        ~RemoveAtEnd()
        {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
            if (ec)
                std::fprintf(stderr, "ovanta_bench: could not remove %s: %s\n", dir.c_str(), ec.message().c_str());
        }
    } removeAtEnd{dir};
    std::string exe = dir + "\\ovanta.exe";
    if (!copy_file_to(BesideThisProgram("ovanta.exe"), exe)) {
        std::fprintf(stderr, "ovanta_bench: ovanta.exe not found beside this program\n");
        return 1;
    }
    const std::string large = "large.a51", small = "small.a51";
    std::string text = MakeSource(static_cast<size_t>(megabytes) * 1000000);
    if (!write_file(dir + "\\" + large, text) || !write_file(dir + "\\" + small, "\tnop\r\n")) {
        std::fprintf(stderr, "ovanta_bench: cannot write into %s\n", dir.c_str());
        return 1;
    }

    // The core alone, as the program's document loads it (file in the cache).
    CTextState state;
    CColorEditCore core;
    core.AttachState(&state);
    auto t0 = std::chrono::steady_clock::now();
    int loaded = core.LoadFile((dir + "\\" + large).c_str());
    double coreLoad = SecondsSince(t0);
    int lines = core.FileLineCount();
    state.FreeBuffers();

    // The first start under a fresh Wine server is slower: it is not counted.
    OpenUntilEditable(exe, dir, small);
    double smallTop = -1;
    double startOnly = OpenUntilEditable(exe, dir, small, &smallTop);
    double top = -1;
    double program = OpenUntilEditable(exe, dir, large, &top);
    // Ctrl+S of the large file: the backup, the write, and the window after it.
    std::vector<LargeSaveFigures> largeSaves;
    for (int i = 0; i < kSaveRounds; ++i)
        largeSaves.push_back(SaveLargeFile(exe, dir, large));
    DeleteFileA((dir + "\\" + large).c_str());

    // A C source of 16 MB in two panes: a key in one, both repainted. The
    // other pane colours what it shows, not the whole text.
    const std::string split = "split.c";
    std::string source;
    source.reserve(16000000 + 64);
    while (source.size() < 16000000)
        source += "    int value = count + 1; /* a comment */ return;\r\n";
    double splitKey = -1;
    WritePrivateProfileStringA("DefaultSettings", "Split", "1", (dir + "\\ovanta.ini").c_str());
    if (write_file(dir + "\\" + split, source))
        OpenUntilEditable(exe, dir, split, &splitKey, true);
    WritePrivateProfileStringA("DefaultSettings", "Split", nullptr, (dir + "\\ovanta.ini").c_str());
    DeleteFileA((dir + "\\" + split).c_str());
    source.clear();

    // A C file of real sources with the functions bar shown: what a save
    // costs the window and how soon the bar shows the new list.
    const std::string cName = "large.c";
    ListFigures list;
    std::string cText = MakeCDocument(ReadCorpusTexts(), static_cast<size_t>(megabytes) * 1000000);
    size_t cBytes = 0;
    if (!cText.empty()) {
        std::string file;
        file.reserve(cText.size() * 21 / 20);
        for (char c : cText)
            if (c == '\r')
                file += "\r\n";
            else
                file.push_back(c);
        cText.clear();
        cBytes = file.size();
        if (write_file(dir + "\\" + cName, file)) {
            list = FunctionListFigures(exe, dir, cName);
            OpenUntilEditable(exe, dir, cName, nullptr, false, &list.withoutBar);
        }
    }

    std::printf("ovanta: %ld MB source, %zu bytes in %d lines\n", megabytes, text.size(), lines);
    std::printf("  text core's load in this process  %7.3f s%s\n", coreLoad, loaded ? "" : " (failed)");
    std::printf("  ovanta.exe with a one-line file   %7.3f s to an editor that took a key\n", startOnly);
    std::printf("  ovanta.exe with the large file    %7.3f s to an editor that took a key  (goal for 50 MB: under 1.5 s)\n",
                program);
    std::printf("  a key and its repaint at the start   %6.2f ms  (in the one-line file %.2f ms: the rest is the "
                "window's own work)\n",
                top, smallTop);
    std::printf("  a key in one pane of a split 16 MB C file, both panes repainted  %6.2f ms\n", splitKey);
    std::printf("  Ctrl+S of the large file after a key (%d saves): the backup copy, the write, then the window\n",
                kSaveRounds);
    for (const LargeSaveFigures& f : largeSaves)
        std::printf("    backup %7.3f s, write %7.3f s; after the write's end the command returned in %7.1f ms, a key "
                    "typed was shown in %7.1f ms (goal 200 ms)\n",
                    f.backup, f.write, f.command * 1e3, f.key * 1e3);
    if (cBytes == 0) {
        std::printf("  functions bar: no real sources found for the C file (run scripts/setup)\n");
    } else {
        std::printf("  functions bar on a C file of %zu bytes (googletest's and curl's sources), %d items in its tree\n",
                    cBytes, list.items);
        std::printf("    start until the bar's list stood complete  %7.3f s\n", list.open);
        auto rise = [](const MemoryFigures& m) { return m.now > 0 ? 100.0 * (m.peak - m.now) / m.now : 0.0; };
        std::printf("    memory: peak while opening %.1f MiB, %.1f MiB once the list stood, %+.1f %% (goal: at most "
                    "+10 %%); without the bar %.1f MiB and %.1f MiB, %+.1f %%\n",
                    list.memory.peak, list.memory.now, rise(list.memory), list.withoutBar.peak, list.withoutBar.now,
                    rise(list.withoutBar));
        std::printf("    %d saves each, medians:\n", kSaveRounds);
        PrintSaves("collapsed", list.collapsed);
        PrintSaves("expanded", list.expanded);
    }
    return loaded && program >= 0 ? 0 : 1;
}
