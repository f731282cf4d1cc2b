/*
 * Runs the built wendo program in fresh test folders and compares its standard output, standard
 * error and exit code with fixed texts. The dump cases pin the layout: a six-digit hex offset and
 * colon, then either sixteen bytes in hex followed by the same bytes as characters, or with -a
 * sixty-four characters, each line padded to one width and the dump ending with a line that holds
 * only the next offset. The command line cases cover usage, a missing file, an unwritable standard
 * output and the case of a file name.
 */
#include "testing/kit/test_kit.h"

#include <gtest/gtest.h>

namespace {

// WENDO_PATH is supplied at build time as the path of the program under test.
const std::string wendo = WENDO_PATH;

std::string blanks(size_t n)
{
    return std::string(n, ' ');
}

// Every dump line is 73 characters with a six-digit offset.
const size_t line_length = 73;

// what labels the failure messages; options follow the file name on the command line.
struct dump_case {
    const char* what;
    std::string bytes;
    std::vector<std::string> options;
    std::string expected;  // after the "Hex dump of" line
};

class WendoDump : public testing::TestWithParam<dump_case> {};

TEST_P(WendoDump, PrintsLinesAtFixedColumns)
{
    const dump_case& c = GetParam();
    std::string dir = test_folder("dump");
    write_file(dir + "/file.bin", c.bytes);
    std::vector<std::string> args = {"file.bin"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    run_result r = run_program(wendo, args, dir);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.code, 0) << c.what;
    EXPECT_EQ(r.err, "") << c.what;
    // Every output expectation goes through native_text, the program's standard output being text.
    EXPECT_EQ(r.out, native_text("Hex dump of 'file.bin':\n" + c.expected)) << c.what;
}

// In hex mode a line is "000000:" (7), sixteen " XX" groups (48), two blanks and sixteen
// characters: 73. The 17-byte case's second line, "000010: 5A" (10) plus 47 blanks, "Z" and 15
// blanks, is again 73. In text mode "000000: " (8), 64 characters and one blank also make 73.
INSTANTIATE_TEST_SUITE_P(
    Cases, WendoDump,
    testing::Values(
        dump_case{"17 bytes: a full line and one byte; tab shown as '.', 0x80 as itself",
                  "Hello, World!\t\x80\x01Z",
                  {},
                  "000000: 48 65 6C 6C 6F 2C 20 57 6F 72 6C 64 21 09 80 01  Hello, World!.\x80.\n"
                  "000010: 5A" + blanks(47) + "Z" + blanks(15) + "\n"},
        dump_case{"exactly 16 bytes: the last line holds only the offset",
                  "0123456789abcdef",
                  {},
                  "000000: 30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66  0123456789abcdef\n"
                  "000010:" + blanks(66) + "\n"},
        dump_case{"empty file", "", {}, "000000:" + blanks(66) + "\n"},
        dump_case{"text dump, 70 bytes in lines of 64",
                  std::string(63, 'a') + "\n" + "bcdefg",
                  {"-a"},
                  "000000: " + std::string(63, 'a') + "." + blanks(1) + "\n" +
                  "000040: bcdefg" + blanks(59) + "\n"},
        dump_case{"text dump option in upper case, 64 bytes",
                  std::string(64, '\x1f'),
                  {"-A"},
                  "000000: " + std::string(64, '.') + blanks(1) + "\n" + "000040:" + blanks(66) + "\n"}));

// All 256 byte values give sixteen full lines and a closing line at offset 0x100: 17 lines.
TEST(WendoDump, EveryLineHasFullWidth)
{
    std::string dir = test_folder("width");
    std::string bytes;
    for (int i = 0; i < 256; i++)
        bytes += static_cast<char>(i);
    write_file(dir + "/all.bin", bytes);
    run_result r = run_program(wendo, {"all.bin"}, dir);
    ASSERT_EQ(r.code, 0);
    std::string out = r.out;
    std::string lf = native_text("\n");
    // Counting starts after the "Hex dump of" line; the final check that start reaches the end
    // proves the output ends with a line ending.
    size_t start = out.find(lf) + lf.size();
    int lines = 0;
    for (size_t end; (end = out.find(lf, start)) != std::string::npos; start = end + lf.size()) {
        std::string line = out.substr(start, end - start);
        EXPECT_EQ(line.size(), line_length) << line;
        char offset[8];
        std::snprintf(offset, sizeof offset, "%06X:", lines * 16);
        EXPECT_EQ(line.substr(0, 7), offset);
        lines++;
    }
    EXPECT_EQ(lines, 17);
    EXPECT_EQ(start, out.size());
}

std::string usage_text()
{
    // The usage echoes the program's name as the program sees it in argv[0].
    std::string prog = host_program_path(wendo);
    return "*** '" + prog + "': Hex dump tool\n*** V1.02, 2002\n"
           "arguments: '" + prog + " FILENAME.XYZ (options)' (for file output \n"
           "use pipes or I/O redirection)\n"
           "-a:    pure ASCII dump\n";
}

TEST(WendoCommandLine, PrintsUsageOnStandardErrorForOtherArguments)
{
    std::string dir = test_folder("usage");
    write_file(dir + "/file.bin", "x");
    // No file name, an unknown option, a non-option, "-a" with extra letters and "-a" twice all
    // count as wrong arguments: usage on standard error, exit code 0.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"file.bin", "-b"}, {"file.bin", "a"}, {"file.bin", "-ab"}, {"file.bin", "-a", "-a"}};
    for (const auto& args : cases) {
        run_result r = run_program(wendo, args, dir);
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, native_text(usage_text()));
    }
}

TEST(WendoCommandLine, MissingFile)
{
    std::string dir = test_folder("missing");
    run_result r = run_program(wendo, {"none.bin"}, dir);
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.out, "");
    // The message names the program with a fixed name, not the path it was run by.
    EXPECT_EQ(r.err, native_text("WENDO.EXE: Can't open 'none.bin'\n"));
}

#ifndef _WIN32
// A dump that cannot be written (standard output on a full disk) fails and
// says so, whichever size the dump has.
TEST(WendoCommandLine, AFullDiskBehindStandardOutputIsAFailure)
{
    std::string dir = test_folder("full");
    // One byte stays buffered until the final flush, while 100000 bytes fail during the dump; both
    // must end with exit code -1 and the message.
    for (size_t size : {size_t{1}, size_t{100000}}) {
        write_file(dir + "/data.bin", std::string(size, 'x'));
        // Standard output goes to /dev/full, where every write fails for want of space.
        run_result r = run_program_appending(wendo, {"data.bin"}, dir, "/dev/full");
        EXPECT_EQ(r.code, -1) << size;
        EXPECT_EQ(r.err, "WENDO.EXE: Can't write the dump of 'data.bin' to standard output\n") << size;
    }
}

// On a file system that minds case the file is found whatever the case of
// the name given; the dump names it as it was given.
TEST(WendoCommandLine, FindsTheFileWhateverTheCaseOfItsName)
{
    std::string dir = test_folder("case");
    // The file is stored under an upper-case name and asked for in lower case.
    write_file(dir + "/DATA.BIN", "x");
    run_result r = run_program(wendo, {"data.bin"}, dir);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Hex dump of 'data.bin':", 0), 0u) << r.out;
}
#endif

}  // namespace
