/*
 * Finds which explicit-rule targets of an old makefile have no rule in a newly generated text.
 * rule_targets walks the lines, skipping commands, comments and implicit rules, and uses
 * rule_colon to find the ':' that ends each rule's targets. It collects each target word once,
 * comparing names without regard to case. lost_rules splits the new text into lines and returns
 * the old targets missing from the new list, in their old order.
 */
#include "make/cobrel/lost_rules.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

std::string lower(std::string s)
{
    // The cast to unsigned char stops bytes above 127 from reaching tolower as negative values,
    // which it does not accept.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool contains_name(const std::vector<std::string>& names, const std::string& name)
{
    const std::string key = lower(name);
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return lower(n) == key; });
}

// The ':' that ends a rule's targets; npos when the line has none.
size_t rule_colon(const std::string& line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        // An '=' met before any rule colon, as in "X = a:b", makes the whole line a macro.
        if (line[i] == '=')
            return std::string::npos; // a macro definition
        if (line[i] != ':')
            continue;
        // A drive letter: in "C:\out\a.bin: a.obj" the ':' at index 1 follows a letter at the line
        // start and comes before '\', so it is skipped and the ':' after "bin" is returned.
        const bool drive = i > 0 && std::isalpha(static_cast<unsigned char>(line[i - 1])) &&
                           (i == 1 || line[i - 2] == ' ' || line[i - 2] == '\t') && i + 1 < line.size() &&
                           (line[i + 1] == '\\' || line[i + 1] == '/');
        if (!drive)
            return i;
    }
    return std::string::npos;
}

} // namespace

std::vector<std::string> rule_targets(const std::vector<std::string>& lines)
{
    std::vector<std::string> targets;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == '#' || line[0] == '.')
            continue;
        const size_t colon = rule_colon(line);
        if (colon == std::string::npos)
            continue;
        std::istringstream words(line.substr(0, colon));
        for (std::string word; words >> word;)
            if (!contains_name(targets, word))
                targets.push_back(word);
    }
    return targets;
}

std::vector<std::string> lost_rules(const std::vector<std::string>& old_lines, const std::string& new_text)
{
    std::vector<std::string> new_lines;
    std::istringstream text(new_text);
    for (std::string line; std::getline(text, line);) {
        // Drops the carriage return of CRLF text so it splits into the same lines as LF text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        new_lines.push_back(line);
    }
    const std::vector<std::string> kept = rule_targets(new_lines);
    std::vector<std::string> lost;
    for (const std::string& target : rule_targets(old_lines))
        if (!contains_name(kept, target))
            lost.push_back(target);
    return lost;
}
