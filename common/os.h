// os: the operating-system services that portable code needs: starting a
// program and waiting for its exit code, a file's modification time and
// facts, and the names of files in the encoding the programs use.
// One POSIX and one Win32 implementation.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Result of starting a process.
enum os_run_status {
    OS_RUN_OK = 0,        // started and waited for; *exit_code holds its code
    OS_RUN_NOT_STARTED,   // the program could not be started (not found, ...)
};

// Starts argv[0] (searched on the path as the system does) with the given
// arguments, waits without a time limit and stores the exit code.
os_run_status os_run(const std::vector<std::string>& argv, int* exit_code);

// Starts a whole command line as one process: its first word names the
// program, words are split at blanks and double quotes group words as the
// Windows command line does. Waits and stores the exit code.
os_run_status os_run_command_line(const std::string& command_line, int* exit_code);

// Runs a command line through the system's command interpreter; returns its
// result (0 for success).
int os_system(const std::string& command_line);

// Splits a command line into words the way Windows programs split theirs:
// blanks separate, "..." groups, \" is a quote, backslashes before a quote
// halve. Used by the POSIX implementation and by tests.
std::vector<std::string> os_split_command_line(const std::string& command_line);

// Joins words into a command line that os_split_command_line (and a Windows
// program's start-up code) splits back into the same words.
std::string os_join_command_line(const std::vector<std::string>& argv);

enum os_time_status {
    OS_TIME_OK = 0,
    OS_TIME_MISSING,      // the file does not exist or cannot be opened
    OS_TIME_UNREADABLE,   // it exists but its time cannot be read
};

// Last-write time of a file in nanoseconds since 1970 (resolution is the file
// system's). Only comparisons between such values are meaningful.
os_time_status os_file_time(const std::string& path, int64_t* time);

// Sets a file's last-write time (used by tests and tools that touch files).
bool os_set_file_time(const std::string& path, int64_t time);

// What a path or an open stream is on disk, for the checks that keep a
// command-line tool from reading a folder as a file or writing over what it
// reads.
enum os_file_kind {
    OS_FILE_MISSING = 0,  // nothing of that name (or it cannot be looked at)
    OS_FILE_REGULAR,      // a plain file
    OS_FILE_FOLDER,
    OS_FILE_OTHER,        // a device, a pipe, a console
};

struct os_file_facts {
    os_file_kind kind = OS_FILE_MISSING;
    // A file nobody is meant to write: its write permissions are all off
    // (as the system's read-only attribute is set), also for a user whom
    // the system would let write it all the same.
    bool read_only = false;
    // Two facts with an identity and equal values are one file, whatever
    // the names they were reached by.
    bool has_identity = false;
    uint64_t volume = 0;
    uint64_t index = 0;
    // Nothing there because the system refuses the name itself (a name in
    // the path over 255 bytes, a path over the system's limit): no file of
    // that name can be made either.
    bool name_refused = false;
};

os_file_facts os_path_facts(const std::string& path);
os_file_facts os_stream_facts(FILE* stream);

// Names of files. The programs show, keep and open names through the narrow
// functions: bytes as the system gives them natively, the ANSI code page on
// Windows. Windows holds names in UTF-16, and its narrow functions put "?"
// or a look-alike ("a" for "\u0101") for a character the code page lacks,
// so that such a name opens no file, or another one.

// True when every argument of the process's command line reaches argv as
// the user gave it; else false with *unheld the first that does not, as
// argv spells it. Always true natively.
bool os_arguments_held(std::string* unheld);

// For each argv[i] of a program's argc arguments: whether it is held (the
// first, the program's own name, always counts as held). Natively all are.
std::vector<bool> os_arguments_held_each(int argc);

// The message for such an argument, one line without its end.
std::string os_unheld_name_text(const std::string& name);

#ifdef _WIN32
// A name given in UTF-16 in the ANSI code page; false when the code page
// cannot hold it exactly (*narrow then has "?" for what it lacks, never a
// look-alike).
bool os_narrow_name(const wchar_t* name, std::string* narrow);
// A name in the ANSI code page in UTF-16.
std::wstring os_wide_name(const std::string& narrow);
// A path given in UTF-16 as the narrow functions can open it: the path
// itself when the code page holds it; else its short (8.3) form, which
// opens the same file; for a file not made yet, its folder's short form
// and the name as given. False when none of these holds (*narrow then has
// "?" for what the code page lacks): no file of that name can be opened
// or made, and never a look-alike of it.
bool os_openable_name(const std::wstring& path, std::string* narrow);
#endif
