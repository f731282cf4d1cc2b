/*
 * Reads and writes the recent-makefile list as key lines of the settings file's "Settings"
 * section. history_from_lines gathers that section's key/value pairs and takes HIST_CNT and the
 * FILE0.. entries, skipping blank entries and repeats in any letter case. history_into_lines
 * copies the lines through, rewriting the wanted keys where they stand and adding the rest at the
 * end of the section, or in a new section. load_history and save_history wrap these around reading
 * and writing the file; a file that exists but cannot be read makes both fail.
 */
#include "make/cobrel/wiz_history.h"

#include "make/cobrel/make_model.h"
#include "make/cobrel/text_file.h"

#include <cstdlib>

namespace {

const char settings_section[] = "Settings";

bool is_section_line(const std::string& line, std::string* name)
{
    // Whitespace around the brackets and the name is trimmed, so " [ Settings ] " names
    // "Settings"; "[]" passes with an empty name.
    std::string t = copy_trimmed(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return false;
    *name = copy_trimmed(t.substr(1, t.size() - 2));
    return true;
}

// Splits "key=value"; false for lines without '=' and comments.
bool key_value(const std::string& line, std::string* key, std::string* value)
{
    std::string t = copy_trimmed(line);
    // Lines starting with ';' or '#' are comments and never keys, even when they hold an '='.
    if (t.empty() || t[0] == ';' || t[0] == '#')
        return false;
    // Only the first '=' splits, so "A=b=c" gives key "A" and value "b=c".
    size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    *key = copy_trimmed(t.substr(0, eq));
    *value = copy_trimmed(t.substr(eq + 1));
    return true;
}

std::string file_key(size_t i) { return "FILE" + std::to_string(i); }

} // namespace

std::vector<std::string> history_from_lines(const std::vector<std::string>& lines)
{
    // Pairs stay in file order, so for a repeated key find returns the first one.
    std::vector<std::pair<std::string, std::string>> keys;
    // Keys before any header or in other sections are ignored; a second "Settings" section counts
    // as well.
    bool in_settings = false;
    for (const std::string& line : lines) {
        std::string name, key, value;
        if (is_section_line(line, &name))
            in_settings = equal_ignoring_case(name, settings_section);
        else if (in_settings && key_value(line, &key, &value))
            keys.emplace_back(key, value);
    }
    auto find = [&keys](const std::string& key) -> const std::string* {
        for (const auto& kv : keys)
            if (equal_ignoring_case(kv.first, key))
                return &kv.second;
        return nullptr;
    };
    const std::string* count_text = find("HIST_CNT");
    // A missing or non-numeric HIST_CNT reads as 0, and a negative count reads no entries.
    long count = count_text ? std::strtol(count_text->c_str(), nullptr, 10) : 0;
    std::vector<std::string> items;
    // The count is capped, so HIST_CNT=40 reads only FILE0 to FILE15; a skipped entry still uses
    // up its index.
    for (long i = 0; i < count && i < max_history_read; ++i) {
        const std::string* value = find(file_key(static_cast<size_t>(i)));
        if (!value || value->empty())
            continue;
        bool listed = false;
        // "A.MAK" after "a.mak" is dropped, so the first spelling is the one kept.
        for (const std::string& item : items)
            listed = listed || equal_ignoring_case(item, *value);
        if (!listed)
            items.push_back(*value);
    }
    return items;
}

std::vector<std::string> history_into_lines(const std::vector<std::string>& lines,
                                            const std::vector<std::string>& items)
{
    std::vector<std::pair<std::string, std::string>> wanted;
    // HIST_CNT comes first, then FILE0.. in item order; done marks each key once it is written, so
    // none is written twice.
    wanted.emplace_back("HIST_CNT", std::to_string(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        wanted.emplace_back(file_key(i), items[i]);
    std::vector<bool> done(wanted.size(), false);

    std::vector<std::string> out;
    bool in_settings = false;
    bool had_section = false;
    // Appends each key not yet written at the current end of out, which puts it just before the
    // next header or at the end of the file.
    auto add_missing = [&]() {
        for (size_t i = 0; i < wanted.size(); ++i)
            if (!done[i]) {
                out.push_back(wanted[i].first + "=" + wanted[i].second);
                done[i] = true;
            }
    };
    for (const std::string& line : lines) {
        std::string name, key, value;
        if (is_section_line(line, &name)) {
            // Leaving a Settings section adds its missing keys before the next header is copied.
            if (in_settings)
                add_missing();
            in_settings = equal_ignoring_case(name, settings_section);
            had_section = had_section || in_settings;
            out.push_back(line);
            continue;
        }
        if (in_settings && key_value(line, &key, &value)) {
            bool replaced = false;
            for (size_t i = 0; i < wanted.size() && !replaced; ++i)
                if (equal_ignoring_case(key, wanted[i].first)) {
                    // A wanted key repeated in the file is written at its first place only; later
                    // copies are dropped.
                    if (!done[i])
                        out.push_back(wanted[i].first + "=" + wanted[i].second);
                    done[i] = true;
                    replaced = true;
                }
            // Keys that are not wanted, such as FILE7 left from a longer earlier list, fall
            // through and stay.
            if (replaced)
                continue;
        }
        out.push_back(line);
    }
    if (in_settings)
        add_missing();
    // With no Settings section anywhere, one is appended holding every key.
    if (!had_section) {
        out.push_back(std::string("[") + settings_section + "]");
        add_missing();
    }
    return out;
}

bool load_history(const std::string& settings_path, std::vector<std::string>* items)
{
    // Cleared first, so a failed read leaves an empty list.
    items->clear();
    std::vector<std::string> lines;
    // A missing file counts as success with an empty list; any other read failure returns false.
    if (!read_text_lines(settings_path, &lines))
        return text_file_missing(settings_path);
    *items = history_from_lines(lines);
    return true;
}

bool save_history(const std::string& settings_path, const std::vector<std::string>& items)
{
    std::vector<std::string> lines;
    // The old lines are read so that other sections survive; an existing file that cannot be read
    // fails before anything is written.
    if (!read_text_lines(settings_path, &lines)) {
        if (!text_file_missing(settings_path))
            return false;
        lines.clear();
    }
    std::string text;
    // Each line gets "\n", the last one included.
    for (const std::string& line : history_into_lines(lines, items))
        text += line + "\n";
    return save_text_file(settings_path, text);
}
