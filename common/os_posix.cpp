/*
 * Starts commands, reads file times and facts, and answers the argument-name checks for POSIX
 * systems. A command line is split by the shared Windows-style splitter and started with
 * posix_spawnp, and its wait status becomes the exit code. File times are nanoseconds read with
 * stat and set with utimensat. File facts come from stat, with device and inode as the identity,
 * and argument names always count as held.
 */
#include "common/os.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

os_run_status os_run_command_line(const std::string& command_line, int* exit_code)
{
    // The argument pointers built below point into these strings, so the strings must outlive the
    // spawn.
    std::vector<std::string> words = os_split_command_line(command_line);
    if (words.empty())
        return OS_RUN_NOT_STARTED;
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return OS_RUN_NOT_STARTED;
    int status = 0;
    // A wait cut short by a signal is retried; any other failure counts as not started.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return OS_RUN_NOT_STARTED;
    }
    // A child that ends by a signal reports 128 plus the signal's number: SIGKILL, 9, gives 137.
    if (WIFEXITED(status)) {
        *exit_code = WEXITSTATUS(status);
    } else {
        *exit_code = 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    return OS_RUN_OK;
}

int os_system(const std::string& command_line)
{
    int status = std::system(command_line.c_str());
    // -1 when no shell could be started.
    if (status == -1)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

os_time_status os_file_time(const std::string& path, int64_t* time)
{
    struct stat st;
    // Any stat failure counts as missing; a time of 2 s and 5 ns becomes 2000000005.
    if (stat(path.c_str(), &st) != 0)
        return OS_TIME_MISSING;
    *time = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return OS_TIME_OK;
}

bool os_set_file_time(const std::string& path, int64_t time)
{
    struct timespec ts[2];
    ts[0].tv_sec = static_cast<time_t>(time / 1000000000);
    ts[0].tv_nsec = static_cast<long>(time % 1000000000);
    // Access and modification times both get the given value.
    ts[1] = ts[0];
    return utimensat(AT_FDCWD, path.c_str(), ts, 0) == 0;
}

static os_file_facts facts_of(const struct stat& st)
{
    os_file_facts f;
    if (S_ISREG(st.st_mode))
        f.kind = OS_FILE_REGULAR;
    else if (S_ISDIR(st.st_mode))
        f.kind = OS_FILE_FOLDER;
    else
        f.kind = OS_FILE_OTHER;
    // The permissions as the user set them: a file with no write permission
    // is read-only also for the administrator, whom the system lets write.
    f.read_only = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    f.has_identity = true;
    f.volume = static_cast<uint64_t>(st.st_dev);
    f.index = static_cast<uint64_t>(st.st_ino);
    return f;
}

os_file_facts os_path_facts(const std::string& path)
{
    struct stat st;
    if (path.empty())
        return os_file_facts();
    if (stat(path.c_str(), &st) != 0) {
        os_file_facts missing;
        // Only a name that is too long marks the name refused; any other failure leaves the file
        // merely missing.
        missing.name_refused = errno == ENAMETOOLONG;
        return missing;
    }
    os_file_facts f = facts_of(st);
    // Writable mode bits are also checked against this user's permission: a file that this user
    // may not write counts as read-only. A folder keeps the answer of its mode bits.
    if (!f.read_only && f.kind != OS_FILE_FOLDER && access(path.c_str(), W_OK) != 0 && errno == EACCES)
        f.read_only = true;
    return f;
}

os_file_facts os_stream_facts(FILE* stream)
{
    struct stat st;
    if (!stream || fstat(fileno(stream), &st) != 0)
        return os_file_facts();
    return facts_of(st);
}

bool os_arguments_held(std::string*)
{
    // The bytes of the names reach argv as they are.
    return true;
}

std::vector<bool> os_arguments_held_each(int argc)
{
    // A negative count gives an empty list.
    return std::vector<bool>(static_cast<size_t>(argc > 0 ? argc : 0), true);
}
