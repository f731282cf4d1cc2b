// The lexical map keeps the places where the class changes, or a class a
// byte for a text whose class changes all the time: either way every byte
// answers the class of one forward pass, over random texts sparse and
// dense in marks, across its blocks.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/syntax/lex_map.h"
#include "editor/syntax/lexer.h"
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
            // The same from the classes a text's model hands over: a pass
            // that stopped somewhere, gone on past it over the text, and
            // the map of a stretch made from them.
            const char* t = text.c_str();
            const int n = static_cast<int>(text.size());
            CLexRuns model;
            model.FeedOn(t, n, std::uniform_int_distribution<int>(0, n)(rng));
            const CLexRuns gone = ClassesGoneOn(t, n, model.CopyClasses());
            const int from = std::uniform_int_distribution<int>(0, n)(rng);
            const int to = std::uniform_int_distribution<int>(from, n)(rng);
            const CLexMap stretch(t + from, static_cast<size_t>(to - from), gone, static_cast<size_t>(from));
            LexState state;
            for (int i = 0; i < n; ++i) {
                const LexClass want = LexStep(state, t + i, t + text.size());
                ASSERT_EQ(map.At(t + i), want) << "seed " << seed << ", spread " << spread << ", byte " << i;
                ASSERT_EQ(gone.At(i), want) << "seed " << seed << ", spread " << spread << ", gone on, byte " << i;
                if (i >= from && i < to) {
                    ASSERT_EQ(stretch.At(t + i), want) << "seed " << seed << ", spread " << spread << ", stretch, " << i;
                }
            }
        }
    }
}

// The map of given classes answers them, not a pass of its own: classes
// handed over that end inside a block comment go on as one after their end.
TEST(LexMap, GivenClassesAreTheAnswersAndThePassGoesOnFromTheirState)
{
    const std::string handed = "a /* b";
    const std::string text = "a    b */ c = 1; // d";
    CLexRuns model(handed.c_str(), static_cast<int>(handed.size()));
    const CLexRuns gone = ClassesGoneOn(text.c_str(), static_cast<int>(text.size()), model.CopyClasses());
    const CLexMap map(text.c_str(), text.size(), gone);
    std::string classes;
    for (size_t i = 0; i < text.size(); ++i)
        classes += "cLBsC"[map.At(text.c_str() + i)];
    EXPECT_EQ(classes, "ccBBBBBBBccccccccLLLL");
    // Classes that reach past the text are another text's: a pass of its own.
    const CLexRuns other = ClassesGoneOn("x", 1, gone.CopyClasses());
    EXPECT_EQ(other.At(0), kLexCode);
    EXPECT_EQ(other.Length(), 1);
}

} // namespace
