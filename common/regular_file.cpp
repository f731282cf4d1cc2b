#include "common/regular_file.h"

#include "common/os.h"

#include <cerrno>

FILE* open_regular_file(const std::string& path, const char* mode)
{
    FILE* f = std::fopen(path.c_str(), mode);
    if (!f)
        return nullptr;
    // Asked of the file opened, not of the name: no other file can come
    // between the look and the read.
    const os_file_kind kind = os_stream_facts(f).kind;
    if (kind == OS_FILE_REGULAR)
        return f;
    std::fclose(f);
    errno = kind == OS_FILE_FOLDER ? EISDIR : EINVAL;
    return nullptr;
}

bool is_regular_file(const std::string& path)
{
    return os_path_facts(path).kind == OS_FILE_REGULAR;
}
