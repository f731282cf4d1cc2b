// The document and its watchers: two windows edit one text, two other
// watchers keep copies of it from what they are told alone. Every watcher
// hears every change once and in order (its copy is the text after every
// step), and "modified" is what a model of the history says: not at the
// saved point, or another line-end choice than the file's.
#include "edit_fixture.h"

#include "text_document.h"

#include <dirent.h>
#include <random>
#include <cstdio>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "common/os.h"

namespace {

// Keeps the text from the events: a change is read from the document at
// the place it names, a replacement whole.
class MirrorWatcher : public IDocumentWatcher {
public:
    void DocumentChanged(CTextDocument& document, const TextDocumentEvent& e) override
    {
        const CPlainText plain(document.State().store);
        switch (e.kind) {
        case TextDocumentEvent::kTextChanged:
            ASSERT_GE(e.at.Value(), 0);
            ASSERT_LE(e.at.Value() + e.removed, static_cast<int>(text.size())) << "a change inside the text told";
            text.replace(static_cast<size_t>(e.at.Value()), static_cast<size_t>(e.removed),
                         plain.Slice(e.at, e.at + e.inserted));
            lines += e.linesAdded;
            break;
        case TextDocumentEvent::kTextReplaced:
            text = plain.Slice(PlainPos(0), plain.End());
            lines = static_cast<int>(std::count(text.begin(), text.end(), '\r'));
            break;
        case TextDocumentEvent::kModifiedChanged:
            EXPECT_NE(e.modified, modified) << "told only when it changes";
            modified = e.modified;
            ++modifiedTold;
            break;
        default: // rows moved: the characters are the same
            break;
        }
    }
    std::string text;
    int lines = 0; // line ends, as told
    bool modified = false;
    int modifiedTold = 0;
};

std::string PlainOf(const CTextDocument& doc)
{
    const CPlainText plain(doc.State().store);
    return plain.Slice(PlainPos(0), plain.End());
}

class DocumentWatchers : public EditTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(DocumentWatchers, HearEveryChangeOnceAndInOrderAndModifiedFollowsTheSavedPoint)
{
    std::mt19937 rng(GetParam());
    auto pick = [&rng](int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::string path = TempDir() + "/watched.txt";
    const char* pieces[] = {"x", "\r", "ab\rcd", "\t", "word ", "\r\r", "{ a = 1; }"};

    Put("first line/second line/third", 0);
    ASSERT_EQ(core.SaveFile(path.c_str(), false, false, false), 1);
    CColorEditCore second;
    second.AttachDocument(&doc);
    MirrorWatcher one, two;
    doc.AddWatcher(&one);
    doc.AddWatcher(&two);
    for (MirrorWatcher* w : {&one, &two}) {
        w->text = PlainOf(doc);
        w->lines = static_cast<int>(std::count(w->text.begin(), w->text.end(), '\r'));
        w->modified = doc.IsModified();
    }
    // The model of the history: undo steps, the step count at the saved
    // point, whether that point can still be reached by undo, and the
    // line-end choice of the file.
    int depth = 0, savedDepth = 0;
    bool savedReachable = true, savedLf = doc.LfOnly();
    auto edited = [&](int steps) {
        if (depth < savedDepth)
            savedReachable = false; // the saved text lay on the undone branch
        depth += steps;
    };
    for (int step = 0; step < 150; ++step) {
        CColorEditCore& window = pick(2) ? core : second;
        CTextState& s = doc.State();
        const int n = CPlainText(s.store).Length();
        const int what = pick(12);
        std::string did;
        if (what < 4) {
            const int at = pick(n + 1);
            window.SetSel(window.OffsetOfPlain(at), window.OffsetOfPlain(at), false, false);
            ASSERT_EQ(window.InsertChar("ab \r"[pick(4)], 0, true), 1);
            edited(1);
            did = "type";
        } else if (what < 6 && n > 0) {
            const int a = pick(n), b = std::min(n, a + 1 + pick(12));
            window.SetSel(window.OffsetOfPlain(a), window.OffsetOfPlain(b), false, false);
            window.ReplaceSel("", true, true);
            edited(1);
            did = "delete";
        } else if (what < 7 && n > 0) {
            const int a = pick(n), b = std::min(n, a + 1 + pick(6));
            window.SetSel(window.OffsetOfPlain(a), window.OffsetOfPlain(b), false, false);
            window.ReplaceSel(pieces[pick(7)], true, true);
            edited(2); // the selection out and the text in: two steps
            did = "replace";
        } else if (what < 9) {
            ASSERT_EQ(window.Undo(), depth > 0 ? 1 : 0);
            depth = std::max(0, depth - 1);
            did = "undo";
        } else if (what == 9) {
            ASSERT_EQ(window.SaveFile(path.c_str(), false, false, doc.LfOnly()), 1);
            savedDepth = depth;
            savedReachable = true;
            savedLf = doc.LfOnly();
            did = "save";
        } else if (what == 10) {
            doc.SetLfOnly(!doc.LfOnly());
            did = "line ends";
        } else {
            // Reloaded from disk: the history describes a text that was.
            ASSERT_EQ(window.LoadFile(path.c_str()), 1);
            window.EmptyUndoBuffer();
            depth = savedDepth = 0;
            savedReachable = true;
            savedLf = doc.LfOnly();
            did = "reload";
        }
        const std::string where = "seed " + std::to_string(GetParam()) + " step " + std::to_string(step) + " " + did;
        const std::string text = PlainOf(doc);
        const int lineEnds = static_cast<int>(std::count(text.begin(), text.end(), '\r'));
        for (MirrorWatcher* w : {&one, &two}) {
            ASSERT_EQ(w->text, text) << where;
            ASSERT_EQ(w->lines, lineEnds) << where;
            EXPECT_EQ(w->modified, doc.IsModified()) << where;
        }
        const bool modified = !(savedReachable && depth == savedDepth) || doc.LfOnly() != savedLf;
        ASSERT_EQ(doc.IsModified(), modified) << where;
        EXPECT_EQ(core.GetModify(), modified ? 1 : 0) << where << ": every window reads the document's";
        EXPECT_EQ(second.GetModify(), modified ? 1 : 0) << where;
    }
    EXPECT_GT(one.modifiedTold, 5);
    doc.RemoveWatcher(&one);
    doc.RemoveWatcher(&two);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DocumentWatchers, ::testing::ValuesIn(seeds_to_run(1, 8)));

// A save that writes the wrap's soft breaks as line ends makes them line
// ends in the text: every watcher hears it as one change of the range from
// the first to the last (not the text replaced), which its mirror of the
// text and its count of lines follow, and its undo the same way back.
TEST_F(EditTest, ASaveThatWritesSoftBreaksAsLineEndsIsToldAsOneChange)
{
    const std::string path = TempDir() + "/soft_breaks.txt";
    struct Case {
        const char* name;
        const char* text;
        int wrap;
        bool onWords;
    };
    const Case cases[] = {
        {"one long line on words", "alpha beta gamma delta epsilon zeta eta theta", 12, true},
        {"bare, several lines", "short\rabcdefghijklmnopqrstuvwxyz\rmid\r0123456789012345678901234\rend", 10, false},
        {"a soft break at the text's start line", "abcdefghijkl\rx", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.text, 0);
        core.SetWordWrap(c.wrap, c.onWords);
        ASSERT_GT(core.GetTextLength(), static_cast<int>(std::string(c.text).size())) << "the wrap made soft breaks";
        struct Counting : MirrorWatcher {
            int replaced = 0, changes = 0;
            void DocumentChanged(CTextDocument& document, const TextDocumentEvent& e) override
            {
                replaced += e.kind == TextDocumentEvent::kTextReplaced;
                changes += e.kind == TextDocumentEvent::kTextChanged;
                MirrorWatcher::DocumentChanged(document, e);
            }
        } watcher;
        watcher.text = PlainOf(doc);
        watcher.lines = static_cast<int>(std::count(watcher.text.begin(), watcher.text.end(), '\r'));
        doc.AddWatcher(&watcher);
        ASSERT_EQ(core.SaveFile(path.c_str(), false, true, false), 1);
        const std::string saved = PlainOf(doc);
        EXPECT_NE(saved, c.text) << "the soft breaks became line ends";
        EXPECT_EQ(watcher.text, saved);
        EXPECT_EQ(watcher.lines, static_cast<int>(std::count(saved.begin(), saved.end(), '\r')));
        EXPECT_EQ(watcher.replaced, 0);
        EXPECT_EQ(watcher.changes, 1);
        ASSERT_EQ(core.Undo(), 1);
        EXPECT_EQ(PlainOf(doc), c.text);
        EXPECT_EQ(watcher.text, c.text);
        EXPECT_EQ(watcher.lines, static_cast<int>(std::count(watcher.text.begin(), watcher.text.end(), '\r')));
        EXPECT_EQ(watcher.replaced, 0);
        doc.RemoveWatcher(&watcher);
        std::remove(path.c_str());
    }
}

// The choice of line ends is one fact of the document: toggled and toggled
// back it is the file's again; an undo back to the saved text does not
// make a changed choice unmodified.
TEST_F(EditTest, TheLineEndChoiceCountsAsAChangeUntilSaved)
{
    const std::string path = TempDir() + "/lf.txt";
    Put("abc", 3);
    ASSERT_EQ(core.SaveFile(path.c_str(), false, false, false), 1);
    ASSERT_EQ(Modified(), 0);
    doc.SetLfOnly(true);
    EXPECT_EQ(Modified(), 1);
    ASSERT_EQ(core.InsertChar('x', 0, true), 1);
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Modified(), 1) << "the text is the saved one, its line ends are not";
    doc.SetLfOnly(false);
    EXPECT_EQ(Modified(), 0);
    doc.SetLfOnly(true);
    ASSERT_EQ(core.SaveFile(path.c_str(), false, false, doc.LfOnly()), 1);
    EXPECT_EQ(Modified(), 0);
    EXPECT_TRUE(doc.ChangedSinceOpened());
}

// A text reloaded from disk is the saved text: typing and undoing back to
// it leaves it unmodified.
TEST_F(EditTest, AfterAReloadAnUndoBackToTheFileIsNotModified)
{
    const std::string path = TempDir() + "/reload.txt";
    Put("abc", 3);
    ASSERT_EQ(core.SaveFile(path.c_str(), false, false, false), 1);
    ASSERT_EQ(core.InsertChar('x', 0, true), 1);
    ASSERT_EQ(core.LoadFile(path.c_str()), 1);
    core.EmptyUndoBuffer();
    ASSERT_EQ(Modified(), 0);
    ASSERT_EQ(core.InsertChar('y', 0, true), 1);
    ASSERT_EQ(Modified(), 1);
    ASSERT_EQ(core.Undo(), 1);
    EXPECT_EQ(Modified(), 0);
    EXPECT_TRUE(doc.ChangedSinceOpened()) << "a change while open counts, even one undone";
}

// "Changed since opened" is the document's: an edit through any window,
// saved or not, keeps it; a load starts anew.
TEST_F(EditTest, AChangeThroughAnotherWindowCountsForTheDocument)
{
    const std::string path = TempDir() + "/org.txt";
    Put("abc", 3);
    ASSERT_EQ(core.SaveFile(path.c_str(), false, false, false), 1);
    ASSERT_EQ(core.LoadFile(path.c_str()), 1);
    EXPECT_FALSE(doc.ChangedSinceOpened());
    CColorEditCore second;
    second.AttachDocument(&doc);
    second.SetSel(0, 0, false, false);
    ASSERT_EQ(second.InsertChar('q', 0, true), 1);
    ASSERT_EQ(second.SaveFile(path.c_str(), false, false, false), 1);
    EXPECT_EQ(Modified(), 0);
    EXPECT_TRUE(doc.ChangedSinceOpened());
}


// The names in a folder with their bytes.
std::map<std::string, std::string> FolderOf(const std::string& dir)
{
    std::map<std::string, std::string> files;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                files[name] = read_file(dir + "/" + name);
        }
        closedir(d);
    }
    return files;
}

// A document that no window shows opens its file, is edited, and saves it:
// the file's bytes come back whole in its own line ends, every watcher
// heard the load once, and nothing else in the folder is touched. The save
// goes through a temporary and a rename: a second name of the old file
// keeps the old bytes.
TEST(DocumentFiles, ADocumentWithoutAWindowLoadsAndSavesItself)
{
    struct Case {
        const char* name;
        const char* file;
        const char* text; // plain, as the watchers keep it
        bool lfOnly;
        const char* saved; // after 'X' typed at the start
    };
    const Case cases[] = {
        {"crlf", "one\r\ntwo\tx\r\nlast", "one\rtwo\tx\rlast", false, "Xone\r\ntwo\tx\r\nlast"},
        {"lf", "a\nb\n", "a\rb\r", true, "Xa\nb\n"},
        {"cr", "a\rb", "a\rb", false, "Xa\rb"},
    };
    // The scratch folder is made empty each time it is asked for.
    const std::string top = TempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = top + "/" + c.name;
        make_dirs(dir);
        const std::string path = dir + "/t.c";
        write_file(path, c.file);
        write_file(dir + "/t.c.org", "the original's copy");
        write_file(dir + "/other.c", "other");
        CTextDocument doc;
        MirrorWatcher one, two;
        doc.AddWatcher(&one);
        doc.AddWatcher(&two);
        ASSERT_EQ(doc.LoadFile(path.c_str()), 1);
        for (MirrorWatcher* w : {&one, &two})
            EXPECT_EQ(w->text, c.text);
        EXPECT_EQ(doc.LfOnly(), c.lfOnly) << "the file's line ends are the document's";
        EXPECT_FALSE(doc.IsModified());
        {
            // A window comes, types, and goes.
            CColorEditCore window;
            window.AttachDocument(&doc);
            window.SetSel(0, 0, false, false);
            ASSERT_EQ(window.InsertChar('X', 0, true), 1);
        }
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(one.text, std::string("X") + c.text);
        // Taken back and typed again with no window: the watchers follow.
        ASSERT_EQ(doc.UndoStep(), 1);
        EXPECT_EQ(two.text, c.text);
        EXPECT_FALSE(doc.IsModified()) << "back at the text loaded";
        EXPECT_EQ(doc.UndoStep(), 0);
        EXPECT_EQ(two.text, c.text);
        {
            CColorEditCore window;
            window.AttachDocument(&doc);
            window.SetSel(0, 0, false, false);
            ASSERT_EQ(window.InsertChar('X', 0, true), 1);
        }
        auto before = FolderOf(dir);
#ifndef _WIN32
        const std::string second = top + "/" + c.name + "-second";
        std::remove(second.c_str());
        ASSERT_EQ(link(path.c_str(), second.c_str()), 0) << second;
#endif
        ASSERT_EQ(doc.SaveFile(nullptr, false, false, doc.LfOnly()), 1);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_TRUE(doc.ChangedSinceOpened());
        EXPECT_EQ(read_file(path), c.saved);
        before[path.substr(dir.size() + 1)] = c.saved;
        EXPECT_EQ(FolderOf(dir), before) << "no temporary left, no other file replaced";
#ifndef _WIN32
        EXPECT_EQ(read_file(second), c.file) << "the file was replaced by a rename, not written over";
#endif
        // Reloaded as it is on disk now, with no history of the text before.
        write_file(path, c.file);
        ASSERT_EQ(doc.ReloadFromDisk(), 1);
        EXPECT_EQ(one.text, c.text);
        EXPECT_EQ(two.text, c.text);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(doc.CanUndo()) << "no history of the text before";
        doc.RemoveWatcher(&one);
        doc.RemoveWatcher(&two);
    }
}

// A window attached to the document hears the load like any watcher:
// caret and top row go to the text's start in every window.
TEST(DocumentFiles, EveryWindowHearsTheLoad)
{
    const std::string path = TempDir() + "/w.txt";
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    write_file(path, text);
    CTextDocument doc;
    RecordingHost hostA, hostB;
    CColorEditCore a, b;
    a.SetHost(&hostA);
    b.SetHost(&hostB);
    a.AttachDocument(&doc);
    b.AttachDocument(&doc);
    ASSERT_EQ(doc.LoadFile(path.c_str()), 1);
    b.SetTopLine(50);
    ASSERT_EQ(b.GetTopLine(), 50);
    ASSERT_EQ(doc.ReloadFromDisk(), 1);
    EXPECT_EQ(a.GetTopLine(), 0);
    EXPECT_EQ(b.GetTopLine(), 0);
    EXPECT_EQ(hostA.loads, 2);
    EXPECT_EQ(hostB.loads, 2);
}

} // namespace
