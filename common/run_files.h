// run_files: the files one run of a command-line tool reads and writes,
// checked before the run writes anything. No output may be one of the
// run's inputs or another of its outputs, and an output that exists must
// be a file that may be written (no folder, no read-only file): a tool
// that replaced its input with its output would lose the user's file.
//
// Two names are one file when they name it the way the tools find files
// (common/disk_name: without regard to case, '\' and '/' alike, in the same
// folder) or when they reach the same file on disk by other spellings
// ("./a.obj", a link).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct run_file {
    std::string name;  // as the user gave it: what messages show
    std::string path;  // the path the tool opens
    std::string role;  // what the file is to the tool ("object file", "listing")
};

struct run_files {
    std::vector<run_file> inputs;
    std::vector<run_file> outputs;
};

void run_files_input(run_files* files, const std::string& name, const std::string& path, const char* role);
void run_files_output(run_files* files, const std::string& name, const std::string& path, const char* role);

// Whether two paths are one file (see above).
bool same_run_file(const std::string& a, const std::string& b);

// An output that is an input or an earlier output of the run.
struct run_clash {
    const run_file* output = nullptr;  // null: no clash
    const run_file* other = nullptr;
    bool other_is_input = false;
};

// The first output (in the order they were added) that is one of the
// inputs or one of the outputs added before it.
run_clash run_files_clash(const run_files& files);

// "listing 'q.lst' would overwrite binary output file 'q.lst'"
std::string run_clash_text(const run_clash& clash);

// Whether an output may be written there: nothing of the name yet (and a
// name the system can hold), or a file that is not read-only (or a device).
bool run_file_writable(const std::string& path);

// The first output that cannot be written as a file: a folder, a
// read-only file, a name over the system's limit. Null when every output can be written (a device
// such as /dev/null takes what is written to it).
const run_file* run_files_unwritable(const run_files& files);

// The first input that the stream (standard output) writes into: a dump
// sent to the end of the file it reads would never end. Null when none.
const run_file* run_files_input_written_by(const run_files& files, FILE* stream);
