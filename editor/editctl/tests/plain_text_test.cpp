// The plain reader against a model: the text as it was given, built without
// any layout, read back whatever the tab width and the wrap.
#include "edit_fixture.h"

#include <random>

namespace {

// One layout a text is built under: the tab width, the wrap column (0 for no wrap) and whether
// wrapping breaks at words.
struct Layout {
    int tabWidth;
    int wrap;
    bool onWords;
};

// Tab width 1 with no wrap is the bare layout, the only entry that Build exempts from its
// layout-byte check; wrap 1 forces a break after every column.
const Layout kLayouts[] = {
    {4, 0, false}, {4, 5, false}, {3, 7, true}, {8, 1, false}, {2, 3, true}, {1, 0, false}, {5, 13, true},
};

// A text of letters, blanks, tabs and CRs.
std::string RandomText(std::mt19937& rng, int length)
{
    // The blanks and tabs appear more than once, so they are drawn more often. sizeof counts the
    // closing NUL, so the top index, sizeof - 2, is the last real byte.
    static const char kBytes[] = "abcdefgh   \t\t\r_xyz";
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kBytes) - 2);
    std::string s;
    for (int i = 0; i < length; ++i)
        s.push_back(kBytes[pick(rng)]);
    return s;
}

class PlainTextTest : public EditTest {
protected:
    // With expandTabs at 0 tabs stay tabs, so the plain text is exactly the model. The text is set
    // first and the tab width and wrap are applied to it afterwards.
    void Build(const std::string& model, const Layout& l)
    {
        state.expandTabs = 0;
        ASSERT_EQ(core.SetText(model.c_str()), 1);
        core.SetTabWidth(l.tabWidth);
        core.SetWordWrap(l.wrap, l.onWords);
        // A long text holds layout bytes in every layout but the bare one.
        if (model.size() > 100 && (l.tabWidth > 1 || l.wrap)) {
            // state.length counts the stored bytes, so a length above the model's means fill or
            // break bytes were inserted.
            ASSERT_GT(state.length, static_cast<int>(model.size()));
        }
    }

    // Everything the reader tells, checked against the model.
    void ExpectReads(const std::string& model, std::mt19937& rng)
    {
        const CPlainText plain = core.Plain();
        const int n = static_cast<int>(model.size());
        ASSERT_EQ(plain.Length(), n);
        // Positions from -1 through n are read, so both out-of-range ends must read as 0.
        for (int i = -1; i <= n; ++i)
            ASSERT_EQ(plain.At(PlainPos(i)), i >= 0 && i < n ? static_cast<uint8_t>(model[i]) : 0) << i;
        // Ends are drawn up to two beyond either side, and in either order: every reader clamps
        // them to [0, n], and a reversed range expects nothing.
        std::uniform_int_distribution<int> pos(-2, n + 2);
        for (int k = 0; k < 40; ++k) {
            int a = pos(rng), b = pos(rng);
            const int ca = std::max(0, std::min(a, n)), cb = std::max(0, std::min(b, n));
            const std::string want = cb > ca ? model.substr(static_cast<size_t>(ca), static_cast<size_t>(cb - ca)) : "";
            EXPECT_EQ(plain.Slice(PlainPos(a), PlainPos(b)), want) << a << ".." << b;
            // The runs cover the range in order, each at its own place.
            std::string joined;
            // next is where the following run must begin, so runs that are non-empty and start at
            // next cover the range in order, with no gap or overlap.
            int next = ca;
            plain.Runs(PlainPos(a), PlainPos(b), [&](const uint8_t* bytes, int count, PlainPos at) {
                EXPECT_EQ(at.Value(), next);
                EXPECT_GT(count, 0);
                next += count;
                joined.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
                return true;
            });
            EXPECT_EQ(joined, want);
            std::string back;
            // The backward walk starts at the upper clamped end, and each run must end where the
            // one before it began.
            int below = std::max(ca, cb);
            plain.RunsBackward(PlainPos(a), PlainPos(b), [&](const uint8_t* bytes, int count, PlainPos at) {
                EXPECT_EQ(at.Value() + count, below);
                below = at.Value();
                back.insert(0, reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
                return true;
            });
            EXPECT_EQ(back, want);
            // Byte searches both ways.
            for (char c : {'\t', '\r', 'a'}) {
                size_t f = ca < cb ? model.find(c, static_cast<size_t>(ca)) : std::string::npos;
                // A miss reports the range's upper end: for ca 5 and cb 3 the expected value is 5.
                int wantF = f != std::string::npos && static_cast<int>(f) < cb ? static_cast<int>(f) : std::max(ca, cb);
                EXPECT_EQ(plain.FindByte(PlainPos(a), PlainPos(b), static_cast<uint8_t>(c)).Value(), wantF);
                // A backward miss reports one below the lower end, so a search from 0 that finds
                // nothing gives -1.
                int wantB = ca - 1;
                for (int i = cb - 1; i >= ca; --i)
                    if (model[static_cast<size_t>(i)] == c) {
                        wantB = i;
                        break;
                    }
                EXPECT_EQ(plain.FindByteBackward(PlainPos(a), PlainPos(b), static_cast<uint8_t>(c)).Value(), wantB);
            }
        }
        // File lines: the model's CRs alone.
        std::vector<int> starts{0};
        // A line starts at 0 and after every CR, so a trailing CR makes an empty last line and an
        // empty text still has one line.
        for (int i = 0; i < n; ++i)
            if (model[static_cast<size_t>(i)] == '\r')
                starts.push_back(i + 1);
        const int lines = static_cast<int>(starts.size());
        ASSERT_EQ(plain.LineCount(), lines);
        // Lines -1 and lines are asked too; LineStart clamps them into [0, lines - 1].
        for (int l = -1; l <= lines; ++l) {
            const int cl = std::max(0, std::min(l, lines - 1));
            EXPECT_EQ(plain.LineStart(FileLine(l)).Value(), starts[static_cast<size_t>(cl)]) << l;
            if (l >= 0) {
                // A line ends at its CR, one before the next start; the last line, and the line
                // past it, end at n.
                const int end = l + 1 < lines ? starts[static_cast<size_t>(l) + 1] - 1 : n;
                EXPECT_EQ(plain.LineEnd(FileLine(l)).Value(), l < lines ? end : n) << l;
            }
        }
        for (int i = 0; i <= n; ++i) {
            const int line = static_cast<int>(std::upper_bound(starts.begin(), starts.end(), i) - starts.begin()) - 1;
            ASSERT_EQ(plain.LineOf(PlainPos(i)).Value(), line) << i;
            ASSERT_EQ(core.FileLineAt(PlainPos(i)).Value(), line) << i;
        }
    }
};

TEST_F(PlainTextTest, ReadsTheTextWithoutItsLayout)
{
    // A fixed seed makes any failure repeat; the lengths include the empty and one-byte texts.
    std::mt19937 rng(63);
    for (const Layout& l : kLayouts) {
        for (int length : {0, 1, 9, 60, 3000}) {
            SCOPED_TRACE(::testing::Message() << "tab " << l.tabWidth << " wrap " << l.wrap << " length " << length);
            const std::string model = RandomText(rng, length);
            Build(model, l);
            ExpectReads(model, rng);
        }
    }
}

// After edits the text lies in chunks of their own, not one flat buffer:
// the reader walks them the same.
TEST_F(PlainTextTest, ReadsAnEditedTextChunkByChunk)
{
    std::mt19937 rng(1163);
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(::testing::Message() << "tab " << l.tabWidth << " wrap " << l.wrap);
        std::string model = RandomText(rng, 5000);
        Build(model, l);
        for (int k = 0; k < 30; ++k) {
            const int n = static_cast<int>(model.size());
            std::uniform_int_distribution<int> pos(0, n);
            int a = pos(rng), b = pos(rng);
            if (a > b)
                std::swap(a, b);
            // Each edit replaces at most 40 characters with zero to six new ones.
            b = std::min(b, a + 40);
            const std::string ins = RandomText(rng, k % 7);
            // SetSel takes offsets into the laid-out text, so plain positions go through OffsetAt
            // first.
            core.SetSel(core.OffsetAt(PlainPos(a)), core.OffsetAt(PlainPos(b)), false, false);
            core.ReplaceSel(ins.c_str(), false, false);
            model.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), ins);
        }
        // A flat store here would leave the chunk-by-chunk walk unexercised.
        ASSERT_FALSE(state.store.FlatCurrent());
        ExpectReads(model, rng);
    }
}

TEST_F(PlainTextTest, RunsStopWhenTold)
{
    Build("abc\tdefghijk", {4, 3, false});
    int calls = 0;
    // The callback returns true on its first call only; a count of exactly two shows that each
    // direction stops at the first false.
    core.Plain().Runs(PlainPos(0), PlainPos(100), [&](const uint8_t*, int, PlainPos) { return ++calls < 2; });
    EXPECT_EQ(calls, 2);
    calls = 0;
    core.Plain().RunsBackward(PlainPos(0), PlainPos(100), [&](const uint8_t*, int, PlainPos) { return ++calls < 2; });
    EXPECT_EQ(calls, 2);
}

TEST_F(PlainTextTest, AnEmptyStoreReadsAsAnEmptyText)
{
    // A store that was never given text still reads as one empty line, and a line past the count
    // clamps to start 0.
    CTextStore store;
    CPlainText plain(store);
    EXPECT_EQ(plain.Length(), 0);
    EXPECT_EQ(plain.At(PlainPos(0)), 0);
    EXPECT_EQ(plain.Slice(PlainPos(0), PlainPos(5)), "");
    EXPECT_EQ(plain.LineCount(), 1);
    EXPECT_EQ(plain.LineStart(FileLine(3)).Value(), 0);
}

} // namespace
