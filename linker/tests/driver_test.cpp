// The command line, argument files, the reporter's limits and exit codes.
#include "common/os.h"
#include "linker/tests/link_fixture.h"
#include "linker/messages.h"
#include "linker/model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <regex>

using namespace tessel;

namespace {

const std::vector<std::string> code = {"segment:code @0:0 u:2", "74 01", "src:x.a51 #0"};

// Options are matched without regard to case, so each capitalised option here must act like its
// lower-case form.
TEST(Options, AreMatchedWithoutRegardToCase)
{
    enter_scratch_folder();
    write_object("X.OBJ", code);
    // -C2 sets crc_mode to 2, and -N sets options.no_strip. -M, -S and -DL each ask for a side
    // file, and every side file is named after OUT.BIN.
    link_result r = run_link({"X.OBJ", "-OOUT.BIN", "-C2", "-M", "-N", "-S", "-DL"});
    ASSERT_EQ(r.code, 0) << r.messages;
    EXPECT_EQ(crc_mode, 2);
    EXPECT_TRUE(options.no_strip);
    // The image has 8 bytes. That is the object's two code bytes, plus two CRC bytes for -C2, plus
    // the four trailing bytes that every image here ends with.
    EXPECT_EQ(read_file("OUT.BIN").size(), 2u + 2u + 4u);
    EXPECT_TRUE(file_exists("OUT.mem"));
    EXPECT_TRUE(file_exists("OUT.lst"));
    EXPECT_TRUE(file_exists("OUT.den"));
}

// Holds one command line and what the reporter must give for it. The name in `what` also becomes
// the test's name, so it must be unique and a valid identifier.
struct message_case {
    const char* what;
    std::vector<std::string> args;
    int code;
    // The whole expected message text, compared exactly. An empty string means the run must report
    // nothing.
    const char* messages;
    // "error.out" as it is before the run (an argument file): it must stay
    // so, and the messages then go to the console.
    const char* error_out = nullptr;
    // The expected console output. It is compared only when set.
    const char* console = nullptr;
};

class CommandLine : public testing::TestWithParam<message_case> {};

// Writes x.obj so that the word "x" resolves to a real object. Code and messages are always
// compared, but error.out and the console are checked only for cases that set them.
TEST_P(CommandLine, ReportsAsSpecifiedForTheLinker)
{
    enter_scratch_folder();
    write_object("x.obj", code);
    if (GetParam().error_out)
        write_file("error.out", GetParam().error_out);
    link_result r = run_link(GetParam().args);
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_EQ(r.messages, GetParam().messages);
    if (GetParam().error_out) {
        EXPECT_EQ(read_file("error.out"), GetParam().error_out);
    }
    if (GetParam().console) {
        EXPECT_EQ(r.console, GetParam().console);
    }
}

// Errors found while options are parsed end with the "aborted" line. Errors about a file name or
// an object file give a single line without it. Note that -o- placed before a name is an error,
// while the reverse order is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        message_case{"no_objects", {"-m"}, 2, "Error: no objectfiles\nError: 'tessel' aborted... ('-?' for help)\n"},
        message_case{"invalid_options",
                     {"x", "-q", "-r$10,zz", "-r", "-r$0x10"},
                     2,
                     "Error: invalid option '-q'\nError: format error option '-r$10,zz'\n"
                     "Error: format error option '-r'\nError: format error option '-r$0x10'\n"
                     "Error: 'tessel' aborted... ('-?' for help)\n"},
        message_case{"binary_off_then_name",
                     {"x", "-o-", "-oa.bin"},
                     2,
                     "Error: mutually exclusive options\nError: 'tessel' aborted... ('-?' for help)\n"},
        message_case{"two_names",
                     {"x", "-oa.bin", "-ob.bin"},
                     2,
                     "Error: only one output file allowed\nError: 'tessel' aborted... ('-?' for help)\n"},
        message_case{"empty_name", {"x", "-o"}, 2, "Error: illegal output filename\n"},
        message_case{"object_extension", {"x.o"}, 2, "Error: extension must be '*.obj'\n"},
        message_case{"library_extension", {"x", "-lrt.a"}, 2, "Error: extension must be '*.lib'\n"},
        message_case{"object_twice", {"x", "x.obj"}, 2, "Error: 'x.obj' already in use\n"},
        message_case{"missing_object", {"none"}, 2, "Error: unable to open 'none.obj'\n"},
        message_case{"nothing_to_link", {"x", "-o-"}, 0, ""},
        // Each -e reopens "error.out" for appending: what came between stays.
        message_case{"error_file_twice",
                     {"-xyz", "-e", "x"},
                     2,
                     "Error: invalid option '-xyz'\nError: 'tessel' aborted... ('-?' for help)\n"},
        // -e stands first: the argument file's warning must not be appended
        // to the argument file itself.
        message_case{"argument_file_named_error_out", {"@error.out"}, 2, "", "x -ofoo\n",
                     "Warning: output filename without extension\n"
                     "Error: error file 'error.out' would overwrite argument file 'error.out'\n"},
        message_case{"argument_file_named_error_out_fatal", {"@error.out"}, 2, "", "x -o\n",
                     "Error: illegal output filename\n"}),
    [](const testing::TestParamInfo<message_case>& info) { return std::string(info.param.what); });

TEST(Options, HelpEndsTheRunWithCodeZeroWhateverCameBefore)
{
    enter_scratch_folder();
    // The invalid -q comes before -?, yet the run still ends with code 0. The -q message stays in
    // front of the banner.
    link_result r = run_link({"-q", "-?"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.messages.find("Error: invalid option '-q'\n*** 'tessel': linker for 'i8051'\n*** V2.26"), 0u)
        << r.messages;
    // The version line carries the build date in the compiler's form ("Dec 12 2026"). Not compared with this
    // file's own date: a compiler cache may keep either file's compile from another day.
    std::smatch version;
    // The day group allows a space-padded day. For " 5", the call std::stoi(" 5") skips the space
    // and gives 5.
    ASSERT_TRUE(std::regex_search(
        r.messages, version,
        std::regex("\\*\\*\\* V2\\.26, (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ([ 1-3][0-9]) (20[0-9]{2}) ")))
        << r.messages;
    const int day = std::stoi(version[2].str());
    EXPECT_TRUE(day >= 1 && day <= 31) << version[0].str();
    EXPECT_NE(r.messages.find("\narguments (objectfiles and options):\n"
                              "-lLIBFILE:     scan library for unresolved externals (multiple allowed)\n"),
              std::string::npos);
    EXPECT_NE(r.messages.find("-c2:           force added CRC16-$8005 (XMODEM/USB-CRC)\n"
                              "@ARGFILE:      additional arguments file\n"),
              std::string::npos);
    // -H is accepted as a second spelling of help and also ends with code 0.
    EXPECT_EQ(run_link({"-H"}).code, 0);
}

TEST(Options, OutputNameGivesTheSideFileNames)
{
    enter_scratch_folder();
    write_object("x.obj", code);
    // Removes any prog.bin from an earlier run, so the absence check reflects only this run.
    std::remove("prog.bin");
    // -o- after -oprog.bin turns the binary off, but the name given before it still names
    // prog.mem.
    link_result r = run_link({"x", "-oprog.bin", "-o-", "-m"});
    EXPECT_EQ(r.code, 0) << r.messages;
    EXPECT_FALSE(file_exists("prog.bin"));
    EXPECT_TRUE(file_exists("prog.mem"));

    // A name without an extension draws a warning. The image is still written as foo, and the
    // listing becomes foo.lst.
    r = run_link({"x", "-ofoo", "-s"});
    EXPECT_EQ(r.messages, "Warning: output filename without extension\n");
    EXPECT_TRUE(file_exists("foo"));
    EXPECT_TRUE(file_exists("foo.lst"));

    // A '.' only in the folder part: the side files are named from the
    // image's own name, in its folder, with either separator.
    make_folder("out.d");
    // Removes stray files first, so the later absence checks prove that this run did not write
    // them.
    for (const char* stray : {"out.lst", "out.mem", "out.den"})
        std::remove(stray);
    r = run_link({"x", "-oout.d/prog", "-s", "-m", "-d"});
    EXPECT_TRUE(file_exists("out.d/prog"));
    for (const char* side : {"out.d/prog.lst", "out.d/prog.mem", "out.d/prog.den"})
        EXPECT_TRUE(file_exists(side)) << side;
    for (const char* stray : {"out.lst", "out.mem", "out.den"})
        EXPECT_FALSE(file_exists(stray)) << stray;
    // A backslash separates the folder too. The image lands in out.d and demo.mem is written
    // beside it.
    r = run_link({"x", "-oout.d\\demo.bin", "-m"});
    EXPECT_TRUE(file_exists("out.d/demo.bin"));
    EXPECT_TRUE(file_exists("out.d/demo.mem"));
}

TEST(Options, StartOffsetsAcceptHexDollarAndCNotation)
{
    enter_scratch_folder();
    write_object("x.obj", code);
    // Expected values: "$100" gives 0x100, a "0x" prefix is hexadecimal, and a leading 0 is octal,
    // so "010" gives 8. Plain digits are decimal, so "300" gives 300. Only the first number of
    // each pair becomes text_offset.
    for (auto c : {std::make_pair("-r$100", 0x100), std::make_pair("-r0x200,$10", 0x200),
                   std::make_pair("-r010", 8), std::make_pair("-r300,0", 300)}) {
        link_result r = run_link({"x", c.first, "-o-"});
        EXPECT_EQ(r.code, 0) << c.first << r.messages;
        EXPECT_EQ(options.text_offset, c.second) << c.first;
    }
}

TEST(ArgumentFiles, AreSplitIntoWordsWithinTheirLimits)
{
    enter_scratch_folder();
    write_object("x.obj", code);
    // The name is 95 + 4 = 99 characters long, which is the longest argument an argument file may
    // hold.
    std::string name99 = std::string(95, 'n') + ".obj";
    write_object(name99, {"segment:more @0:m u:0"});
    // The tab, CR LF, runs of spaces and the 0x01 byte all separate words. The file therefore
    // yields x, -o-, the long name and @nested.
    write_file("args.txt", "x\t-o-\r\n  " + name99 + "\x01@nested");
    link_result r = run_link({"@args.txt"});
    // "@nested" from a file is an ordinary argument: an object file name.
    EXPECT_EQ(r.messages, "Error: unable to open '@nested.obj'\n");

    write_file("args.txt", "x -o- " + name99);
    EXPECT_EQ(run_link({"@args.txt"}).code, 0);
    // Argument files are read before any option: their messages go to the console.
    write_file("args.txt", "x -o- n" + name99);
    r = run_link({"@args.txt"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.console, "Error: argument too long\n");
    r = run_link({"@none.txt"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.console, "Error: unable to open argument file 'none.txt'\n");
}

TEST(ArgumentFiles, MayBringTheVectorTo199EntriesButNot200)
{
    enter_scratch_folder();
    write_object("x.obj", code);
    // tessel, -e, x, -o- and the file's words.
    std::string words;
    // 4 + 195 = 199 entries, which is still accepted.
    for (int i = 0; i < 195; ++i)
        words += "-n ";
    write_file("args.txt", words);
    EXPECT_EQ(run_link({"x", "-o-", "@args.txt"}).code, 0);
    // One more word brings the vector to 200 entries, and the run is refused.
    write_file("args.txt", words + "-n");
    link_result r = run_link({"x", "-o-", "@args.txt"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.console, "Error: too many arguments\n");
}

// Defines each name k0 to k(count-1) twice, with the values 1 and 2. This gives exactly one
// "different definitions" error per name.
std::vector<std::string> definitions(int count)
{
    std::vector<std::string> body = code;
    for (int i = 0; i < count; ++i) {
        body.push_back("define:k" + std::to_string(i) + " 1");
        body.push_back("define:k" + std::to_string(i) + " 2");
    }
    return body;
}

TEST(Messages, SevenErrorsReachTheGateAndTheEighthStopsTheRun)
{
    enter_scratch_folder();
    write_object("x.obj", definitions(7));
    // Seven errors stay under the limit, so the run reaches the summary line "7 errors found".
    link_result r = run_link({"x", "-o-"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.messages.find("Error: x.obj: different definitions for 'k0' ($1 and $2)\n"), 0u);
    EXPECT_NE(r.messages.find("for 'k6' ($1 and $2)\nError: 7 errors found\n"), std::string::npos) << r.messages;

    write_object("x.obj", definitions(9));
    r = run_link({"x", "-o-"});
    EXPECT_EQ(r.code, 2);
    // With nine conflicts, the eighth error (for k7) triggers "too many errors or warnings" and
    // the run stops. k8 is never reported.
    EXPECT_NE(r.messages.find("for 'k7' ($1 and $2)\nError: too many errors or warnings\n"), std::string::npos);
    EXPECT_EQ(r.messages.find("k8"), std::string::npos);
}

// Each segment x0 to x(count-1) gets its own number, i+1, after the code segment's 0, and the
// class xram. With the XRAM org given by -r, each one draws the "segment org set" warning.
std::vector<std::string> xram_segments(int count)
{
    std::vector<std::string> body = code;
    for (int i = 0; i < count; ++i)
        body.push_back("segment:x" + std::to_string(i) + " @" + std::to_string(i + 1) + ":" +
                       std::to_string(i) + " u:0 n c:xram");
    return body;
}

TEST(Messages, The128thWarningStopsTheRun)
{
    enter_scratch_folder();
    write_object("x.obj", xram_segments(127));
    // 127 warnings still end with code 0, while 128 warnings stop the run with code 2.
    link_result r = run_link({"x", "-o-", "-n", "-r0,$1000"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.messages.find("Warning: external XRAM org and segment org set in sclass 'xram' (segment 'x0')\n"), 0u);
    write_object("x.obj", xram_segments(128));
    r = run_link({"x", "-o-", "-n", "-r0,$1000"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.messages.find("(segment 'x127')\nError: too many errors or warnings\n"), std::string::npos);
}

TEST(Messages, MemoryReportIsAWarningWithItsOwnLineEnd)
{
    enter_scratch_folder();
    write_object("x.obj", code);
    link_result r = run_link({"x", "-o-", "-x"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.messages.rfind("Warning: memory used: ", 0), 0u);
    // " bytes\n\n" is 8 characters long. The memory report ends with an extra blank line that no
    // other message has.
    EXPECT_EQ(r.messages.substr(r.messages.size() - 8), " bytes\n\n");
}

// Every form of the global allocation operators reaches the linker's
// out-of-memory message, the non-throwing ones (taken by the standard library
// for temporary buffers) included.
TEST(AllocationDeathTest, ARequestTheHeapCannotMeetEndsWithTheLinkersMessage)
{
    link_reset();
    // Installs the linker's replacement allocation operators, after link_reset clears earlier
    // state.
    messages_install_allocator();
    // Read through a volatile so that the compiler does not judge the size.
    volatile std::size_t request = std::size_t(INT32_MAX) + 1;
    const std::size_t huge = request;
    // Each EXPECT_EXIT runs in a child process. It needs exit code 2 and stderr to be exactly the
    // one message line.
    EXPECT_EXIT(::operator delete(::operator new(huge)), testing::ExitedWithCode(2), "^Error: out of memory\n$");
    // The nothrow form must also end the process this way instead of returning null.
    EXPECT_EXIT(::operator delete(::operator new(huge, std::nothrow)), testing::ExitedWithCode(2),
                "^Error: out of memory\n$");
    EXPECT_EXIT(::operator delete[](::operator new[](huge)), testing::ExitedWithCode(2), "^Error: out of memory\n$");
}

// The program itself: exit codes as a caller (the make tool) sees them.
TEST(Program, ExitCodesAndErrorFile)
{
    std::string dir = enter_scratch_folder();
    write_object("x.obj", code);
    int exit_code = -1;
    // Runs the built executable itself. -e sends the messages to error.out.
    ASSERT_EQ(os_run({host_path(TESSEL_PATH), "-e", "x", "-oprog.bin"}, &exit_code), OS_RUN_OK);
    EXPECT_EQ(exit_code, 0);
    // Without -c2, the image is the two code bytes plus four zero bytes.
    EXPECT_EQ(read_file("prog.bin"), std::string("\x74\x01\0\0\0\0", 6));
    ASSERT_EQ(os_run({host_path(TESSEL_PATH), "-e", "-m"}, &exit_code), OS_RUN_OK);
    EXPECT_EQ(exit_code, 2);
    ASSERT_EQ(os_run({host_path(TESSEL_PATH), "-e", "-?"}, &exit_code), OS_RUN_OK);
    EXPECT_EQ(exit_code, 0);
    // error.out holds the messages of both -e runs, the error and then the help text, because -e
    // appends to the file.
    std::string messages = read_file("error.out");
    EXPECT_NE(messages.find("Error: no objectfiles"), std::string::npos);
    EXPECT_NE(messages.find("@ARGFILE:      additional arguments file"), std::string::npos);
}

} // namespace
