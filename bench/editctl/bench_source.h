// What the text core's benches share: the clock, the generated assembler
// source they load and save, and the system's tools timed beside them.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

inline double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Lines of an 8051 source, with tabs as such sources have them.
inline std::string make_source(size_t bytes)
{
    static const char* const lines[] = {
        "\tmov\ta, #0x%02X\t; load the counter\n",
        "loop%u:\tdjnz\tr%u, loop%u\n",
        "\tmovx\t@dptr, a\n",
        "\tlcall\tsend_byte_%u\t; next byte to the port\n",
        "; ---- block %u ----\n",
        "\tinc\tdptr\n",
    };
    std::string text;
    text.reserve(bytes + 128);
    char line[128];
    unsigned n = 0;
    while (text.size() < bytes) {
        const char* f = lines[n % 6];
        std::snprintf(line, sizeof line, f, n & 0xFF, n % 8, n);
        text += line;
        ++n;
    }
    text += "\tljmp\tthe_very_last_label\n";
    return text;
}

// Seconds a shell command takes once (-1 when it failed or there is no
// shell with the tool).
inline double command_once(const std::string& command)
{
#ifdef _WIN32
    (void)command;
    return -1;
#else
    auto t0 = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return seconds_since(t0);
#endif
}

// The best of three.
inline double command_seconds(const std::string& command)
{
    double best = -1;
    for (int i = 0; i < 3; ++i) {
        double t = command_once(command);
        if (t < 0)
            return -1;
        best = best < 0 ? t : std::min(best, t);
    }
    return best;
}

inline bool write_file(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f)
        ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}
