// test_kit: what the suite's tests share: build paths as a test program sees
// them (under Wine the Linux file system is drive Z:), fresh folders, whole
// files read and written, and runs of a program of the build in a chosen
// folder with its output and exit code captured.
//
// Paths given to these helpers may be build paths or host paths alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A build path as the test program sees it: unchanged natively, "Z:\..."
// with '\' separators in a Windows test.
std::string host_path(const std::string& build_path);

// A path below the source tree, as the test program sees it: from
// SUITE_SOURCE_DIR when the test runner sets it, else the source tree the
// tests were built from, so that a test program started by hand from any
// folder finds its fixtures too.
std::string suite_source_path(const std::string& relative);

// An empty folder (made anew); returns the path as given.
std::string fresh_dir(const std::string& path);

#ifdef TEST_TMP_DIR
// A fresh folder below the test's own temporary folder (TEST_TMP_DIR, set by
// suite_test for every test).
inline std::string test_folder(const std::string& name)
{
    return fresh_dir(std::string(TEST_TMP_DIR) + "/" + name);
}
#endif

// Writes the bytes as the whole file; false when it could not be written.
bool write_file(const std::string& path, const std::string& bytes);
// The whole file; empty when it cannot be read.
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
// Makes a folder and every folder above it that is missing, keeping what is
// there; true when the folder is there afterwards.
bool make_dirs(const std::string& path);
// Copies a file over any file of the name; false on failure.
bool copy_file_to(const std::string& from, const std::string& to);
// Puts a program at a path of its own (beside which a test writes the
// program's settings): a hard link to the built file where the file system
// allows one, else a copy. Every program test places its own; copies of the
// big programs once filled gigabytes of a build folder. Only for files that
// no test writes into: a hard link shares the bytes with the build.
bool place_program(const std::string& from, const std::string& to);

// Every file below dir whose name ends in one of the suffixes, depth first
// with each folder's names in byte order, so that runs see the same order.
std::vector<std::string> files_below(const std::string& dir, const std::vector<std::string>& suffixes);

// Polls (every poll_ms) until the condition holds or timeout_ms have passed;
// the condition's value at the end. What a test waits for (a program's
// window, a board's answer, a worker's result) comes in its own time, more
// slowly while other tests run beside it: tests poll, never sleep alone.
bool wait_until(const std::function<bool()>& condition, int timeout_ms, int poll_ms = 10);

// Line ends as the programs write consoles on this system.
std::string native_text(const std::string& lf_text);
// The text with CR LF line ends: the form of every generated text file.
std::string crlf_text(const std::string& lf_text);
// The text without any CR.
std::string without_cr(const std::string& text);

struct run_result {
    bool started = false;
    int code = 0;     // exit code as the program returned it (-1 stays -1)
    std::string out;  // standard output, as bytes
    std::string err;  // standard error, as bytes
};

// Runs program with the arguments in folder cwd; argv[0] is the program's
// host path, as host_program_path returns it.
run_result run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& cwd);

// As run_program, with the standard output appended to the file append_to
// (a shell's ">>"); run_result.out stays empty.
run_result run_program_appending(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& cwd, const std::string& append_to);

// Runs a program that must succeed: true when it started and returned 0;
// otherwise *report tells the command and what the program printed.
bool run_succeeds(const std::string& program, const std::vector<std::string>& args,
                  const std::string& cwd, std::string* report);

// As run_program, with the arguments given in UTF-8 whatever the system's
// code page: on Windows the program is started through the UTF-16 command
// line, as a console or a shortcut starts it with a name the code page may
// not hold.
run_result run_program_utf8(const std::string& program, const std::vector<std::string>& args,
                            const std::string& cwd);

// Names outside ASCII. A test spells names in UTF-8; the programs take them
// through the narrow file functions, which on Windows speak the ANSI code
// page (set by the Wine prefix's locale under the tests).
// The name as the programs spell it: unchanged natively; on Windows the code
// page's bytes, or "" when the code page cannot hold it exactly (a
// look-alike the system would put in, "a" for "\u0101", counts as not held).
std::string narrow_name(const std::string& utf8);
// Files and folders named in UTF-8 (the path may be a build path), made and
// read whatever the code page holds.
bool write_file_utf8(const std::string& path, const std::string& bytes);
std::string read_file_utf8(const std::string& path);
bool file_exists_utf8(const std::string& path);
bool make_dir_utf8(const std::string& path);
// The short (8.3) form of a path named in UTF-8, as "dir /x" names it, when
// it is ASCII; "" otherwise. Natively the path itself.
std::string short_path_utf8(const std::string& path);
// A symbolic link named link (a full path) to the folder target (a name
// relative to the link's folder), as a user makes one. Under Wine it is the host's own link (the system's call to
// make one does not make it there), made by the host's "ln".
bool make_folder_link(const std::string& target, const std::string& link);
// Removes such a link (not what it points at); the folder walks of later
// tests then never meet it.
void remove_folder_link(const std::string& link);

// The program path as the program itself sees it in argv[0].
std::string host_program_path(const std::string& program);

// The seeds a random test runs: first, first + 1, ... (count of them), which
// the gate replays so that its answer is the same every time, and one more
// when SUITE_SEED names it (a number, or "random": one drawn now). The
// added seed is printed, so that a failing one can become a table row.
std::vector<uint32_t> seeds_to_run(uint32_t first, uint32_t count);
