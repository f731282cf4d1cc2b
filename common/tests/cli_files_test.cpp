// The six command-line tools refuse a run that would lose a file before
// they write anything: an output that names one of the run's inputs or
// another of its outputs (in any case, with '\' or '/', or through another
// spelling of the same file), a folder named as an input or an output, a
// read-only output, a missing input. Each case runs the real program in a
// folder of its own and asks for a non-zero exit code, the tool's own
// message, and every file of the folder as it was, byte for byte, with
// nothing added (no output, no temporary).
#include "testing/kit/test_kit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum Kind { PLAIN, FOLDER, READ_ONLY };

struct Entry {
    std::string name;
    Kind kind;
    std::string bytes;
};

struct Case {
    std::string label;
    std::string program;
    std::vector<std::string> args;
    std::vector<Entry> files;
    std::string message;
    // The file the standard output is appended to (a shell's ">>"); empty:
    // captured.
    std::string stdout_into = std::string();
};

// A folder's files and folders, by path below it: contents, or "<folder>".
std::map<std::string, std::string> Snapshot(const std::string& dir)
{
    std::map<std::string, std::string> all;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
        std::string name = fs::relative(e.path(), dir).generic_string();
        all[name] = e.is_directory() ? std::string("<folder>") : read_file(e.path().string());
    }
    return all;
}

void MakeWritable(const std::string& dir)
{
    std::error_code ignored;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir, ignored))
        fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
}

class CliFiles : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // An object of the assembler with debug lines, so that every link
        // below would succeed, and with it a listing of the linker.
        std::string kit = host_path(test_folder("kit"));
        ASSERT_TRUE(write_file(kit + "/prog.s51", "        .segment code,org 0x100\r\n"
                                                  "start:  mov r6,#10\r\n"
                                                  "        sjmp start\r\n"));
        std::string report;
        ASSERT_TRUE(run_succeeds(MORRIN_PATH, {"-g", "prog.s51"}, kit, &report)) << report;
        ASSERT_TRUE(run_succeeds(TESSEL_PATH, {"-s", "-oprog.bin", "prog.obj"}, kit, &report)) << report;
        object_ = read_file(kit + "/prog.obj");
        image_ = read_file(kit + "/prog.bin");
        listing_ = read_file(kit + "/prog.lst");
        ASSERT_FALSE(object_.empty());
        ASSERT_FALSE(image_.empty());
    }

    static std::string object_, image_, listing_;
};

std::string CliFiles::object_, CliFiles::image_, CliFiles::listing_;

TEST_F(CliFiles, NoRunReplacesOrReadsAFileItMustNot)
{
    const std::string source = "        .segment code\r\n        nop\r\n";
    const std::string page = "<b>hello</b>\r\n";
    const std::string makefile = "all: prog.bin\r\nprog.bin: prog.obj\r\n\t$(TESSEL) -oprog.bin prog.obj\r\n";
    const std::string& obj = object_;
    const std::string& bin = image_;
    const std::string& lst = listing_;
    // A name over the system's limit on a name (255 bytes) is refused before
    // the work, as an output that cannot be opened.
    const std::string too_long(300, 'n');
    const std::vector<Case> cases = {
        // Morrin: the object and listing go beside the source.
        {"morrin output names its source", MORRIN_PATH, {"-s", "Prog.OBJ"}, {{"Prog.OBJ", PLAIN, source}},
         "'Prog.OBJ' would be overwritten by its object file 'Prog.obj'"},
        {"morrin folder as source", MORRIN_PATH, {"-s", "dir.s51"}, {{"dir.s51", FOLDER, ""}},
         "unable to open 'dir.s51'"},
        {"morrin folder as object", MORRIN_PATH, {"-s", "prog.s51"},
         {{"prog.s51", PLAIN, source}, {"prog.obj", FOLDER, ""}}, "unable to open 'prog.obj'"},
        {"morrin read-only object", MORRIN_PATH, {"-s", "prog.s51"},
         {{"prog.s51", PLAIN, source}, {"prog.obj", READ_ONLY, obj}, {"prog.lst", PLAIN, "old listing"}},
         "unable to open 'prog.obj'"},
        {"morrin missing source", MORRIN_PATH, {"-s", "none.s51"}, {{"none.lst", PLAIN, "old listing"}},
         "unable to open 'none.s51'"},

        // Tessel: the image and its side files.
        {"tessel image over its object", TESSEL_PATH, {"prog.obj", "-oprog.obj"}, {{"prog.obj", PLAIN, obj}},
         "binary output file 'prog.obj' would overwrite object file 'prog.obj'"},
        {"tessel listing over its image", TESSEL_PATH, {"-s", "-oq.lst", "prog.obj"},
         {{"prog.obj", PLAIN, obj}, {"q.lst", PLAIN, "old"}},
         "listing 'q.lst' would overwrite binary output file 'q.lst'"},
        {"tessel image over its object by another spelling", TESSEL_PATH,
         {"sub\\prog.obj", "-oSUB/../sub/PROG.OBJ"}, {{"sub", FOLDER, ""}, {"sub/prog.obj", PLAIN, obj}},
         "would overwrite object file 'sub\\prog.obj'"},
        {"tessel image over its argument file", TESSEL_PATH, {"@args.txt", "-oargs.txt"},
         {{"args.txt", PLAIN, "prog.obj\r\n"}, {"prog.obj", PLAIN, obj}},
         "binary output file 'args.txt' would overwrite argument file 'args.txt'"},
        {"tessel folder as object", TESSEL_PATH, {"dir.obj", "-oout.bin"}, {{"dir.obj", FOLDER, ""}},
         "unable to open 'dir.obj'"},
        {"tessel folder as library", TESSEL_PATH, {"prog.obj", "-ldir.lib", "-oout.bin"},
         {{"prog.obj", PLAIN, obj}, {"dir.lib", FOLDER, ""}}, "unable to open 'dir.lib'"},
        {"tessel folder as listing", TESSEL_PATH, {"-s", "-oout.bin", "prog.obj"},
         {{"prog.obj", PLAIN, obj}, {"out.bin", PLAIN, bin}, {"out.lst", FOLDER, ""}},
         "unable to open 'out.lst'"},
        {"tessel read-only image", TESSEL_PATH, {"-s", "-oout.bin", "prog.obj"},
         {{"prog.obj", PLAIN, obj}, {"out.bin", READ_ONLY, "old image"}, {"out.lst", PLAIN, lst}},
         "unable to open 'out.bin'"},
        {"tessel image name too long", TESSEL_PATH, {"-o" + too_long + ".bin", "prog.obj"},
         {{"prog.obj", PLAIN, obj}}, "unable to open '" + too_long + ".bin'"},
        {"tessel missing object", TESSEL_PATH, {"none.obj", "-oout.bin"}, {{"out.bin", PLAIN, bin}},
         "unable to open 'none.obj'"},

        // Gravik: "error.out" with -e, made anew in the makefile's folder.
        {"gravik error file over its makefile", GRAVIK_PATH, {"-e", "-fsub/ERROR.OUT"},
         {{"sub", FOLDER, ""}, {"sub/error.out", PLAIN, makefile}},
         "error file 'error.out' would overwrite makefile 'sub/ERROR.OUT'"},
        {"gravik folder as makefile", GRAVIK_PATH, {"-fdir.mak"}, {{"dir.mak", FOLDER, ""}},
         "can't open makefile 'dir.mak'"},
        {"gravik folder as error file", GRAVIK_PATH, {"-e", "-fprog.mak"},
         {{"prog.mak", PLAIN, makefile}, {"prog.obj", PLAIN, obj}, {"error.out", FOLDER, ""}},
         "unable to open 'error.out'"},
        {"gravik read-only error file", GRAVIK_PATH, {"-e", "-fprog.mak"},
         {{"prog.mak", PLAIN, makefile}, {"prog.obj", PLAIN, obj}, {"error.out", READ_ONLY, "old report"}},
         "unable to open 'error.out'"},
        {"gravik missing makefile", GRAVIK_PATH, {"-fnone.mak"}, {{"prog.obj", PLAIN, obj}},
         "can't open makefile 'none.mak'"},

        // Pexor: the object file, and the debug file beside a listing found.
        {"pexor object over its image", PEXOR_PATH, {"prog.bin", "PROG.BIN"}, {{"prog.bin", PLAIN, bin}},
         "Error: output file 'PROG.BIN' would overwrite input file 'prog.bin'"},
        {"pexor object over the listing it reads", PEXOR_PATH, {"prog.bin", "prog.lst"},
         {{"prog.bin", PLAIN, bin}, {"prog.lst", PLAIN, lst}},
         "Error: output file 'prog.lst' would overwrite listing 'prog.lst'"},
        {"pexor debug file over its object", PEXOR_PATH, {"prog.bin", "prog.dbg"},
         {{"prog.bin", PLAIN, bin}, {"prog.lst", PLAIN, lst}},
         "Error: debug file 'prog.dbg' would overwrite output file 'prog.dbg'"},
        {"pexor folder as image", PEXOR_PATH, {"dir.bin", "out.omf"}, {{"dir.bin", FOLDER, ""}},
         "Error: unable to open 'dir.bin'"},
        {"pexor folder as object", PEXOR_PATH, {"prog.bin", "out.omf"},
         {{"prog.bin", PLAIN, bin}, {"out.omf", FOLDER, ""}}, "Error: unable to open 'out.omf'"},
        {"pexor read-only object", PEXOR_PATH, {"prog.bin", "out.omf"},
         {{"prog.bin", PLAIN, bin}, {"prog.lst", PLAIN, lst}, {"out.omf", READ_ONLY, "old object"}},
         "Error: unable to open 'out.omf'"},
        {"pexor object name too long", PEXOR_PATH, {"prog.bin", too_long + ".omf"}, {{"prog.bin", PLAIN, bin}},
         "Error: unable to open '" + too_long + ".omf'"},
        {"pexor missing image", PEXOR_PATH, {"none.bin", "out.omf"}, {{"out.omf", PLAIN, "old object"}},
         "Error: unable to open 'none.bin'"},

        // Wendo dumps to its standard output.
        {"wendo dump into the file it reads", WENDO_PATH, {"prog.bin"}, {{"prog.bin", PLAIN, bin}},
         "WENDO.EXE: Can't dump 'prog.bin' into itself", "prog.bin"},
        {"wendo folder", WENDO_PATH, {"dir.bin"}, {{"dir.bin", FOLDER, ""}}, "WENDO.EXE: Can't open 'dir.bin'"},
        {"wendo missing file", WENDO_PATH, {"none.bin"}, {}, "WENDO.EXE: Can't open 'none.bin'"},

        // Holbix: the source, or the console.
        {"holbix source over its page", HOLBIX_PATH, {"p.htm", "./P.HTM"}, {{"p.htm", PLAIN, page}},
         "*** ERROR: output file './P.HTM' would overwrite input file 'p.htm'"},
        {"holbix source sent into its page", HOLBIX_PATH, {"p.htm"}, {{"p.htm", PLAIN, page}},
         "*** ERROR: standard output writes into input file 'p.htm'", "p.htm"},
        {"holbix folder as page", HOLBIX_PATH, {"dir.htm", "out.s51"}, {{"dir.htm", FOLDER, ""}},
         "*** ERROR: Can't open input file 'dir.htm'"},
        {"holbix folder as source", HOLBIX_PATH, {"p.htm", "out.s51"},
         {{"p.htm", PLAIN, page}, {"out.s51", FOLDER, ""}}, "*** ERROR: Can't open output file 'out.s51'"},
        {"holbix read-only source", HOLBIX_PATH, {"p.htm", "out.s51"},
         {{"p.htm", PLAIN, page}, {"out.s51", READ_ONLY, "old source"}},
         "*** ERROR: Can't open output file 'out.s51'"},
        {"holbix source name too long", HOLBIX_PATH, {"p.htm", too_long + ".s51"}, {{"p.htm", PLAIN, page}},
         "*** ERROR: Can't open output file '" + too_long + ".s51'"},
        {"holbix missing page", HOLBIX_PATH, {"none.htm", "out.s51"}, {{"out.s51", PLAIN, "old source"}},
         "*** ERROR: Can't open input file 'none.htm'"},
    };

    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string dir = host_path(test_folder("case" + std::to_string(++number)));
        for (const Entry& e : c.files) {
            const std::string path = dir + "/" + e.name;
            if (e.kind == FOLDER) {
                ASSERT_TRUE(make_dirs(path));
                continue;
            }
            ASSERT_TRUE(write_file(path, e.bytes));
            if (e.kind == READ_ONLY)
                fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove);
        }
        const std::map<std::string, std::string> before = Snapshot(dir);

        const run_result r = c.stdout_into.empty()
                                 ? run_program(c.program, c.args, dir)
                                 : run_program_appending(c.program, c.args, dir, dir + "/" + c.stdout_into);
        ASSERT_TRUE(r.started);
        EXPECT_NE(r.code, 0);
        const std::string said = without_cr(r.out + r.err);
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_EQ(Snapshot(dir), before);
        MakeWritable(dir);
    }
}

#ifndef _WIN32
// A report printed on a standard output that cannot take it (a full disk
// behind the redirection, /dev/full here) fails the run, with a message on
// standard error, and puts no output in place; the same run with an
// output that takes it succeeds.
TEST_F(CliFiles, AFullStandardOutputFailsTheRun)
{
    if (!file_exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const std::string makefile = "all: prog.bin\r\nprog.bin: prog.obj\r\n\t$(TESSEL) -oprog.bin prog.obj\r\n";
    const struct {
        const char* label;
        std::string program;
        std::vector<std::string> args;
        std::vector<Entry> files;
        std::string message;
        std::vector<std::string> outputs; // what a good run writes
    } cases[] = {
        {"tessel overview", TESSEL_PATH, {"-m", "-oout.bin", "prog.obj"}, {{"prog.obj", PLAIN, object_}},
         "Error: unable to write to standard output", {"out.bin", "out.mem"}},
        {"gravik targets", GRAVIK_PATH, {"-t", "-fprog.mak"}, {{"prog.mak", PLAIN, makefile}},
         "Gravik: Error: unable to write to standard output", {}},
        {"morrin memory line", MORRIN_PATH, {"-x", "prog.s51"},
         {{"prog.s51", PLAIN, "        .segment code\r\n        nop\r\n"}},
         "Error: unable to write to standard output", {}},
        {"pexor progress lines", PEXOR_PATH, {"prog.bin", "out.omf"},
         {{"prog.bin", PLAIN, image_}, {"prog.lst", PLAIN, listing_}}, "Error: unable to write to standard output",
         {"out.omf", "prog.dbg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const bool full : {false, true}) {
            const std::string dir = host_path(test_folder(std::string("stdout_") + (full ? "full" : "taken")));
            for (const Entry& e : c.files)
                ASSERT_TRUE(write_file(dir + "/" + e.name, e.bytes));
            const run_result r = full ? run_program_appending(c.program, c.args, dir, "/dev/full")
                                      : run_program(c.program, c.args, dir);
            ASSERT_TRUE(r.started);
            if (!full) {
                EXPECT_EQ(r.code, 0) << r.out << r.err;
                for (const std::string& name : c.outputs)
                    EXPECT_TRUE(file_exists(dir + "/" + name)) << name;
                continue;
            }
            EXPECT_NE(r.code, 0);
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            for (const std::string& name : c.outputs)
                EXPECT_FALSE(file_exists(dir + "/" + name)) << name;
        }
    }
}
#endif

} // namespace
