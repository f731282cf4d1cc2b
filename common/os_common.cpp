/*
 * Splits and joins command lines by the Windows rules: blanks separate words, double quotes group
 * them, and backslashes are literal except in a run that ends at a quote. Joining quotes only what
 * splitting would change, so splitting a joined line gives back the same words, and os_run relies
 * on this when it hands a joined line to the platform's os_run_command_line.
 */
#include "common/os.h"

std::vector<std::string> os_split_command_line(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = line.size();
    for (;;) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= n)
            break;
        std::string word;
        bool quoted = false;
        while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '\\') {
                size_t slashes = 0;
                while (i < n && line[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                // Before a quote the backslashes halve and an odd one escapes the quote: three
                // backslashes and a quote give one backslash and a literal quote, while two give
                // one backslash and the quote then opens or closes a group.
                if (i < n && line[i] == '"') {
                    word.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        word += '"';
                        ++i;
                    }
                } else {
                    word.append(slashes, '\\');
                }
            } else if (line[i] == '"') {
                // Inside a group two quotes in a row are one literal quote and the group goes on,
                // so "a""b" gives a"b.
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    word += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                word += line[i++];
            }
        }
        words.push_back(word);
    }
    return words;
}

std::string os_join_command_line(const std::vector<std::string>& argv)
{
    std::string line;
    for (size_t k = 0; k < argv.size(); ++k) {
        const std::string& a = argv[k];
        if (k)
            line += ' ';
        // An empty word is written as "" so that splitting does not drop it.
        if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) {
            line += a;
            continue;
        }
        line += '"';
        size_t slashes = 0;
        for (char c : a) {
            if (c == '\\') {
                ++slashes;
                continue;
            }
            if (c == '"') {
                // Backslashes before a quote are doubled, plus one for the quote itself: a\"
                // becomes "a\\\"".
                line.append(slashes * 2 + 1, '\\');
            } else {
                line.append(slashes, '\\');
            }
            slashes = 0;
            line += c;
        }
        line.append(slashes * 2, '\\');
        line += '"';
    }
    return line;
}

os_run_status os_run(const std::vector<std::string>& argv, int* exit_code)
{
    if (argv.empty())
        return OS_RUN_NOT_STARTED;
    return os_run_command_line(os_join_command_line(argv), exit_code);
}

std::string os_unheld_name_text(const std::string& name)
{
    return "'" + name + "': the name holds characters that the system's code page cannot hold"
           " (rename it, or give its short name)";
}
