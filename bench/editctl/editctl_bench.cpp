// Prints the times of the text core's heavy paths on a large source, each
// beside its goal and, for loading and saving, beside the same work done
// by the system's own tools in the same run:
//   editctl_bench [megabytes=50] [insertions=10000]
// It writes a generated assembler source into the working directory,
// loads it (beside "cat" reading the file), types one character and then
// more at random places (with undo records, as a document does), searches
// for a word that occurs once at the very end, saves the text (beside "dd"
// copying the file with fsync; both write through to the disk, and both
// count their best of three), undoes the
// last 400 steps, then types at random places again with the text wrapped
// at 80 columns (between words, and at the bare column), and in a file that
// is one line of 5 MB (cut for its length, between words at 80 columns,
// and at the bare column), then deletes as many characters there, forward
// and backward, each key timed (median and 99th percentile), times wrapping
// the rest of the line that the keys left for later, replaces all of a
// word in a fresh copy of that line, cut for its length and wrapped at the
// bare column, times keys as the window handles them (the shown page laid
// out before the key and again before its paint) in the wrapped text and
// in the line of 5 MB, times a jump to the end of one line of 20 MB right
// after a key at its start and the idle window's laying out of what the
// key left in front of the page, and removes the files again.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "editor/editctl/edit_core.h"
#include "editor/syntax/undo_step.h"

#include "bench_source.h"

namespace {

// One line of about the given bytes: words of one to nine letters.
std::string one_line_of_words(size_t bytes)
{
    std::string line;
    line.reserve(bytes + 12);
    for (unsigned n = 0; line.size() < bytes; ++n)
        line += std::string(1 + n % 9, static_cast<char>('a' + n % 26)) + ' ';
    line += "\n";
    return line;
}

// A text as a document holds it: with a modified flag and undo records.
struct Document {
    CTextDocument document;
    CTextState& state = document.State();
    CColorEditCore core;
    Document() { core.AttachDocument(&document); }
};

// The page the window shows laid out, as the window does before it handles
// a key and before it paints.
void settle_page(CColorEditCore& c)
{
    if (c.LayoutOwed())
        c.LayOutShownRows();
}

// What is owed laid out as an idle window does it, a slice a timer tick:
// the time in all, the ticks, the 99th percentile of a tick.
struct IdleTicks {
    double seconds;
    int ticks;
    double p99;
};
IdleTicks lay_out_when_idle(CColorEditCore& c)
{
    std::vector<double> ticks;
    const auto t0 = std::chrono::steady_clock::now();
    for (bool owed = c.LayoutOwed(); owed;) {
        const auto start = std::chrono::steady_clock::now();
        owed = c.SettleLayout(INT32_MAX, 4 * CColorEditCore::kSettleSlice);
        ticks.push_back(seconds_since(start) * 1e6);
    }
    const double seconds = seconds_since(t0);
    std::sort(ticks.begin(), ticks.end());
    const double p99 = ticks.empty() ? 0.0 : ticks[std::min(ticks.size() - 1, ticks.size() * 99 / 100)];
    return IdleTicks{seconds, static_cast<int>(ticks.size()), p99};
}

void print_peer(const char* name, double seconds, double own)
{
    if (seconds < 0)
        std::printf("          %-28s (not run)\n", name);
    else
        std::printf("          %-28s %8.3f s  (this core: %.2f times its time)\n", name, seconds, own / seconds);
}

} // namespace

int main(int argc, char** argv)
{
    size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    int insertions = argc > 2 ? std::atoi(argv[2]) : 10000;
    const std::string path = "editctl_bench_source.asm";
    const std::string saved = "editctl_bench_saved.asm";

    std::string source = make_source(megabytes * 1000000);
    if (!write_file(path, source))
        return 1;

    Document doc;
    CColorEditCore& core = doc.core;
    core.m_nVisibleLines = 40;

    const double mb = static_cast<double>(source.size()) / 1e6;
    // The file is in the page cache for both readers: read once before.
    double cat = command_seconds("cat " + path + " > /dev/null");
    double load = -1;
    for (int i = 0; i < 3; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        if (!core.LoadFile(path.c_str())) {
            std::fprintf(stderr, "editctl_bench: cannot load %s\n", path.c_str());
            return 1;
        }
        double t = seconds_since(t0);
        load = load < 0 ? t : std::min(load, t);
    }
    std::printf("load      %8.3f s  %zu bytes, %d lines, text %d bytes, %.0f MB/s  (goal: at least 1000 MB/s)\n", load,
                source.size(), core.GetLineCount(), core.GetTextLength(), mb / load);
    print_peer("cat file > /dev/null", cat, load);

    std::mt19937 random(51);
    auto t0 = std::chrono::steady_clock::now();
    core.SetSel(core.GetTextLength() / 3, core.GetTextLength() / 3, false, false);
    core.InsertChar('a', 0, true);
    double first = seconds_since(t0);
    std::printf("first key %8.3f ms  the first character typed after the load  (goal: under 1 ms)\n", first * 1e3);

    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < insertions; ++i) {
        int at = static_cast<int>(random() % static_cast<unsigned>(core.GetTextLength() + 1));
        core.SetSel(at, at, false, false);
        core.InsertChar('a' + i % 26, 0, true);
    }
    double typing = seconds_since(t0);
    std::printf("insert    %8.3f s  %d characters at random places (%.1f us each; goal: under 5 us each)\n", typing,
                insertions, insertions ? typing * 1e6 / insertions : 0.0);

    t0 = std::chrono::steady_clock::now();
    int hit = core.FindText("the_very_last_label", kFindForward | kFindWholeWord, 0, -1, false);
    double find = seconds_since(t0);
    std::printf("find      %8.3f s  forward, either case, whole word: hit at %d of %d\n", find, hit,
                core.GetTextLength());

    t0 = std::chrono::steady_clock::now();
    hit = core.FindText("the_very_last_label", kFindMatchCase, core.GetTextLength(), 0, false);
    find = seconds_since(t0);
    std::printf("find back %8.3f s  backward from the end, match case: hit at %d\n", find, hit);

    // What the text says, read whole through the plain reader (as find in
    // open documents and the parsers do), from the chunks the edits left.
    t0 = std::chrono::steady_clock::now();
    long lineEnds = 0;
    const CPlainText plain = core.Plain();
    plain.Runs(PlainPos(0), plain.End(), [&](const uint8_t* bytes, int n, PlainPos) {
        lineEnds += std::count(bytes, bytes + n, static_cast<uint8_t>('\r'));
        return true;
    });
    const double read = seconds_since(t0);
    std::printf("plain     %8.3f s  the text's own characters read whole: %d bytes, %ld line ends (%.0f MB/s)\n",
                read, plain.Length(), lineEnds, read > 0 ? plain.Length() / read / 1e6 : 0.0);

    double dd = command_seconds("dd if=" + path + " of=" + saved + " bs=1M conv=fsync status=none");
    // The best of three, as for dd.
    double save = -1;
    int ok = 1;
    for (int i = 0; i < 3 && ok; ++i) {
        t0 = std::chrono::steady_clock::now();
        ok = core.SaveFile(saved.c_str(), false, false, false);
        double t = seconds_since(t0);
        save = save < 0 ? t : std::min(save, t);
    }
    std::printf("save      %8.3f s  %s, through a temporary and fsync  (goal: within 1.3 times dd's time)\n", save,
                ok ? "CR LF line ends" : "failed");
    print_peer("dd bs=1M conv=fsync", dd, save);

    t0 = std::chrono::steady_clock::now();
    int undone = 0;
    while (core.Undo())
        ++undone;
    double undoTime = seconds_since(t0);
    std::printf("undo      %8.3f s  %d steps  (goal for 400 steps: under 0.020 s)\n", undoTime, undone);

    // Keys in a wrapped text: each key wraps again only the display lines
    // it can move. Every key is timed by itself: the median and the 99th
    // percentile, so that a slow key among fast ones shows.
    struct Figures {
        double p50, p99;
    };
    auto keys_at_random = [&](CColorEditCore& c, int keys, std::mt19937& r, bool deleting) {
        std::vector<double> times;
        times.reserve(static_cast<size_t>(keys));
        for (int i = 0; i < keys; ++i) {
            int at = static_cast<int>(r() % static_cast<unsigned>(c.GetTextLength() + 1));
            auto start = std::chrono::steady_clock::now();
            c.SetSel(at, at, false, false);
            if (deleting)
                c.DeleteText(i % 2 == 0, true, 0);
            else
                c.InsertChar(i % 7 == 0 ? ' ' : 'a' + i % 26, 0, true);
            times.push_back(seconds_since(start) * 1e6);
        }
        if (times.empty())
            return Figures{0, 0};
        std::sort(times.begin(), times.end());
        auto at = [&](double q) { return times[std::min(times.size() - 1, static_cast<size_t>(q * times.size()))]; };
        return Figures{at(0.5), at(0.99)};
    };
    auto print_keys = [](const char* what, const Figures& typed, const Figures& deleted, const char* where) {
        std::printf("%-9s typing p50 %9.1f us, p99 %9.1f us; deleting p50 %9.1f us, p99 %9.1f us  %s "
                    "(goal: p99 under 50 us a key)\n",
                    what, typed.p50, typed.p99, deleted.p50, deleted.p99, where);
    };
    for (bool onWords : {true, false}) {
        t0 = std::chrono::steady_clock::now();
        core.SetWordWrap(onWords ? 80 : 79, onWords);
        double wrapTime = seconds_since(t0);
        const Figures typed = keys_at_random(core, insertions, random, false);
        const Figures deleted = keys_at_random(core, insertions, random, true);
        char where[160];
        std::snprintf(where, sizeof where, "at random places, wrapped at 80 columns %s (wrapping the whole text first: %.2f s)",
                      onWords ? "between words" : "at the bare column", wrapTime);
        print_keys("wrapped", typed, deleted, where);
    }

    // A key as the window handles it, at a random place the window shows:
    // the page laid out, the character typed, the caret's line found, the
    // page laid out for the paint. Going there is not timed.
    auto window_keys = [&](CColorEditCore& c, int keys, std::mt19937& r) {
        std::vector<double> times;
        times.reserve(static_cast<size_t>(keys));
        for (int i = 0; i < keys; ++i) {
            int at = static_cast<int>(r() % static_cast<unsigned>(c.GetTextLength() + 1));
            c.ScrollToOffset(at);
            c.SetSel(at, at, false, false);
            settle_page(c);
            auto start = std::chrono::steady_clock::now();
            settle_page(c);
            c.InsertChar(i % 7 == 0 ? ' ' : 'a' + i % 26, 0, true);
            c.LineFromOffset(c.State().selStart);
            settle_page(c);
            times.push_back(seconds_since(start) * 1e6);
        }
        std::sort(times.begin(), times.end());
        return times.empty() ? 0.0 : times[std::min(times.size() - 1, times.size() * 99 / 100)];
    };
    auto print_window_keys = [](double p99, const char* where) {
        std::printf("window    typing p99 %9.1f us  a key as the window handles it, the page laid out before it and "
                    "before the paint, %s  (goal: p99 under 50 us a key)\n",
                    p99, where);
    };
    print_window_keys(window_keys(core, insertions, random),
                      "at random places in the text above, wrapped at 80 columns at the bare column");

    // One line of 5 MB: words of a few letters, cut into display lines for
    // its length when it is loaded.
    const std::string line = one_line_of_words(5000000);
    if (!write_file(path, line))
        return 1;
    Document lineDoc;
    CColorEditCore& lineCore = lineDoc.core;
    if (!lineCore.LoadFile(path.c_str())) {
        std::fprintf(stderr, "editctl_bench: cannot load %s\n", path.c_str());
        return 1;
    }
    char where[160];
    std::snprintf(where, sizeof where, "in one line of 5 MB, cut every %d columns for its length", lineDoc.state.wrapWidth);
    Figures typed = keys_at_random(lineCore, insertions, random, false);
    print_keys("one line", typed, keys_at_random(lineCore, insertions, random, true), where);
    lineCore.SetWordWrap(80, true);
    typed = keys_at_random(lineCore, insertions, random, false);
    print_keys("one line", typed, keys_at_random(lineCore, insertions, random, true),
               "there, wrapped at 80 columns between words");
    lineCore.SetWordWrap(80, false);
    typed = keys_at_random(lineCore, insertions, random, false);
    print_keys("one line", typed, keys_at_random(lineCore, insertions, random, true),
               "there, wrapped at 80 columns at the bare column");
    // What those keys left to be wrapped later, as an idle window pays it:
    // a slice at a time, each timed.
    const IdleTicks later = lay_out_when_idle(lineCore);
    std::printf("later     %8.3f s  the rest of the line wrapped after those keys, in %d timer ticks of an idle "
                "window, at most %d KB each (p99 %.1f us a tick)\n",
                later.seconds, later.ticks, 4 * CColorEditCore::kSettleSlice / 1024, later.p99);

    // A window of 40 rows, as in the text above.
    lineCore.m_nVisibleLines = 40;
    print_window_keys(window_keys(lineCore, insertions, random),
                      "at random places in the line of 5 MB, wrapped at 80 columns at the bare column");

    // A jump to the end of one line of 20 MB, wrapped at the bare column,
    // right after a key at its start left the rest of the line owed, as
    // Ctrl+End handles it: the page laid out, the caret's line found and
    // brought into the window, the line count for the scroll bar, the new
    // page laid out for the paint. The slowest of five rounds. What the
    // keys left in front of the page is then laid out as an idle window
    // does it, a slice a tick.
    {
        if (!write_file(path, one_line_of_words(20000000)))
            return 1;
        Document d;
        CColorEditCore& c = d.core;
        c.m_nVisibleLines = 40;
        if (!c.LoadFile(path.c_str())) {
            std::fprintf(stderr, "editctl_bench: cannot load %s\n", path.c_str());
            return 1;
        }
        c.SetWordWrap(80, false);
        while (c.SettleLayout(INT32_MAX, 4 * CColorEditCore::kSettleSlice)) {
        }
        double worst = 0;
        for (int round = 0; round < 5; ++round) {
            c.ScrollToOffset(0);
            c.SetSel(0, 0, false, false);
            settle_page(c);
            c.InsertChar('a' + round, 0, true);
            settle_page(c);
            auto start = std::chrono::steady_clock::now();
            settle_page(c);
            const int end = c.GetTextLength();
            c.LineFromOffset(end);
            c.ScrollToOffset(end);
            c.SetSel(end, end, false, false);
            c.LineFromOffset(end);
            c.GetLineCount();
            settle_page(c);
            worst = std::max(worst, seconds_since(start));
        }
        std::printf("jump      %8.3f ms  to the end of one line of 20 MB wrapped at 80 columns at the bare column, "
                    "right after a key at its start (slowest of 5)  (goal: under 20 ms)\n",
                    worst * 1e3);
        const IdleTicks idle = lay_out_when_idle(c);
        std::printf("          the rest of the line laid out after the jump: %.3f s in %d timer ticks of an idle window "
                    "(p99 %.1f us a tick)\n",
                    idle.seconds, idle.ticks, idle.p99);
    }

    // Replace all in the line of 5 MB, as the editor does it: one undo step,
    // every hit from the top replaced in turn. Wrapped at the bare column
    // each hit leaves the rest of the line owed, and every later hit moves
    // what is owed behind it.
    if (!write_file(path, line))
        return 1;
    auto replace_all = [&](int wrap) {
        Document d;
        if (!d.core.LoadFile(path.c_str()))
            return std::pair<int, double>(-1, 0.0);
        if (wrap > 0)
            d.core.SetWordWrap(wrap, false);
        auto start = std::chrono::steady_clock::now();
        int count = 0;
        {
            CSingleUndoStep step(d.core);
            for (int from = 0;;) {
                const int found = d.core.FindText("ee", kFindForward | kFindMatchCase, from, -1, true);
                if (found < 0)
                    break;
                d.core.ReplaceSel("xyz", true, true);
                from = d.core.State().selEnd;
                ++count;
            }
        }
        return std::pair<int, double>(count, seconds_since(start));
    };
    const auto cut = replace_all(0);
    const auto bare = replace_all(80);
    std::printf("replace   %8.3f s  all %d hits in the line of 5 MB, wrapped at 80 columns at the bare column; cut for "
                "its length %.3f s: %.2f times  (goal: within 1.5 times)\n",
                bare.second, bare.first, cut.second, cut.second > 0 ? bare.second / cut.second : 0.0);

    std::remove(path.c_str());
    std::remove(saved.c_str());
    return 0;
}
