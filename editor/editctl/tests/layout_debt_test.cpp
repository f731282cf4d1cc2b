// The owed layout starts against a plain sorted list that does each
// operation the obvious way, over random operations.
#include "editor/editctl/layout_debt.h"
#include "testing/kit/test_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// The list the starts were once kept in: every edit walks all of them.
struct PlainList {
    std::vector<int> starts;

    void Add(int plain)
    {
        auto it = std::lower_bound(starts.begin(), starts.end(), plain);
        if (it == starts.end() || *it != plain)
            starts.insert(it, plain);
    }
    void Paid(int from, int to)
    {
        starts.erase(std::remove_if(starts.begin(), starts.end(), [&](int q) { return q >= from && q < to; }), starts.end());
    }
    void Edited(int at, int removed, int inserted)
    {
        for (int& q : starts) {
            if (q < at)
                continue;
            if (q >= at + removed)
                q += inserted - removed;
            else
                q = at + inserted;
        }
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    }
};

std::string Show(const std::vector<int>& v)
{
    std::string s;
    for (int q : v)
        s += std::to_string(q) + " ";
    return s;
}

// One run of random operations over a text of about `size` characters;
// returns the first difference, empty when none.
std::string RunSession(uint32_t seed, int size, int steps)
{
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    CLayoutDebt debt;
    PlainList model;
    int length = size;
    for (int step = 0; step < steps; ++step) {
        const int kind = pick(0, 9);
        std::string what;
        if (kind < 4) {
            // Mostly near other starts, so that starts meet and collapse.
            int at = pick(0, length);
            if (!model.starts.empty() && pick(0, 1))
                at = std::min(length, model.starts[static_cast<size_t>(pick(0, static_cast<int>(model.starts.size()) - 1))] + pick(0, 2));
            debt.Add(at);
            model.Add(at);
            what = "Add " + std::to_string(at);
        } else if (kind < 5) {
            const int from = pick(0, length);
            const int to = from + pick(0, 3) * pick(0, 40);
            debt.Paid(from, to);
            model.Paid(from, to);
            what = "Paid " + std::to_string(from) + " " + std::to_string(to);
        } else if (kind < 6 && pick(0, 30) == 0) {
            debt.Clear();
            model.starts.clear();
            what = "Clear";
        } else {
            int at = pick(0, length);
            if (!model.starts.empty() && pick(0, 1))
                at = std::max(0, model.starts[static_cast<size_t>(pick(0, static_cast<int>(model.starts.size()) - 1))] - pick(0, 3));
            at = std::min(at, length);
            const int removed = std::min(length - at, pick(0, 2) ? pick(0, 4) : pick(0, 200));
            const int inserted = pick(0, 2) ? pick(0, 4) : pick(0, 200);
            debt.Edited(at, removed, inserted);
            model.Edited(at, removed, inserted);
            length += inserted - removed;
            what = "Edited " + std::to_string(at) + " " + std::to_string(removed) + " " + std::to_string(inserted);
        }
        const std::vector<int> got = debt.Starts();
        const int first = model.starts.empty() ? -1 : model.starts.front();
        // The first start from a place, near a start or anywhere.
        int from = pick(0, length + 1);
        if (!model.starts.empty() && pick(0, 1))
            from = model.starts[static_cast<size_t>(pick(0, static_cast<int>(model.starts.size()) - 1))] + pick(-1, 1);
        const auto behind = std::lower_bound(model.starts.begin(), model.starts.end(), from);
        const int firstFrom = behind == model.starts.end() ? -1 : *behind;
        if (got != model.starts || debt.First() != first || debt.Empty() != model.starts.empty()
            || debt.Count() != static_cast<int>(model.starts.size()) || debt.FirstFrom(from) != firstFrom)
            return "seed " + std::to_string(seed) + " step " + std::to_string(step) + " after " + what + ":\n  got  " + Show(got)
                + "\n  want " + Show(model.starts) + "\n  first from " + std::to_string(from) + ": "
                + std::to_string(debt.FirstFrom(from)) + ", want " + std::to_string(firstFrom);
    }
    return {};
}

TEST(LayoutDebt, RandomOperationsMoveTheStartsAsAPlainListDoes)
{
    // Fixed seeds; SUITE_SEED adds one (a number, or "random").
    for (uint32_t seed : seeds_to_run(1, 60)) {
        // Small texts make starts meet often; large ones grow deep trees.
        const std::string small = RunSession(seed, 60, 400);
        ASSERT_TRUE(small.empty()) << small;
        const std::string large = RunSession(seed, 100000, 3000);
        ASSERT_TRUE(large.empty()) << large;
    }
}

TEST(LayoutDebt, AnEditInFrontMovesEveryStartBehindIt)
{
    // Replace all in one long line: a start behind every hit, and every
    // later hit moves those behind it.
    CLayoutDebt debt;
    std::vector<int> want;
    for (int i = 0; i < 1000; ++i) {
        debt.Add(10 * i + 5);
        want.push_back(10 * i + 5);
    }
    debt.Edited(100, 3, 7); // 105 stays behind the replaced range
    for (int& q : want)
        if (q >= 103)
            q += 4;
    EXPECT_EQ(debt.Starts(), want);
    debt.Edited(0, 0, 2);
    for (int& q : want)
        q += 2;
    EXPECT_EQ(debt.Starts(), want);
    debt.Edited(want[3], 0, 1); // an insertion right at a start moves it
    want[3] += 1;
    for (size_t i = 4; i < want.size(); ++i)
        want[i] += 1;
    EXPECT_EQ(debt.Starts(), want);
    debt.Edited(want[5] - 1, 30, 0); // starts in a deletion go to its place
    const int at = want[5] - 1;
    std::vector<int> after(want.begin(), want.begin() + 5);
    after.push_back(at);
    for (size_t i = 5; i < want.size(); ++i)
        if (want[i] >= at + 30)
            after.push_back(want[i] - 30);
    EXPECT_EQ(debt.Starts(), after);
    EXPECT_EQ(debt.First(), after.front());
    debt.Paid(0, 1 << 30);
    EXPECT_TRUE(debt.Empty());
    EXPECT_EQ(debt.First(), -1);
}

} // namespace
