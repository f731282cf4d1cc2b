// The six command-line tools with file names outside ASCII. Each reads and
// writes its files through the narrow functions; on Windows they speak the
// ANSI code page (1252 under the tests' Wine prefix). A name the code page
// holds (é, ü) works in both directions: the tool opens the file the user
// named and writes its outputs under names spelt the same way. A name it
// cannot hold (日本; ā, for which the system would hand the program "a")
// is refused with a message before anything is read or written, so that no
// other file stands in for it. The tools are started through the UTF-16
// command line, as a console starts them. Natively every name is bytes and
// works.
#include "testing/kit/test_kit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

// A folder's files and folders by their UTF-8 path below it: contents, or
// "<folder>".
std::map<std::string, std::string> Snapshot(const std::string& dir)
{
    std::map<std::string, std::string> all;
    const fs::path root(host_path(dir));
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(e.path(), root).generic_u8string();
        all[name] = e.is_directory() ? std::string("<folder>") : read_file_utf8(e.path().u8string());
    }
    return all;
}

std::string Replace(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

struct Tool {
    std::string label;
    std::string program;
    // Arguments and the files made before the run; "N" stands for the name
    // under test in UTF-8.
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files;
    // The files a run with a name the code page holds adds ("N" as above).
    std::vector<std::string> outputs;
    int refused_code; // the tool's exit code for a run it refuses
};

class CliNames : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // An object with debug lines, its image and the linker's listing.
        std::string kit = host_path(test_folder("kit"));
        ASSERT_TRUE(write_file(kit + "/prog.s51", source_));
        std::string report;
        ASSERT_TRUE(run_succeeds(MORRIN_PATH, {"-g", "prog.s51"}, kit, &report)) << report;
        ASSERT_TRUE(run_succeeds(TESSEL_PATH, {"-s", "-oprog.bin", "prog.obj"}, kit, &report)) << report;
        object_ = read_file(kit + "/prog.obj");
        image_ = read_file(kit + "/prog.bin");
        listing_ = read_file(kit + "/prog.lst");
        ASSERT_FALSE(object_.empty());
        ASSERT_FALSE(image_.empty());
        ASSERT_FALSE(listing_.empty());
    }

    static const char* const source_;
    static std::string object_, image_, listing_;
};

const char* const CliNames::source_ = "        .segment code,org 0x100\r\n"
                                      "start:  mov r6,#10\r\n"
                                      "        sjmp start\r\n";
std::string CliNames::object_, CliNames::image_, CliNames::listing_;

TEST_F(CliNames, OpenAndSaveWithNamesOutsideAscii)
{
    const std::string page = "<b>hello</b>\r\n";
    const std::string makefile = "all: prog.bin\r\nprog.bin: prog.obj\r\n\t$(TESSEL) -oprog.bin prog.obj\r\n";
    // An object and a listing name their own file ("@." for the name as
    // the tools spell it).
    const std::string object = Replace(object_, "prog.", "@.");
    const std::string listing = Replace(listing_, "prog.", "@.");
    const std::vector<Tool> tools = {
        {"morrin", MORRIN_PATH, {"-s", "N.s51"}, {{"N.s51", source_}}, {"N.obj", "N.lst"}, 2},
        {"tessel", TESSEL_PATH, {"-s", "-oN.bin", "N.obj"}, {{"N.obj", object}}, {"N.bin", "N.lst"}, 2},
        // A makefile names its files in name characters (ASCII); the name
        // outside ASCII is its folder, where the commands run.
        {"gravik", GRAVIK_PATH, {"-fN/prog.mak"}, {{"N/prog.mak", makefile}, {"N/prog.obj", object_}},
         {"N/prog.bin"}, 1},
        {"pexor", PEXOR_PATH, {"N.bin", "N.omf"}, {{"N.bin", image_}, {"N.lst", listing}}, {"N.omf", "N.dbg"}, 1},
        {"wendo", WENDO_PATH, {"N.bin"}, {{"N.bin", image_}}, {}, -1},
        // The page's own name makes the segment's symbol; the folder and the
        // output carry the name.
        {"holbix", HOLBIX_PATH, {"N/page.htm", "N.s51"}, {{"N/page.htm", page}}, {"N.s51"}, -1},
    };
    // é, ü, 日本, ā.
    const std::vector<std::string> names = {"\u00e9", "\u00fc", "\u65e5\u672c", "\u0101"};
    // What the system would hand a program for ā where it lacks it: a decoy
    // of every input, which must be neither read nor written over.
    const std::string decoy = "a";

    int held = 0;
    for (const Tool& tool : tools) {
        for (const std::string& name : names) {
            const std::string narrow = narrow_name(name);
            const std::string label = tool.label + " with '" + name + "'";
            const std::string dir = test_folder(tool.label + "_" + std::to_string(&name - names.data()));
            for (const auto& f : tool.files) {
                for (const std::string& who : {name, decoy}) {
                    const std::string path = dir + "/" + Replace(f.first, "N", who);
                    if (size_t slash = path.rfind('/'); slash > dir.size()) {
                        ASSERT_TRUE(make_dir_utf8(path.substr(0, slash))) << label;
                    }
                    const std::string bytes =
                        Replace(f.second, "@.", (who == name && !narrow.empty() ? narrow : decoy) + ".");
                    ASSERT_TRUE(write_file_utf8(path, bytes)) << label << ": " << path;
                }
            }
            std::vector<std::string> args;
            for (const std::string& a : tool.args)
                args.push_back(Replace(a, "N", name));
            const auto before = Snapshot(dir);
            const run_result r = run_program_utf8(tool.program, args, dir);
            ASSERT_TRUE(r.started) << label;
            const auto after = Snapshot(dir);
            if (narrow.empty()) {
                // Refused, with its message, and nothing written.
                EXPECT_EQ(r.code, tool.refused_code) << label << "\n" << r.out << r.err;
                EXPECT_NE(r.err.find("code page cannot hold"), std::string::npos) << label << "\n" << r.out << r.err;
                EXPECT_EQ(after, before) << label;
                continue;
            }
            ++held;
            EXPECT_EQ(r.code, 0) << label << "\n" << r.out << r.err;
            auto expected = before;
            for (const std::string& out : tool.outputs) {
                const std::string made = Replace(out, "N", name);
                ASSERT_NE(after.find(made), after.end()) << label << ": no " << made;
                EXPECT_FALSE(after.at(made).empty()) << label << ": " << made;
                expected[made] = after.at(made);
            }
            // The run read its own file and wrote only its own outputs.
            EXPECT_EQ(after, expected) << label;
            if (tool.label == "wendo") {
                EXPECT_NE(r.out.find("Hex dump of '" + narrow + ".bin'"), std::string::npos) << label << "\n" << r.out;
            }
            if (tool.label == "tessel") {
                EXPECT_EQ(after.at(Replace("N.bin", "N", name)), image_) << label;
            }
        }
    }
#ifdef _WIN32
    // The tests' Wine prefix speaks code page 1252: é and ü are held there.
    if (GetACP() == 1252) {
        EXPECT_EQ(held, 2 * static_cast<int>(tools.size()));
    }
#endif
}

} // namespace
