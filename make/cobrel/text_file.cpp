/*
 * Reads a file as lines with LF or CR LF ends removed, tells an absent file from one that cannot
 * be opened by errno, and passes writes to safe_file_write_all.
 */
#include "make/cobrel/text_file.h"

#include "common/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <fstream>

bool read_text_lines(const std::string& path, std::vector<std::string>* lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    lines->clear();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines->push_back(line);
    }
    // Reaching end of file sets failbit, which is normal here; only badbit means the read itself
    // failed.
    return !in.bad();
}

bool text_file_missing(const std::string& path)
{
    errno = 0;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return false;
    }
    return errno == ENOENT;
}

bool save_text_file(const std::string& path, const std::string& text)
{
    return safe_file_write_all(path, text.data(), text.size(), false);
}
