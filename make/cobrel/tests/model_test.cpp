// The model's own rules: trimming, options inside macro values, names and
// paths, the checks before saving, adding sources and the message count.
#include "cobrel_test_util.h"

#include "make/cobrel/macro_options.h"
#include "make/cobrel/make_model.h"
#include "make/cobrel/wiz_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(Trim, BlanksAreControlBytesAndSpaceOnly)
{
    // copy_trimmed cuts only control bytes and spaces from either end. Bytes with the high bit set
    // count as letters, so names holding them keep their ends.
    struct row {
        std::string in, out;
    } rows[] = {
        {"  main.c \t\r\n", "main.c"},
        {"caf\xe9", "caf\xe9"},                     // a name ending in an accented letter
        {"\xe9t\xe9 ", "\xe9t\xe9"},                // and beginning with one
        {"C:\\Users\\J\xf6rg\\p.mak", "C:\\Users\\J\xf6rg\\p.mak"},
        {" \xa0x\xa0 ", "\xa0x\xa0"},               // 0xA0 is a letter byte, not a blank
        {"   ", ""},
        {"", ""},
    };
    for (const row& r : rows)
        EXPECT_EQ(copy_trimmed(r.in), r.out) << r.in;
}

// An option counts only at the start of a word, and the prefix matches without case. Every place
// is cut and the last one's argument is returned, so "-dFOO-g2 -G1" gives "1" and keeps
// "-dFOO-g2". With whole_word the match must stand alone, so "-dX" is no -d.
TEST(ExtractOption, CutsTheRunAndReturnsTheArgument)
{
    struct row {
        std::string value, prefix;
        bool whole;
        bool found;
        std::string argument, rest;
    } rows[] = {
        {"-r$2000,$8000 -c", "-r", false, true, "$2000,$8000", "-c"},
        {"-c -R$10", "-r", false, true, "$10", "-c"},
        {"-s x-r5 -m", "-r", false, false, "", "-s x-r5 -m"}, // inside a word: no option
        {"-dFOO-g2 -G1", "-g", false, true, "1", "-dFOO-g2"},
        {"-g -d -t4", "-d", true, true, "", "-g -t4"},
        {"-dX -d", "-d", true, true, "", "-dX"},              // a later word is looked at
        {"-large&-size -size", "-size", true, true, "", "-large&-size"},
        {"-t4", "-g", true, false, "", "-t4"},
        {"-dCPU_NSEC=620 -g2", "-dCPU_NSEC=", false, true, "620", "-g2"},
        {"-large", "-large", true, true, "", ""},
        {"-I\xe9t\xe9 -g", "-g", true, true, "", "-I\xe9t\xe9"},
    };
    for (const row& r : rows) {
        std::string value = r.value;
        // arg starts as "unchanged" so that a found option with an empty argument shows a real
        // overwrite.
        std::string arg = "unchanged";
        EXPECT_EQ(extract_option(value, r.prefix, r.whole, &arg), r.found) << r.value;
        EXPECT_EQ(value, r.rest) << r.value;
        // When nothing is found, the argument is not checked.
        if (r.found) {
            EXPECT_EQ(arg, r.argument) << r.value;
        }
    }
}

TEST(Names, TypesBaseNamesAndTargets)
{
    // Extensions match without case. A dot in a folder name gives no type, and base_name_of drops
    // only the extension, keeping the folders.
    EXPECT_EQ(source_type_of("main.C"), SOURCE_C);
    EXPECT_EQ(source_type_of("io.S51"), SOURCE_S51);
    EXPECT_EQ(source_type_of("page.HTML"), SOURCE_HTML);
    EXPECT_EQ(source_type_of("board.h"), SOURCE_H);
    EXPECT_EQ(source_type_of("x.def"), SOURCE_DEF);
    EXPECT_EQ(source_type_of("start.a51"), SOURCE_UNKNOWN);
    EXPECT_EQ(source_type_of("..\\src.c\\readme"), SOURCE_UNKNOWN); // the dot is a folder's
    EXPECT_EQ(base_name_of("..\\src\\main.c"), "..\\src\\main");
    make_model m;
    m.sources = {{"main.c", SOURCE_C}, {"board.h", SOURCE_H}, {"web\\logo.gif", SOURCE_GIF},
                 {"io.s51", SOURCE_S51}};
    // Candidates are base names in source order; board.h gives none here, while a .gif source
    // does.
    EXPECT_EQ(target_candidates(m), (std::vector<std::string>{"main", "web\\logo", "io"}));
}

TEST(Paths, RelativeNamesFromTheMakefileFolder)
{
    struct row {
        std::string makefile, chosen, relative;
    } rows[] = {
        {"C:\\p\\mk\\a.mak", "C:\\p\\src\\x.c", "..\\src\\x.c"},
        {"C:\\p\\mk\\a.mak", "C:\\p\\mk\\x.c", "x.c"},
        {"C:\\p\\mk\\a.mak", "C:\\p\\mk\\inc\\x.h", "inc\\x.h"},
        {"C:\\p\\mk\\a.mak", "C:\\p\\mkx\\y.c", "..\\mkx\\y.c"},
        {"C:\\p\\mk\\deep\\a.mak", "C:\\q.c", "..\\..\\..\\q.c"},
        {"C:\\p\\a.mak", "D:\\p\\x.c", "D:\\p\\x.c"},  // another drive: kept whole
        {"/home/u/p/a.mak", "/home/u/src/x.c", "../src/x.c"},
    };
    // Each relative name must lead back to the chosen path, so the two functions are tested as a
    // round trip. A file on another drive stays absolute.
    for (const row& r : rows) {
        EXPECT_EQ(relative_source_name(r.makefile, r.chosen), r.relative) << r.chosen;
        // And back to the chosen file.
        EXPECT_EQ(full_source_path(r.makefile, r.relative), r.chosen) << r.chosen;
    }
    // Surplus ".." parts stop at the drive root, "." and ".." inside are folded, and the result
    // uses the makefile's separator: "/p/mk/a.mak" with ".\src\..\x.c" gives "/p/mk/x.c".
    EXPECT_EQ(full_source_path("C:\\p\\mk\\a.mak", "..\\..\\..\\x.c"), "C:\\x.c");
    EXPECT_EQ(full_source_path("/p/mk/a.mak", ".\\src\\..\\x.c"), "/p/mk/x.c");
}

TEST(Paths, ProgramFilesAndCommands)
{
    std::string dir, ini;
    // The folder is split off at the last separator, so the dotted folder "suite.1" stays whole.
    // The ini name replaces the extension, or is appended when there is none, and a bare name
    // gives the folder ".".
    init_paths("C:\\suite.1\\bin\\cobrel.exe", &dir, &ini);
    EXPECT_EQ(dir, "C:\\suite.1\\bin");
    EXPECT_EQ(ini, "C:\\suite.1\\bin\\cobrel.ini");
    init_paths("C:\\suite.1\\cobrel", &dir, &ini);
    EXPECT_EQ(ini, "C:\\suite.1\\cobrel.ini");
    init_paths("cobrel.exe", &dir, &ini);
    EXPECT_EQ(dir, ".");
    EXPECT_EQ(make_report_command("C:\\suite\\bin", "C:\\p\\a.mak"),
              "C:\\suite\\bin\\gravik -fC:\\p\\a.mak -a -e");
    // Paths with spaces are quoted, with the -f option quoted together with its path.
    EXPECT_EQ(make_report_command("C:\\Program Files\\suite", "C:\\My Projects\\a.mak"),
              "\"C:\\Program Files\\suite\\gravik\" \"-fC:\\My Projects\\a.mak\" -a -e");
    EXPECT_EQ(workspace_path_of("C:\\p.x\\demo.mak"), "C:\\p.x\\demo.wsp");
    // A makefile path whose dot lies only in a folder has no workspace path.
    EXPECT_EQ(workspace_path_of("C:\\p.x\\demo"), "");
}

class Check : public testing::Test {
protected:
    // messages records into sink, which is declared first so that it is built first.
    Check() : messages(sink)
    {
        model.makefile_path = "C:\\p\\a.mak";
        model.target_name = "main";
    }
    recording_sink sink;
    wiz_messages messages;
    make_model model;
};

TEST_F(Check, GoodModelPasses)
{
    model.sources = {{"main.c", SOURCE_C}, {"io.s51", SOURCE_S51}, {"main.h", SOURCE_H}};
    EXPECT_EQ(check_model(model, messages), 0);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(Check, MissingTargetAndSources)
{
    model.target_name.clear();
    // check_model returns the running error count, which is not reset between calls. The three
    // findings give 1, then 2, then 3.
    EXPECT_EQ(check_model(model, messages), 1);
    model.target_name = "main";
    model.sources = {{"main.h", SOURCE_H}};
    EXPECT_EQ(check_model(model, messages), 2);
    model.sources.push_back({"other.c", SOURCE_C});
    EXPECT_EQ(check_model(model, messages), 3);
    EXPECT_EQ(sink.texts(WIZ_ERROR),
              (std::vector<std::string>{
                  "No Target found in 'C:\\p\\a.mak'\n",
                  "No Source Files (*.C/S51/GIF/JPEG/JPG/HTM/HTML) found in 'C:\\p\\a.mak'\n",
                  "No Source Files (*.C/S51/GIF/JPEG/JPG/HTM/HTML) corresponding to the Target "
                  "'main' in 'C:\\p\\a.mak'\n"}));
}

TEST_F(Check, NameConflictsAreReportedInBothOrders)
{
    // main.c and Main.s51 share a base name without regard to case. Each source reports the
    // conflict from its own side, giving two errors.
    model.sources = {{"main.c", SOURCE_C}, {"Main.s51", SOURCE_S51}, {"main.h", SOURCE_H}};
    EXPECT_EQ(check_model(model, messages), 2);
    EXPECT_EQ(sink.texts(WIZ_ERROR),
              (std::vector<std::string>{"Name conflict for Sourcefile 'main.c' and 'Main.s51'",
                                        "Name conflict for Sourcefile 'Main.s51' and 'main.c'"}));
}

TEST_F(Check, TenthErrorEndsWithTooManyErrors)
{
    // Five C and five assembler sources clash in pairs, giving ten conflict errors. Reaching that
    // count shows "Too many errors" as a fatal box with nothing after it.
    for (int i = 0; i < 5; ++i)
        model.sources.push_back({"m" + std::string(1, char('a' + i)) + ".c", SOURCE_C});
    for (int i = 0; i < 5; ++i)
        model.sources.push_back({"M" + std::string(1, char('a' + i)) + ".s51", SOURCE_S51});
    check_model(model, messages);
    ASSERT_EQ(sink.texts(WIZ_FATAL), (std::vector<std::string>{"Too many errors"}));
    EXPECT_EQ(sink.shown.back().level, WIZ_FATAL) << "nothing is shown after the fatal message";
    EXPECT_EQ(sink.shown.back().title, "Fatal Error");
}

TEST_F(Check, AddingSources)
{
    const std::string dir = test_dir();
    model.makefile_path = join_path(dir, "a.mak");
    write_file(join_path(dir, "main.c"), "");
    // add_source stores the name relative to the makefile's folder and marks the model dirty.
    EXPECT_TRUE(add_source(model, join_path(dir, "main.c"), messages));
    EXPECT_TRUE(model.dirty);
    // The duplicate test ignores case, and the message names the file relative to the makefile.
    EXPECT_FALSE(add_source(model, join_path(dir, "MAIN.C"), messages));
    EXPECT_FALSE(add_source(model, join_path(dir, "notes.txt"), messages));
    // A file that does not exist only draws a warning and is still added.
    EXPECT_TRUE(add_source(model, join_path(dir, "absent.s51"), messages)); // warned, kept
    EXPECT_EQ(sink.texts(WIZ_ERROR),
              (std::vector<std::string>{"File 'MAIN.C' already added to the list",
                                        "File '" + join_path(dir, "notes.txt") +
                                            "' is not an allowed type"}));
    // (A file system that tells letter cases apart also warns about MAIN.C.)
    EXPECT_EQ(sink.texts(WIZ_WARNING).back(),
              "File 'absent.s51' does not exist in Directory '" + dir + "'");
    EXPECT_EQ(model.sources.size(), 2u);
    EXPECT_EQ(model.sources[0].name, "main.c");
    // Filling the list to max_sources shows that the limit refuses one more without changing the
    // list.
    while (model.sources.size() < max_sources)
        model.sources.push_back({"s" + std::to_string(model.sources.size()) + ".c", SOURCE_C});
    EXPECT_FALSE(add_source(model, join_path(dir, "one_more.c"), messages));
    EXPECT_EQ(model.sources.size(), max_sources);
    // remove_source moves later entries down; an index past the end returns false.
    EXPECT_TRUE(remove_source(model, 0));
    EXPECT_EQ(model.sources[0].name, "absent.s51");
    EXPECT_FALSE(remove_source(model, max_sources));
}

// Names chosen at once: the refused ones are told in one box and counted as
// one error, so that no number of names chosen ends the program; what was
// not refused is added.
TEST_F(Check, SeveralNamesAreReportedInOneBoxCountedOnce)
{
    const std::string dir = test_dir();
    model.makefile_path = join_path(dir, "a.mak");
    std::vector<std::string> chosen;
    for (int i = 0; i < 12; ++i) {
        write_file(join_path(dir, "m" + std::to_string(i) + ".s51"), "");
        chosen.push_back(join_path(dir, "m" + std::to_string(i) + ".s51"));
    }
    // Twelve new files are added without any message.
    EXPECT_TRUE(add_sources(model, chosen, messages));
    EXPECT_EQ(model.sources.size(), 12u);
    EXPECT_TRUE(sink.shown.empty());
    chosen.push_back(join_path(dir, "notes.txt"));
    chosen.push_back(join_path(dir, "new.s51"));
    // The twelve duplicates and the wrong type go into one error box counted once. The missing
    // new.s51 is added with its own warning, and the call returns true because one file was added.
    EXPECT_TRUE(add_sources(model, chosen, messages));
    EXPECT_EQ(model.sources.size(), 13u);
    EXPECT_EQ(messages.error_count(), 1);
    ASSERT_EQ(sink.texts(WIZ_ERROR).size(), 1u);
    std::string expected = "13 of the files chosen were not added:";
    for (int i = 0; i < 12; ++i)
        expected += "\nFile 'm" + std::to_string(i) + ".s51' already added to the list";
    expected += "\nFile '" + join_path(dir, "notes.txt") + "' is not an allowed type";
    EXPECT_EQ(sink.texts(WIZ_ERROR)[0], expected);
    EXPECT_EQ(sink.texts(WIZ_WARNING),
              std::vector<std::string>{"File 'new.s51' does not exist in Directory '" + dir + "'"});
    EXPECT_EQ(sink.texts(WIZ_FATAL), std::vector<std::string>{});
    // Chosen again and again: one error each time.
    for (int round = 0; round < 8; ++round)
        EXPECT_FALSE(add_sources(model, chosen, messages));
    EXPECT_EQ(messages.error_count(), 9);
    EXPECT_FALSE(messages.fatal_shown());
    // Past the limit, the names left over are told in a warning.
    while (model.sources.size() < max_sources - 1)
        model.sources.push_back({"s" + std::to_string(model.sources.size()) + ".c", SOURCE_C});
    write_file(join_path(dir, "x.c"), "");
    write_file(join_path(dir, "y.c"), "");
    // With room for one more, x.c is added and y.c is reported in a warning naming the limit of
    // 50.
    EXPECT_TRUE(add_sources(model, {join_path(dir, "x.c"), join_path(dir, "y.c")}, messages));
    EXPECT_EQ(model.sources.size(), max_sources);
    EXPECT_EQ(sink.texts(WIZ_WARNING).back(),
              "1 of the files chosen were not added: a project holds at most 50 source files");
}

TEST(NewMakefile, CommentBlockAndDefaults)
{
    std::vector<std::string> lines = new_makefile_comments("C:\\p\\demo.mak");
    ASSERT_EQ(lines.size(), 5u);
    // The block opens and closes with a line of 46 '#' characters; the fourth line is checked only
    // by its start.
    EXPECT_EQ(lines[0], std::string(46, '#'));
    EXPECT_EQ(lines[1], "# Project: C:\\p\\demo.mak");
    EXPECT_EQ(lines[2], "# (generated with Cobrel)");
    EXPECT_EQ(lines[3].rfind("# Rysk ANSI C Compiler - ", 0), 0u);
    EXPECT_EQ(lines[4], lines[0]);
    make_model m;
    m.cpu_nsec = 0;
    m.debug_level = 3;
    m.rom_start = 0x10000;
    m.ram_start = -1;
    // repair_ranges puts out-of-range fields back: speed 0 gives 1000, debug level 3 gives 1, and
    // an address above 0xFFFF or below 0 gives 0.
    repair_ranges(m);
    EXPECT_EQ(m.cpu_nsec, 1000);
    EXPECT_EQ(m.debug_level, 1);
    EXPECT_EQ(m.rom_start, 0);
    EXPECT_EQ(m.ram_start, 0);
}

} // namespace

namespace {

TEST(Messages, LongTextsArriveWholeWithTheirTitles)
{
    recording_sink sink;
    wiz_messages messages(sink);
    // A path of over 3000 characters checks that formatted texts arrive whole rather than cut to
    // some fixed length.
    const std::string path = "C:\\" + std::string(3000, 'd') + "\\a.mak";
    messages.error_box("Can't open MAKE-File '%s'!!!", path.c_str());
    messages.warning_box("%s", "w");
    messages.info_box("Title", "i");
    ASSERT_EQ(sink.shown.size(), 3u);
    // Error and warning boxes get fixed titles, while info_box takes the title it is given.
    EXPECT_EQ(sink.shown[0].text, "Can't open MAKE-File '" + path + "'!!!");
    EXPECT_EQ(sink.shown[0].title, "Error");
    EXPECT_EQ(sink.shown[1].title, "Warning");
    EXPECT_EQ(sink.shown[2].title, "Title");
    // Only the error box counts; the warning and info boxes do not, and reset_errors sets the
    // count back to 0.
    EXPECT_EQ(messages.error_count(), 1);
    messages.reset_errors();
    EXPECT_EQ(messages.error_count(), 0);
}

} // namespace
