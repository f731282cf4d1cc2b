/*
 * Writes an output so that the user's file is replaced only once the new one is complete:
 * safe_file_open creates a new temporary beside the target, the write calls fill it, and
 * safe_file_commit renames it over the target, while safe_file_discard removes it instead. An
 * existing target that is neither a plain file nor a folder, such as a device, is written
 * directly, and safe_file_use_stdout writes to standard output. The first failure is kept in why,
 * and once a write has failed no later write or commit succeeds.
 */
#include "common/safe_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#ifndef O_BINARY
#define O_BINARY 0
#endif

static int current_pid()
{
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

// Records the first failure with the system's reason.
static void fail(safe_file* f, const char* what, const std::string& name, const std::string& reason)
{
    // Later failures, such as a close after a failed write, keep the first reason so that the
    // message names the cause.
    if (f->why.empty())
        f->why = std::string(what) + " '" + name + "': " + reason;
    f->failed = true;
}

static std::string errno_text(int code)
{
    const char* t = std::strerror(code);
    return t ? t : "unknown error";
}

// Creates a file that did not exist before, so that a temporary never
// replaces anything of the user's.
static FILE* create_new(const std::string& name)
{
    // O_EXCL makes open fail with EEXIST when the name exists, which tells safe_file_open to try
    // the next attempt number.
    int flags = O_WRONLY | O_CREAT | O_EXCL | O_BINARY;
#ifdef _WIN32
    int fd = _open(name.c_str(), flags, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    FILE* fp = _fdopen(fd, "wb");
    if (!fp)
        _close(fd);
#else
    int fd = open(name.c_str(), flags, 0666);
    if (fd < 0)
        return nullptr;
    FILE* fp = fdopen(fd, "w");
    if (!fp)
        close(fd);
#endif
    return fp;
}

// The temporary's name beside path: the target's name with the run's number
// and an attempt number added, or, where that would pass the system's limit
// on a name (255 bytes, and on Windows the path's limit too), a short name
// of its own in the same folder, so that any name that can be written can
// be written through a temporary.
static std::string temp_name(const std::string& path, int attempt)
{
    const std::string number = std::to_string(current_pid()) + "-" + std::to_string(attempt) + ".tmp";
#ifdef _WIN32
    const size_t cut = path.find_last_of("\\/:");
#else
    const size_t cut = path.rfind('/');
#endif
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const size_t name_limit = 255;
    // The part after the folder is the name's length; for "out/prog.bin" with number "1234-0.tmp"
    // that is 8 + 1 + 10 = 19 bytes, so the name becomes "out/prog.bin.1234-0.tmp", while a
    // 300-byte name gives "out/~1234-0.tmp".
    bool fits = path.size() - folder.size() + 1 + number.size() <= name_limit;
#ifdef _WIN32
    fits = fits && path.size() + 1 + number.size() < MAX_PATH;
#endif
    return fits ? path + "." + number : folder + "~" + number;
}

// Puts the temporary in place of the target; false with the reason.
static bool replace_file(const std::string& from, const std::string& to, std::string* reason)
{
#ifdef _WIN32
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DWORD code = GetLastError();
    char text[256] = "";
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                        sizeof text, nullptr))
        std::snprintf(text, sizeof text, "system error %lu", static_cast<unsigned long>(code));
    *reason = text;
    // The system's text ends in a period and a line break, which are cut so that it fits after
    // "cannot replace 'x': ".
    while (!reason->empty() && (reason->back() == '\n' || reason->back() == '\r' || reason->back() == '.'))
        reason->pop_back();
    return false;
#else
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    *reason = errno_text(errno);
    return false;
#endif
}

bool safe_file_open(safe_file* f, const std::string& path, bool binary)
{
    *f = safe_file();
    f->path = path;
    f->crlf = !binary;
    if (path.empty()) {
        fail(f, "cannot create", path, "no file name");
        return false;
    }
    struct stat st;
    // A device cannot be replaced by a rename, so it is opened and written in place without a
    // temporary; a missing or plain file goes through one.
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            fail(f, "cannot create", path, "it is a folder");
            return false;
        }
        f->fp = std::fopen(path.c_str(), "wb");
        if (!f->fp)
            fail(f, "cannot open", path, errno_text(errno));
        return f->fp != nullptr;
    }
    int code = 0;
    // Up to 100 attempt numbers are tried, and only a name already taken moves on to the next; any
    // other error ends the search.
    for (int i = 0; i < 100 && !f->fp; i++) {
        f->temp = temp_name(path, i);
        f->fp = create_new(f->temp);
        // errno is saved at once, before later calls can change it, for the message after the
        // loop.
        code = errno;
        if (!f->fp && code != EEXIST)
            break;
    }
    if (!f->fp) {
        fail(f, "cannot create a temporary file beside", path, errno_text(code));
        // With no temporary name left, commit and discard remove nothing.
        f->temp.clear();
    }
    return f->fp != nullptr;
}

void safe_file_use_stdout(safe_file* f)
{
    *f = safe_file();
    f->fp = stdout;
}

static bool write_bytes(safe_file* f, const char* data, size_t size)
{
    if (size > 0 && std::fwrite(data, 1, size, f->fp) != size)
        fail(f, "cannot write", f->path, errno_text(errno));
    return !f->failed;
}

bool safe_file_write(safe_file* f, const void* data, size_t size)
{
    // After a failure nothing more is written, so a partial output is never committed.
    if (!f->fp || f->failed)
        return false;
    const char* p = static_cast<const char*>(data);
    if (!f->crlf)
        return write_bytes(f, p, size);
    const char* end = p + size;
    while (p < end) {
        // Text mode turns each '\n' into "\r\n": "a\nb" is written as "a", "\r\n", "b".
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!lf)
            return write_bytes(f, p, static_cast<size_t>(end - p));
        if (!write_bytes(f, p, static_cast<size_t>(lf - p)) || !write_bytes(f, "\r\n", 2))
            return false;
        p = lf + 1;
    }
    return !f->failed;
}

bool safe_file_puts(safe_file* f, const std::string& text)
{
    return safe_file_write(f, text.data(), text.size());
}

bool safe_file_printf(safe_file* f, const char* format, ...)
{
    char small[512];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the full length even when it cuts; a longer text is formatted again into a
    // buffer of n + 1 bytes, after va_start again because the first pass used the arguments up.
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0)
        return !f->failed;
    if (n < static_cast<int>(sizeof small))
        return safe_file_write(f, small, static_cast<size_t>(n));
    std::string text(static_cast<size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(&text[0], text.size(), format, args);
    va_end(args);
    return safe_file_write(f, text.data(), static_cast<size_t>(n));
}

bool safe_file_commit(safe_file* f)
{
    if (!f->fp)
        return false;
    // Buffered write errors may show only at flush or close, so both are checked before the
    // temporary is put in place.
    if (!f->failed && (std::fflush(f->fp) != 0 || std::ferror(f->fp)))
        fail(f, "cannot write", f->path, errno_text(errno));
    if (f->fp != stdout) {
        if (std::fclose(f->fp) != 0)
            fail(f, "cannot write", f->path, errno_text(errno));
    }
    f->fp = nullptr;
    if (!f->temp.empty()) {
        std::string reason;
        // The target is replaced only when every step succeeded; otherwise the temporary is
        // removed and the target stays as it was.
        if (!f->failed && !replace_file(f->temp, f->path, &reason))
            fail(f, "cannot replace", f->path, reason);
        if (f->failed)
            std::remove(f->temp.c_str());
        f->temp.clear();
    }
    return !f->failed;
}

void safe_file_discard(safe_file* f)
{
    if (f->fp && f->fp != stdout)
        std::fclose(f->fp);
    f->fp = nullptr;
    if (!f->temp.empty())
        std::remove(f->temp.c_str());
    f->temp.clear();
}

const std::string& safe_file_why(const safe_file* f) { return f->why; }

bool safe_file_write_all(const std::string& path, const void* data, size_t size, bool binary, std::string* why)
{
    safe_file f;
    // The steps stop at the first failure, and discard then removes any temporary.
    bool ok = safe_file_open(&f, path, binary) && safe_file_write(&f, data, size) && safe_file_commit(&f);
    if (!ok) {
        safe_file_discard(&f);
        if (why)
            *why = f.why;
    }
    return ok;
}
