// The rules a save would drop: found in the old makefile, named in a
// question, and kept when the user cancels.
#include "cobrel_test_util.h"

#include "make/cobrel/lost_rules.h"
#include "make/cobrel/makefile_writer.h"
#include "make/cobrel/project_actions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(LostRules, TargetsOfExplicitRules)
{
    // Rows pair one makefile line with the targets rule_targets finds in it. Lines starting with a
    // tab or blank give none, as do comments, macro assignments and suffix rules like ".s51.obj:".
    // A drive-letter path keeps its colon.
    const struct {
        const char* line;
        std::vector<std::string> targets;
    } rows[] = {
        {"main.bin: start.obj main.obj delay.lib", {"main.bin"}},
        {"a.obj b.obj : x.h", {"a.obj", "b.obj"}},
        {"\t$(TESSEL) -o$@ start.obj", {}},
        {"  indented: command", {}},
        {"# delay.lib: delay.obj", {}},
        {"TESSELLIBS = -ldelay.lib", {}},
        {".s51.obj:", {}},
        {"C:\\lib\\io.lib: C:\\lib\\io.obj", {"C:\\lib\\io.lib"}},
        {"no rule here", {}},
        {"", {}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(rule_targets({r.line}), r.targets) << r.line;
    // Targets are compared without case: DELAY.OBJ and Main.BIN match rules in the new text, so
    // only delay.lib is reported lost.
    EXPECT_EQ(lost_rules({"main.bin: a.obj", "delay.lib: delay.obj", "DELAY.OBJ: delay.s51", "Main.BIN: b.obj"},
                         "main.bin: a.obj\ndelay.obj: delay.s51\n"),
              std::vector<std::string>{"delay.lib"});
}

// The example project's makefile builds a library beside the image: read
// through the make tool's report, a save would keep "-ldelay.lib" but drop
// the rule that makes it.
class LosingRules : public testing::Test {
protected:
    // messages writes to sink; members are built in declaration order, so sink exists first.
    LosingRules() : messages(sink) {}
    void SetUp() override
    {
        dir = test_dir();
        for (const char* source : {"start.s51", "main.s51", "delay.s51"})
            write_file(join_path(dir, source), "\n");
        example = read_file(host_path(COBREL_EXAMPLE_MAKEFILE));
        // The tests depend on the example makefile holding the library rule; it is then read
        // through the make tool's report into model.
        ASSERT_NE(example.find("delay.lib: delay.obj"), std::string::npos);
        ASSERT_EQ(read_through_gravik(dir, example, model, messages, "demo.mak"), 0);
        // dirty is set so the tests can see whether a save clears it.
        model.dirty = true;
    }
    recording_sink sink;
    wiz_messages messages;
    make_model model;
    std::string dir, example;
};

TEST_F(LosingRules, ASaveAsksNamingThemAndCancelKeepsTheMakefile)
{
    // The sink answers the one question with no.
    sink.answers = {false};
    EXPECT_FALSE(save_project(model, std::string(), false, messages));
    // Cancelling leaves the makefile byte for byte, keeps the model dirty and shows no message
    // box.
    EXPECT_EQ(read_file(model.makefile_path), example);
    EXPECT_TRUE(model.dirty);
    ASSERT_EQ(sink.questions.size(), 1u);
    EXPECT_EQ(sink.questions[0], "Save MAKE-File: MAKE-File '" + model.makefile_path +
                                     "' has rules Cobrel cannot keep:\n    delay.lib\n"
                                     "Saving drops them: files they make are no longer made,\n"
                                     "while macros may still name them.\nOK to save anyway?");
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(LosingRules, AgreedTheMakefileIsWrittenAndTheNextSaveAsksNoMore)
{
    sink.answers = {true};
    ASSERT_TRUE(save_project(model, std::string(), false, messages));
    // The file written is the model's text with CRLF line ends.
    EXPECT_EQ(read_file(model.makefile_path), crlf_text(make_file_text(model)));
    EXPECT_EQ(sink.questions.size(), 1u);
    // Once written, the makefile holds no rule the wizard drops, so a second save asks nothing.
    model.dirty = true;
    ASSERT_TRUE(save_project(model, std::string(), false, messages));
    EXPECT_EQ(sink.questions.size(), 1u);
}

} // namespace
