/*
 * Provides line-by-line reading of the linker's input files and two-stage writing of its outputs.
 * out_open records each output as open. out_close moves a good one into a list of finished outputs
 * that are still temporaries, and out_commit_all then puts those in place in the order they were
 * closed. out_discard_all, which the reporter calls before it exits, removes the temporaries of
 * both open and finished outputs.
 */
#include "linker/lineio.h"

#include "common/disk_name.h"
#include "common/regular_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace tessel {

FILE* open_file(const std::string& name, const char* mode)
{
    return open_regular_file(disk_path(name), mode);
}

// Reads in 512-byte pieces until a piece ends in LF, so a longer line is joined from several fgets
// calls: a 1000-character line first gives 511 characters with no LF, which are appended whole.
bool read_line(FILE* f, std::string& line)
{
    line.clear();
    char buffer[512];
    bool any = false;
    while (std::fgets(buffer, sizeof buffer, f)) {
        any = true;
        size_t n = std::strlen(buffer);
        if (n && buffer[n - 1] == '\n') {
            line.append(buffer, n - 1);
            // The CR test comes after the append, so a CR that ended the previous piece just
            // before the LF is dropped too.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        line.append(buffer, n);
    }
    // At end of file a last line without LF still returns true; with nothing read, the result is
    // false and line is empty.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

// Collects hex digits of either case up to the first other character; p and value change only on
// success. For "1aG" value becomes 0x1a = 26 and p stops at 'G'. Beyond eight digits only the low
// 32 bits remain.
bool scan_hex(const char*& p, uint32_t& value)
{
    uint32_t v = 0;
    const char* q = p;
    for (;; ++q) {
        int d;
        if (*q >= '0' && *q <= '9')
            d = *q - '0';
        else if (*q >= 'a' && *q <= 'f')
            d = *q - 'a' + 10;
        else if (*q >= 'A' && *q <= 'F')
            d = *q - 'A' + 10;
        else
            break;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    if (q == p)
        return false;
    p = q;
    value = v;
    return true;
}

// Output files being written; a run that stops before they are complete
// removes their temporaries.
static std::vector<safe_file*> open_outputs;
// Output files written whole, waiting for the end of the run: a failure in
// a later output must not leave an earlier one behind (or in place of the
// previous run's file).
static std::vector<std::unique_ptr<safe_file>> finished_outputs;

bool out_open(safe_file& out, const std::string& path)
{
    // The output is registered only after its temporary opened, so a failed open leaves nothing
    // for out_discard_all.
    if (!safe_file_open(&out, disk_output_path(path), true))
        return false;
    open_outputs.push_back(&out);
    return true;
}

void out_discard_all(void)
{
    for (safe_file* out : open_outputs)
        safe_file_discard(out);
    open_outputs.clear();
    for (std::unique_ptr<safe_file>& out : finished_outputs)
        safe_file_discard(out.get());
    finished_outputs.clear();
}

void out_printf(safe_file& out, const char* format, ...)
{
    char small[512];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the full length, so when it reaches 512 the arguments are formatted again
    // into a string of n+1 bytes for the terminator and trimmed to n. A negative n leaves the text
    // empty.
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string text;
    if (n >= static_cast<int>(sizeof small)) {
        text.resize(static_cast<size_t>(n) + 1);
        va_start(args, format);
        std::vsnprintf(&text[0], text.size(), format, args);
        va_end(args);
        text.resize(static_cast<size_t>(n));
    } else if (n > 0) {
        text.assign(small, static_cast<size_t>(n));
    }
    std::string crlf;
    crlf.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    safe_file_puts(&out, crlf);
}

void out_bytes(safe_file& out, const void* data, size_t count)
{
    safe_file_write(&out, data, count);
}

bool out_close(safe_file& out)
{
    // Leaving the open list first means out_discard_all never reaches this object through the list
    // again, whether it is discarded or kept. A flush or stream error found here marks it failed.
    open_outputs.erase(std::remove(open_outputs.begin(), open_outputs.end(), &out), open_outputs.end());
    if (!out.failed && out.fp && (std::fflush(out.fp) != 0 || std::ferror(out.fp)))
        out.failed = true;
    if (out.failed) {
        safe_file_discard(&out);
        return false;
    }
    // The finished list owns the moved output; fp and temp are then cleared on the caller's object
    // so it no longer names that stream or temporary.
    finished_outputs.push_back(std::make_unique<safe_file>(std::move(out)));
    out.fp = nullptr;
    out.temp.clear();
    return true;
}

const char* out_commit_all(void)
{
    static std::string failed;
    // Each entry leaves the list before its commit, so after a failure the later ones stay for
    // out_discard_all. The returned name lives in a static string until the next failing call.
    while (!finished_outputs.empty()) {
        std::unique_ptr<safe_file> out = std::move(finished_outputs.front());
        finished_outputs.erase(finished_outputs.begin());
        if (!safe_file_commit(out.get())) {
            failed = out->path;
            return failed.c_str();
        }
    }
    return nullptr;
}

} // namespace tessel
