#include "common/diagnostics.h"

#include "common/os.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <string>

static diag_exit_hook exit_hook;
static FILE* error_out;
static FILE* default_stream;
// "error.out" asked for but not yet opened, with what was written meanwhile.
static bool held, held_append;
static std::string held_text;
// A write to "error.out" failed: the messages are not all where the user
// looks for them.
static bool error_out_failed;
static const char* failure_message;
static int failure_code;

static FILE* default_or_stderr(void);

void diag_set_exit_hook(diag_exit_hook hook) { exit_hook = hook; }

void diag_set_error_out_failure(const char* message, int code)
{
    failure_message = message;
    failure_code = code;
}

bool diag_finish_error_out(void)
{
    diag_close_error_out();
    if (!error_out_failed || !failure_message)
        return true;
    std::fputs(failure_message, default_or_stderr());
    std::fflush(default_or_stderr());
    return false;
}

void diag_exit(int code)
{
    // A run that ends while "error.out" is held has read only inputs that
    // are not "error.out" (a run that met it dropped the hold): its
    // messages go where asked.
    if (held)
        diag_release_error_out();
    std::fflush(stdout);
    std::fflush(stderr);
    if (error_out && failure_message) {
        diag_close_error_out();
        if (error_out_failed) {
            std::fputs(failure_message, default_or_stderr());
            std::fflush(default_or_stderr());
            if (code == 0)
                code = failure_code;
        }
    } else if (error_out) {
        std::fflush(error_out);
    }
    if (exit_hook)
        exit_hook(code);
    std::exit(code);
}

FILE* diag_open_error_out(bool append)
{
    // A read-only file is the user's to keep, also where the system would
    // let this user write it.
    const os_file_facts facts = os_path_facts("error.out");
    if (facts.kind == OS_FILE_REGULAR && facts.read_only) {
        errno = EACCES;
        return nullptr;
    }
    FILE* f = std::fopen("error.out", append ? "a" : "w");
    if (!f)
        return nullptr;
    diag_close_error_out();
    if (!append)
        error_out_failed = false; // a new file holds none of the old failures
    error_out = f;
    return f;
}

void diag_close_error_out(void)
{
    held = false;
    held_text.clear();
    if (error_out) {
        if (std::ferror(error_out))
            error_out_failed = true;
        if (std::fclose(error_out) != 0)
            error_out_failed = true;
    }
    error_out = nullptr;
}

bool diag_error_out_open(void) { return error_out != nullptr; }

bool diag_error_out_failed(void) { return error_out_failed; }

static FILE* default_or_stderr(void) { return default_stream ? default_stream : stderr; }

bool diag_hold_error_out(bool append)
{
    const os_file_facts facts = os_path_facts("error.out");
    if (facts.kind == OS_FILE_FOLDER || (facts.kind == OS_FILE_REGULAR && facts.read_only)) {
        errno = EACCES;
        return false;
    }
    if (held) {
        // Asked for again: the same file is opened once, and what was kept
        // since the first request stays, as if the file had been reopened
        // for appending. A new file would start empty.
        if (!append) {
            held_text.clear();
            held_append = false;
        }
        return true;
    }
    diag_close_error_out();
    error_out_failed = false;
    held = true;
    held_append = append;
    return true;
}

bool diag_error_out_held(void) { return held; }

bool diag_release_error_out(void)
{
    if (!held)
        return error_out != nullptr;
    const std::string text = held_text;
    const bool append = held_append;
    held = false;
    held_text.clear();
    if (!diag_open_error_out(append)) {
        std::fputs(text.c_str(), default_or_stderr());
        return false;
    }
    diag_write(text.c_str());
    return true;
}

void diag_drop_error_out(void)
{
    const std::string text = held_text;
    diag_close_error_out();
    std::fputs(text.c_str(), default_or_stderr());
}

void diag_write(const char* text)
{
    if (held) {
        held_text += text;
        return;
    }
    FILE* f = diag_stream();
    if (std::fputs(text, f) < 0 && f == error_out)
        error_out_failed = true;
}

void diag_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n > 0) {
        std::string s(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(&s[0], s.size(), format, args);
        s.resize(static_cast<size_t>(n));
        diag_write(s.c_str());
    }
    va_end(args);
}

bool diag_flush_stdout(void)
{
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

FILE* diag_stream(void)
{
    if (error_out)
        return error_out;
    return default_or_stderr();
}

void diag_set_default_stream(FILE* stream) { default_stream = stream; }
