// The lexical map keeps the places where the class changes, or a class a
// byte for a text whose class changes all the time: either way every byte
// answers the class of one forward pass, over random texts sparse and
// dense in marks, across its blocks.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/syntax/lex_map.h"
#include "testing/kit/test_kit.h"

namespace {

TEST(LexMap, EveryByteHasTheClassOfOnePass)
{
    static const char* const kTokens[] = {"/*", "*/", "//", "\"", "'", "\\", "\r", "\n", "x", "{", "}"};
    // Fixed seeds; SUITE_SEED adds one (a number, or "random").
    for (uint32_t seed : seeds_to_run(1, 8)) {
        std::mt19937 rng(seed);
        // One mark in every `spread` tokens: 1 changes the class almost
        // every byte (kept a byte each), 400 makes long runs.
        for (int spread : {1, 3, 40, 400}) {
            std::string text;
            const size_t size = std::uniform_int_distribution<size_t>(0, 20000)(rng);
            while (text.size() < size) {
                if (std::uniform_int_distribution<int>(1, spread)(rng) == 1)
                    text += kTokens[std::uniform_int_distribution<int>(0, 10)(rng)];
                else
                    text += "word ";
            }
            const CLexMap map(text.c_str(), text.size());
            ASSERT_EQ(map.Length(), text.size());
            LexState state;
            const char* t = text.c_str();
            for (size_t i = 0; i < text.size(); ++i) {
                const LexClass want = LexStep(state, t + i, t + text.size());
                ASSERT_EQ(map.At(t + i), want) << "seed " << seed << ", spread " << spread << ", byte " << i;
            }
        }
    }
}

} // namespace
