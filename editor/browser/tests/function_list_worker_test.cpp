// The functions bar's worker: it hands out the branch of a document's
// latest request only, a waiting request gives way to a newer one of the
// same document, a forgotten (closed) document gets nothing however late
// its parse ends, and stopping joins a thread in the middle of a parse.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "editor/browser/function_list_worker.h"

namespace {

DocumentId Doc(int n)
{
    return DocumentId(static_cast<unsigned>(n));
}

// n functions f0 .. f(n-1); a big one takes the worker a while.
std::string Functions(int n, const std::string& prefix = "f")
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "int " + prefix + std::to_string(i) + "(void)\r{\r    return 0;\r}\r";
    return text;
}

FunctionListRequest Request(DocumentId doc, const std::string& text)
{
    FunctionListRequest r;
    r.document = doc;
    r.path = "C:\\src\\a.c";
    r.text = text;
    return r;
}

// Waits until the worker has nothing more to do; the results it handed out.
std::vector<FunctionListResult> Drain(CFunctionListWorker& worker)
{
    std::vector<FunctionListResult> all;
    for (int i = 0; i < 3000; ++i) {
        for (FunctionListResult& r : worker.TakeResults())
            all.push_back(std::move(r));
        if (worker.IsIdle())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (FunctionListResult& r : worker.TakeResults())
        all.push_back(std::move(r));
    return all;
}

TEST(FunctionListWorker, OnlyTheLatestRequestOfADocumentIsHandedOut)
{
    std::atomic<int> ready{0};
    CFunctionListWorker worker([&] { ++ready; });
    EXPECT_TRUE(worker.IsIdle());
    // A long parse first, so that the requests behind it wait their turn.
    const unsigned big = worker.Request(Request(Doc(1), Functions(20000, "big")));
    const unsigned first = worker.Request(Request(Doc(2), Functions(3)));
    const unsigned second = worker.Request(Request(Doc(2), Functions(5)));
    EXPECT_GT(first, big);
    EXPECT_GT(second, first);
    EXPECT_EQ(worker.Latest(Doc(2)), second);
    EXPECT_EQ(worker.Latest(Doc(3)), 0u);
    std::vector<FunctionListResult> results = Drain(worker);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].document, Doc(1));
    EXPECT_EQ(results[0].generation, big);
    EXPECT_EQ(CountFunctionItems(results[0].branch), 20000u);
    EXPECT_EQ(results[1].document, Doc(2));
    EXPECT_EQ(results[1].generation, second);
    EXPECT_EQ(CountFunctionItems(results[1].branch), 5u);
    EXPECT_EQ(results[1].branch.items[0].record->document, Doc(2));
    // Told at least once per branch handed out (a parse that finished just
    // before a newer request came tells too).
    EXPECT_GE(ready.load(), 2);
    EXPECT_TRUE(worker.IsIdle());
    // A C document's last copy stays for the comparison with its next one:
    // no room is spare.
    EXPECT_LT(worker.TakeSpareText().capacity(), 100u);
    // The room of the last copy of another mode serves the next copy, empty;
    // it goes with its document.
    const std::string subs(400, ' ');
    FunctionListRequest perl = Request(Doc(3), subs);
    perl.mode = FunctionListMode::kPerl;
    worker.Request(perl);
    Drain(worker);
    std::string spare = worker.TakeSpareText();
    EXPECT_TRUE(spare.empty());
    EXPECT_GE(spare.capacity(), subs.size());
    EXPECT_LT(worker.TakeSpareText().capacity(), 100u);
    perl.document = Doc(4);
    worker.Request(perl);
    Drain(worker);
    worker.Forget(Doc(4));
    EXPECT_LT(worker.TakeSpareText().capacity(), 100u);
}

// The functions of a branch with their lines.
std::string Lines(const FunctionBranch& branch)
{
    std::string out;
    for (const FunctionBranchItem& item : branch.items)
        out += item.label + ":" + std::to_string(item.record->firstLine) + "-" +
               std::to_string(item.record->lastLine) + " ";
    return out;
}

// The branch after a change inside a body (which the worker takes from the
// document's last parse) is the new text's branch, lines below moved; a
// forgotten document's next text is parsed whole.
TEST(FunctionListWorker, AChangeInsideABodyGivesTheNewTextsBranch)
{
    CFunctionListWorker worker([] {});
    const std::string text = Functions(40);
    std::string edited = text;
    edited.insert(edited.find("return 0;\r", edited.find("f7(")), "x = 1;\r\r    ");
    const std::string want = Lines(BuildFunctionBranch(FunctionListMode::kC, edited.c_str(), edited.size(), Doc(1),
                                                       "C:\\src\\a.c"));
    for (bool forget : {false, true}) {
        worker.Request(Request(Doc(1), text));
        Drain(worker);
        if (forget)
            worker.Forget(Doc(1));
        worker.Request(Request(Doc(1), edited));
        std::vector<FunctionListResult> results = Drain(worker);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(Lines(results[0].branch), want);
        worker.Forget(Doc(1));
    }
}

// A request that gives way to a newer one while a parse runs is never
// parsed: the newer one's change is told from the text parsed last, the two
// changes joined (names changed at both ends, the lengths kept, so that only
// the joined span finds both).
TEST(FunctionListWorker, ChangesOfARequestThatGaveWayJoinTheNext)
{
    std::mutex lock;
    std::condition_variable wake;
    bool held = false, release = false;
    int calls = 0;
    // The first branch's hand-over holds the thread while two more wait.
    CFunctionListWorker worker([&] {
        std::unique_lock<std::mutex> hold(lock);
        if (++calls != 1)
            return;
        held = true;
        wake.notify_all();
        wake.wait(hold, [&] { return release; });
    });
    const std::string text = Functions(40);
    std::string first = text, second;
    const size_t early = first.find("f3(");
    first[early] = 'g';
    second = first;
    const size_t late = second.find("f38(");
    second[late] = 'h';
    auto span = [&](size_t at) {
        TextChangeSpan s;
        s.start = at;
        s.tail = text.size() - at - 1;
        s.wasLength = s.nowLength = text.size();
        return s;
    };
    worker.Request(Request(Doc(1), text));
    {
        std::unique_lock<std::mutex> hold(lock);
        wake.wait(hold, [&] { return held; });
    }
    FunctionListRequest r1 = Request(Doc(1), first), r2 = Request(Doc(1), second);
    r1.change = span(early);
    r2.change = span(late);
    worker.Request(std::move(r1));
    worker.Request(std::move(r2));
    {
        std::lock_guard<std::mutex> hold(lock);
        release = true;
    }
    wake.notify_all();
    std::vector<FunctionListResult> results = Drain(worker);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Lines(results[0].branch),
              Lines(BuildFunctionBranch(FunctionListMode::kC, second.c_str(), second.size(), Doc(1), "C:\\src\\a.c")));
}

// What a request with patches brings: the span between two texts and the
// bytes it holds in the later one.
FunctionListRequest Patched(DocumentId doc, const std::string& was, const std::string& now, size_t start, size_t tail)
{
    FunctionListRequest r = Request(doc, std::string());
    TextPatch patch;
    patch.span.start = start;
    patch.span.tail = tail;
    patch.span.wasLength = was.size();
    patch.span.nowLength = now.size();
    patch.bytes = now.substr(start, now.size() - tail - start);
    r.onLast = true;
    r.change = patch.span;
    r.patches.push_back(std::move(patch));
    return r;
}

// After the first parse the texts come as patches to the last one. While
// the thread is held, requests that give way hand their text and patches
// on, so that the patches are made in turn: a whole text with patches
// behind it, and patches behind patches. Patches on a text the worker does
// not keep (the first request, a forgotten document, another mode) get a
// result that asks for the whole text.
TEST(FunctionListWorker, PatchesOfRequestsThatGaveWayAreMadeInTurn)
{
    std::mutex lock;
    std::condition_variable wake;
    bool held = false, release = false;
    bool hold = false; // the next hand-over holds the thread
    CFunctionListWorker worker([&] {
        std::unique_lock<std::mutex> guard(lock);
        if (!hold)
            return;
        hold = false;
        held = true;
        wake.notify_all();
        wake.wait(guard, [&] { return release; });
    });
    auto holdNext = [&] {
        std::lock_guard<std::mutex> guard(lock);
        hold = true;
        held = release = false;
    };
    auto waitHeld = [&] {
        std::unique_lock<std::mutex> guard(lock);
        wake.wait(guard, [&] { return held; });
    };
    auto letGo = [&] {
        {
            std::lock_guard<std::mutex> guard(lock);
            release = true;
        }
        wake.notify_all();
    };
    auto whole = [](const std::string& text) {
        return Lines(BuildFunctionBranch(FunctionListMode::kC, text.c_str(), text.size(), Doc(1), "C:\\src\\a.c"));
    };
    // Three texts, each changed from the one before at both ends.
    const std::string t0 = Functions(30);
    std::string t1 = t0, t2;
    t1.insert(t1.find("f2("), "int g(void)\r{\r}\r");
    t2 = t1;
    t2.replace(t2.find("f28("), 3, "h28");
    const size_t start1 = t0.find("f2("), tail1 = t0.size() - start1;
    const size_t start2 = t1.find("f28("), tail2 = t1.size() - start2 - 3;

    // No text kept yet.
    std::vector<FunctionListResult> results;
    worker.Request(Patched(Doc(1), t0, t1, start1, tail1));
    results = Drain(worker);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].wantsWhole);

    for (bool firstWhole : {false, true}) {
        // Doc(2) holds the thread; Doc(1)'s requests wait behind it.
        worker.Forget(Doc(1));
        if (!firstWhole) {
            worker.Request(Request(Doc(1), t0));
            Drain(worker);
        }
        holdNext();
        worker.Request(Request(Doc(2), Functions(2)));
        waitHeld();
        if (firstWhole)
            worker.Request(Request(Doc(1), t0));
        worker.Request(Patched(Doc(1), t0, t1, start1, tail1));
        const unsigned last = worker.Request(Patched(Doc(1), t1, t2, start2, tail2));
        letGo();
        results = Drain(worker);
        results.erase(std::remove_if(results.begin(), results.end(),
                                     [](const FunctionListResult& r) { return r.document != Doc(1); }),
                      results.end());
        ASSERT_EQ(results.size(), 1u) << firstWhole;
        EXPECT_EQ(results[0].generation, last);
        EXPECT_FALSE(results[0].wantsWhole);
        EXPECT_EQ(Lines(results[0].branch), whole(t2)) << firstWhole;
    }
    // Patches on the text kept, and on one that is not kept any more.
    std::string t3 = t2;
    t3.replace(t3.find("f5("), 2, "k5");
    worker.Request(Patched(Doc(1), t2, t3, t2.find("f5("), t2.size() - t2.find("f5(") - 2));
    results = Drain(worker);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Lines(results[0].branch), whole(t3));
    FunctionListRequest perl = Request(Doc(1), t3);
    perl.mode = FunctionListMode::kPerl;
    worker.Request(perl);
    Drain(worker);
    worker.Request(Patched(Doc(1), t3, t0, 0, 0));
    results = Drain(worker);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].wantsWhole);
}

TEST(FunctionListWorker, AForgottenDocumentGetsNothingHoweverLateItsParseEnds)
{
    CFunctionListWorker worker([] {});
    for (int round = 0; round < 20; ++round) {
        worker.Request(Request(Doc(1), Functions(3000)));
        worker.Request(Request(Doc(2), Functions(2)));
        // Closed while its parse runs or waits, or after it finished.
        if (round % 3 == 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(round));
        worker.Forget(Doc(1));
        std::vector<FunctionListResult> results = Drain(worker);
        ASSERT_EQ(results.size(), 1u) << "round " << round;
        EXPECT_EQ(results[0].document, Doc(2));
        EXPECT_EQ(worker.Latest(Doc(1)), 0u);
    }
    // The same address for a new document: its own request counts.
    worker.Request(Request(Doc(1), Functions(2000)));
    worker.Forget(Doc(1));
    const unsigned again = worker.Request(Request(Doc(1), Functions(4)));
    std::vector<FunctionListResult> results = Drain(worker);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].generation, again);
    EXPECT_EQ(CountFunctionItems(results[0].branch), 4u);
    // All at once.
    worker.Request(Request(Doc(1), Functions(10)));
    worker.Request(Request(Doc(2), Functions(10)));
    worker.ForgetAll();
    EXPECT_TRUE(Drain(worker).empty());
}

TEST(FunctionListWorker, StopJoinsDuringAParseAndRequestsStartItAgain)
{
    std::atomic<int> ready{0};
    CFunctionListWorker worker([&] { ++ready; });
    for (int round = 0; round < 10; ++round) {
        worker.Request(Request(Doc(1), Functions(5000)));
        worker.Request(Request(Doc(2), Functions(5000)));
        worker.Stop();
        EXPECT_TRUE(worker.IsIdle());
        EXPECT_TRUE(worker.TakeResults().empty());
    }
    ready = 0;
    worker.Request(Request(Doc(3), Functions(7)));
    std::vector<FunctionListResult> results = Drain(worker);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(CountFunctionItems(results[0].branch), 7u);
    EXPECT_EQ(ready.load(), 1);
}

// A parse that ends after a newer request of its document came (the text
// changed and was saved again while it ran), or after the document was
// closed, is dropped: the worker looks at the generations once the parse
// is over. The parser here holds each parse until the test lets it go.
TEST(FunctionListWorker, AParseOvertakenWhileItRunsIsDropped)
{
    std::mutex lock;
    std::condition_variable changed;
    int started = 0, released = 0;
    CFunctionListWorker worker([] {}, [&](const FunctionListRequest& r) {
        std::unique_lock<std::mutex> hold(lock);
        const int mine = ++started;
        changed.notify_all();
        changed.wait(hold, [&] { return released >= mine; });
        return BuildFunctionBranch(r.mode, r.text.c_str(), r.text.size(), r.document, r.path);
    });
    auto waitStarted = [&](int n) {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(20), [&] { return started >= n; });
    };
    auto release = [&] {
        std::lock_guard<std::mutex> hold(lock);
        ++released;
        changed.notify_all();
    };

    // Saved again while the first parse runs.
    worker.Request(Request(Doc(1), Functions(3)));
    ASSERT_TRUE(waitStarted(1));
    const unsigned newer = worker.Request(Request(Doc(1), Functions(6)));
    release();
    ASSERT_TRUE(waitStarted(2));
    release();
    std::vector<FunctionListResult> results = Drain(worker);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].generation, newer);
    EXPECT_EQ(CountFunctionItems(results[0].branch), 6u);

    // Closed while its parse runs.
    worker.Request(Request(Doc(2), Functions(2)));
    ASSERT_TRUE(waitStarted(3));
    worker.Forget(Doc(2));
    release();
    EXPECT_TRUE(Drain(worker).empty());
}

// Requests from the window's thread and takes while the worker hands
// over, as the bar does; every result handed out is its document's
// latest, each at most once.
TEST(FunctionListWorker, RequestsAndTakesFromAnotherThread)
{
    CFunctionListWorker worker([] {});
    std::thread ui([&] {
        std::set<unsigned> seen;
        for (int i = 0; i < 300; ++i) {
            DocumentId doc = Doc(1 + i % 4);
            worker.Request(Request(doc, Functions(1 + i % 50)));
            if (i % 7 == 0)
                worker.Forget(Doc(1 + i % 3));
            for (FunctionListResult& r : worker.TakeResults()) {
                EXPECT_TRUE(seen.insert(r.generation).second);
                EXPECT_EQ(r.generation, worker.Latest(r.document));
            }
        }
    });
    ui.join();
    Drain(worker);
    EXPECT_TRUE(worker.IsIdle());
}

// The parse reads the classes the document's lexical model handed over with
// the copy, not a pass of its own: classes made of a text whose second item
// is commented out (or, for Perl, inside a string) drop that item, also when
// they end inside that comment (the pass goes on from their state) and when
// the C text comes as a patch after its first parse. Without classes both
// items are listed.
TEST(FunctionListWorker, TheParseReadsTheClassesHandedOverWithTheCopy)
{
    struct Case {
        FunctionListMode mode;
        const char* text;
        const char* mark; // put over the second item's first bytes for its classes
        std::string both, first;
    };
    const Case cases[] = {
        {FunctionListMode::kC, "int a(void)\r{\r}\rint b(void)\r{\r}\r", "/*", "a:0-2 b:3-5 ", "a:0-2 "},
        {FunctionListMode::kPerl, "sub a {\r}\rsub b {\r}\r", "\"", "a:0-1 b:2-3 ", "a:0-1 "},
        {FunctionListMode::kVerilog, "module a;\rendmodule\rmodule b;\rendmodule\r", "/*", "a:0-1 b:2-3 ", "a:0-1 "},
    };
    CFunctionListWorker worker([] {});
    for (const Case& c : cases) {
        const std::string text = c.text;
        const char* name = c.mode == FunctionListMode::kVerilog ? "module b"
            : c.mode == FunctionListMode::kPerl                 ? "sub b"
                                                                : "int b";
        const size_t second = text.find(name);
        std::string marked = text;
        marked.replace(second, std::strlen(c.mark), c.mark);
        const int n = static_cast<int>(text.size());
        for (int cut : {n, static_cast<int>(second + std::strlen(c.mark))}) {
            SCOPED_TRACE(std::string(c.text) + ", classes up to " + std::to_string(cut));
            FunctionListRequest plain = Request(Doc(1), text);
            plain.mode = c.mode;
            worker.Request(plain);
            std::vector<FunctionListResult> results = Drain(worker);
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(Lines(results[0].branch), c.both);
            worker.Forget(Doc(1));

            FunctionListRequest given = plain;
            given.classes.FeedOn(marked.c_str(), n, cut);
            worker.Request(given);
            results = Drain(worker);
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(Lines(results[0].branch), c.first);
            worker.Forget(Doc(1));
        }
    }
    // A C text after its first parse: a patch inside the second body, with
    // the classes of the text it makes.
    const std::string text = cases[0].text;
    FunctionListRequest first = Request(Doc(2), text);
    first.classes = CLexRuns(text.c_str(), static_cast<int>(text.size()));
    worker.Request(first);
    ASSERT_EQ(Drain(worker).size(), 1u);
    std::string now = text;
    const size_t body = now.rfind("{\r}");
    now.insert(body + 2, "x;\r");
    TextPatch patch;
    patch.span.start = body + 2;
    patch.span.tail = text.size() - patch.span.start;
    patch.span.wasLength = text.size();
    patch.span.nowLength = now.size();
    patch.bytes = "x;\r";
    std::string marked = now;
    marked.replace(now.find("int b"), 2, "/*");
    FunctionListRequest next;
    next.document = Doc(2);
    next.path = first.path;
    next.onLast = true;
    next.patches.push_back(patch);
    next.classes = CLexRuns(marked.c_str(), static_cast<int>(marked.size()));
    worker.Request(next);
    std::vector<FunctionListResult> results = Drain(worker);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_FALSE(results[0].wantsWhole);
    EXPECT_EQ(Lines(results[0].branch), "a:0-2 ");
}

} // namespace
