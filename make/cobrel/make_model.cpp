/*
 * Holds the wizard's single-target makefile model, with its defaults, file-name helpers, source
 * typing and the checks run before saving. Names are classified by extension through a fixed
 * table. Stored names must pass is_make_file_name so the make tool reads them back unchanged.
 * check_make_syntax and check_model report through wiz_messages and return its error count.
 * add_source and add_sources insert relative names and set dirty, which clear leaves untouched.
 */
#include "make/cobrel/make_model.h"

#include "make/cobrel/macro_options.h"
#include "make/cobrel/wiz_paths.h"

#include "common/os.h"
#include "common/text.h"

#include <cstddef>

void make_model::clear()
{
    // Resets every setting except dirty to the defaults of a new makefile; the constructor sets
    // dirty false and then calls this.
    makefile_path.clear();
    cpu_nsec = 1000;
    compiler_args.clear();
    optimise = 1;
    memory_model = 1;
    debug_level = 1;
    listing = 1;
    expand_debug = 0;
    assembler_args.clear();
    rom_start = 0;
    ram_start = 0;
    sio_type = 'K';
    linker_args.clear();
    libraries.clear();
    smart_printf = 1;
    gen_hex = 0;
    gen_omf = 0;
    strip = 0;
    comment_lines.clear();
    target_name.clear();
    sources.clear();
}

void reset_model(make_model& model)
{
    model.clear();
}

bool is_blank(char c)
{
    // Compared as unsigned so bytes 128 to 255, which are negative as plain char, are not taken
    // for blanks.
    return static_cast<unsigned char>(c) <= 32;
}

std::string copy_trimmed(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && is_blank(text[begin]))
        ++begin;
    while (end > begin && is_blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Position of the last '.' in the last path element, or npos.
static size_t extension_dot(const std::string& name)
{
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return dot;
    // A dot before the last separator, as in "..\src\main", belongs to a directory, so the name
    // has no extension.
    size_t sep = last_separator(name);
    if (sep != std::string::npos && sep > dot)
        return std::string::npos;
    return dot;
}

bool has_extension(const std::string& name)
{
    return extension_dot(name) != std::string::npos;
}

std::string extension_of(const std::string& name)
{
    size_t dot = extension_dot(name);
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string base_name_of(const std::string& name)
{
    size_t dot = extension_dot(name);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool equal_ignoring_case(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && text_equal_nocase(a.c_str(), b.c_str());
}

bool begins_ignoring_case(const std::string& text, const std::string& prefix)
{
    return text_prefix_nocase(text.c_str(), prefix.c_str()) != nullptr;
}

std::string make_file_key(const std::string& name)
{
    std::string key = name;
    for (char& c : key)
        c = c == '/' ? '\\' : text_lower_char(c);
    return key;
}

bool same_make_file(const std::string& a, const std::string& b)
{
    // The size test only shortens the work; a key always has the length of its name.
    return a.size() == b.size() && make_file_key(a) == make_file_key(b);
}

namespace {
struct type_row {
    const char* extension;
    int type;
};
const type_row type_table[] = {
    {"c", SOURCE_C},       {"s51", SOURCE_S51}, {"gif", SOURCE_GIF},   {"jpeg", SOURCE_JPEG},
    {"jpg", SOURCE_JPG},   {"html", SOURCE_HTML}, {"htm", SOURCE_HTM}, {"h", SOURCE_H},
    {"inc", SOURCE_INC},   {"def", SOURCE_DEF},
};
} // namespace

int source_type_of(const std::string& name)
{
    if (!has_extension(name))
        return SOURCE_UNKNOWN;
    const std::string ext = extension_of(name);
    // A linear search of the ten extensions; the first case-insensitive match wins.
    for (const type_row& row : type_table)
        if (equal_ignoring_case(ext, row.extension))
            return row.type;
    return SOURCE_UNKNOWN;
}

bool is_primary_source(int type)
{
    // Primary types are 1 to 99; included files use 100 and up.
    return type > SOURCE_UNKNOWN && type < 100;
}

std::vector<std::string> target_candidates(const make_model& model)
{
    std::vector<std::string> items;
    for (const source_entry& s : model.sources)
        if (s.type >= SOURCE_C && s.type <= SOURCE_HTM && has_extension(s.name))
            items.push_back(base_name_of(s.name));
    return items;
}

static bool is_make_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

static bool begins_relative(const std::string& name, size_t dots)
{
    // A bare "." or ".." has nothing after the dots and is refused.
    if (name.size() <= dots)
        return false;
    for (size_t i = 0; i < dots; ++i)
        if (name[i] != '.')
            return false;
    return name[dots] == '\\' || name[dots] == '/';
}

bool is_make_file_name(const std::string& name)
{
    // Example: ".\a.c" and "..\lib\x.c" pass the start test and "-x.c" fails it, while "my file.c"
    // fails below on its blank.
    if (name.empty() ||
        !(is_make_name_char(name[0]) || begins_relative(name, 1) || begins_relative(name, 2)))
        return false;
    for (char c : name)
        if (!is_make_name_char(c) && c != '.' && c != ':' && c != '\\' && c != '/')
            return false;
    return true;
}

static void report_bad_name(const std::string& name, wiz_messages& messages)
{
    messages.error_box("Sourcefile '%s' holds characters a MAKE-File cannot name "
                       "(use letters, digits, '_', '.', '\\', '/' and ':')",
                       name.c_str());
}

namespace {
struct field_option {
    const char* prefix;
    bool whole_word;
};
// The options that reading a makefile takes into the form's own fields, for
// each text of further options: typed among those, one would be saved and
// then come back in its field, no longer where the user put it.
const field_option compiler_fields[] = {{"-dCPU_NSEC=", false}, {"-g", false},
                                        {"-small", true},       {"-large", true},
                                        {"-size", true},        {"-speed", true}};
const field_option assembler_fields[] = {{"-g", true}, {"-d", true}};
const field_option linker_fields[] = {{"-r", false}};

struct option_text {
    const std::string* text;
    const field_option* fields;
    size_t field_count;
};
} // namespace

// Option texts are written as macro values: a '#' would cut the value, and
// a '$' makes a reference to another macro, which the wizard refuses when it
// reads the makefile again.
static void check_option_texts(const make_model& model, wiz_messages& messages)
{
    // Libraries have no field options, so only the '#' and '$' tests apply to them.
    const option_text texts[] = {
        {&model.compiler_args, compiler_fields, sizeof compiler_fields / sizeof *compiler_fields},
        {&model.assembler_args, assembler_fields,
         sizeof assembler_fields / sizeof *assembler_fields},
        {&model.linker_args, linker_fields, sizeof linker_fields / sizeof *linker_fields},
        {&model.libraries, nullptr, 0}};
    for (const option_text& t : texts) {
        if (messages.fatal_shown())
            return;
        const std::string& text = *t.text;
        if (text.find('#') != std::string::npos) {
            messages.error_box("Option text '%s' holds '#', which starts a comment in a MAKE-File",
                               text.c_str());
            // Each text gets at most one message: this continue and the break below keep later
            // tests from adding another.
            continue;
        }
        if (text.find('$') != std::string::npos) {
            messages.error_box("Option text '%s' holds '$', which refers to a Macro in a MAKE-File",
                               text.c_str());
            continue;
        }
        for (size_t i = 0; i < t.field_count; ++i) {
            size_t end = 0;
            // Example: the compiler text "-x -g2" finds "-g2" through the "-g" prefix and reports
            // it; with whole_word, the assembler's "-g" matches only the word "-g" itself.
            const size_t at = find_option_word(text, t.fields[i].prefix, t.fields[i].whole_word, &end);
            if (at != std::string::npos) {
                messages.error_box("Option text '%s' holds '%s', which the form sets in a field "
                                   "of its own: set it there",
                                   text.c_str(), text.substr(at, end - at).c_str());
                break;
            }
        }
    }
}

// The make tool keeps the first 250 bytes of a comment line; a longer line
// would come back cut after the next load.
static void check_comment_lines(const make_model& model, wiz_messages& messages)
{
    for (size_t i = 0; i < model.comment_lines.size() && !messages.fatal_shown(); ++i) {
        const std::string& line = model.comment_lines[i];
        // The writer adds '#' to a line that lacks one, so a 250-byte line without it is written
        // as 251 bytes and refused, while a line beginning with '#' is written as it is.
        const size_t written = line.size() + (!line.empty() && line[0] == '#' ? 0 : 1);
        if (written > max_written_comment) {
            messages.error_box("Line %u of the notes is %u characters long as a comment; a "
                               "MAKE-File keeps %u of a comment line",
                               static_cast<unsigned>(i + 1), static_cast<unsigned>(written),
                               static_cast<unsigned>(max_written_comment));
            // Only the first overlong line is reported.
            return;
        }
    }
}

int check_make_syntax(const make_model& model, wiz_messages& messages)
{
    // All three checks run, each stopping once messages.fatal_shown() holds; the result is the
    // error count after them.
    check_option_texts(model, messages);
    check_comment_lines(model, messages);
    for (const source_entry& s : model.sources)
        if (!is_make_file_name(s.name) && !messages.fatal_shown())
            report_bad_name(s.name, messages);
    return messages.error_count();
}

int check_model(const make_model& model, wiz_messages& messages)
{
    // Without a target, or without a primary source, the later tests have nothing to compare, so
    // each case returns at once.
    if (model.target_name.empty()) {
        messages.error_box("No Target found in '%s'\n", model.makefile_path.c_str());
        return messages.error_count();
    }
    std::vector<const source_entry*> primary;
    for (const source_entry& s : model.sources)
        if (is_primary_source(s.type))
            primary.push_back(&s);
    if (primary.empty()) {
        messages.error_box("No Source Files (*.C/S51/GIF/JPEG/JPG/HTM/HTML) found in '%s'\n",
                           model.makefile_path.c_str());
        return messages.error_count();
    }
    bool found = false;
    // The target must be the base name of some primary source, compared without regard to case.
    for (const source_entry* s : primary)
        if (equal_ignoring_case(base_name_of(s->name), model.target_name))
            found = true;
    if (!found)
        messages.error_box(
            "No Source Files (*.C/S51/GIF/JPEG/JPG/HTM/HTML) corresponding to the Target '%s' in "
            "'%s'\n",
            model.target_name.c_str(), model.makefile_path.c_str());
    // main.c and main.s51 would both make main.obj.
    for (const source_entry* a : primary) {
        // Example: for "main.c" the stem is "main.", which "main.s51" begins with, so the pair is
        // reported.
        const std::string stem = base_name_of(a->name) + ".";
        for (const source_entry* b : primary) {
            if (a == b || messages.fatal_shown())
                continue;
            if (begins_ignoring_case(b->name, stem))
                messages.error_box("Name conflict for Sourcefile '%s' and '%s'", a->name.c_str(),
                                   b->name.c_str());
        }
    }
    return messages.error_count();
}

// The address the fourth comment line of a new makefile names.
static const char* const compiler_web_address = "https://rysk.example.org/c51/";

std::vector<std::string> new_makefile_comments(const std::string& makefile_path)
{
    // Five lines: a rule of 46 '#' above and below the project path and two fixed lines.
    const std::string rule(46, '#');
    return {rule, "# Project: " + makefile_path, "# (generated with Cobrel)",
            std::string("# Rysk ANSI C Compiler - ") + compiler_web_address, rule};
}

bool add_source(make_model& model, const std::string& chosen_path, wiz_messages& messages)
{
    // Returns false here without any message, both when there is no makefile and when the limit is
    // reached.
    if (model.makefile_path.empty() || model.sources.size() >= max_sources)
        return false;
    const int type = source_type_of(chosen_path);
    if (type == SOURCE_UNKNOWN) {
        messages.error_box("File '%s' is not an allowed type", chosen_path.c_str());
        return false;
    }
    // The stored name is relative to the makefile's directory and trimmed, and the name, existence
    // and duplicate tests all check this form.
    const std::string name = copy_trimmed(relative_source_name(model.makefile_path, chosen_path));
    if (!is_make_file_name(name)) {
        report_bad_name(name, messages);
        return false;
    }
    const std::string dir = directory_of(model.makefile_path);
    int64_t time;
    // A missing file only draws a warning; the name is still added unless a later test refuses it.
    if (os_file_time(full_source_path(model.makefile_path, name), &time) != OS_TIME_OK)
        messages.warning_box("File '%s' does not exist in Directory '%s'", name.c_str(),
                             dir.c_str());
    for (const source_entry& s : model.sources) {
        if (equal_ignoring_case(s.name, name)) {
            messages.error_box("File '%s' already added to the list", name.c_str());
            return false;
        }
    }
    model.sources.push_back({name, type});
    model.dirty = true;
    return true;
}

namespace {

// Keeps the messages of one name among several, to be shown together.
class held_messages : public wiz_sink {
public:
    // Warnings go to one list and every other level goes to refusals.
    void show(wiz_level level, const std::string&, const std::string& text) override
    {
        (level == WIZ_WARNING ? warnings : refusals).push_back(text);
    }
    // Answers no to any question asked through it.
    bool ask(const std::string&, const std::string&) override { return false; }
    std::vector<std::string> refusals, warnings;
};

std::string joined_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n" + line;
    return text;
}

} // namespace

bool add_sources(make_model& model, const std::vector<std::string>& chosen_paths, wiz_messages& messages)
{
    if (chosen_paths.size() == 1)
        return add_source(model, chosen_paths[0], messages);
    held_messages held;
    // each routes add_source's messages into held instead of showing them.
    wiz_messages each(held);
    size_t refused = 0;
    size_t beyond_limit = 0;
    bool added = false;
    for (const std::string& path : chosen_paths) {
        // Once the list is full, the remaining paths are counted as beyond the limit without
        // calling add_source.
        if (model.sources.size() >= max_sources) {
            beyond_limit++;
            continue;
        }
        // A refusal is counted only when add_source added a message to refusals; a false return
        // without one is not counted.
        const size_t before = held.refusals.size();
        each.reset_errors(); // counted once, below
        if (add_source(model, path, each))
            added = true;
        else if (held.refusals.size() > before)
            refused++;
    }
    if (!held.warnings.empty())
        messages.warning_box("%s", joined_lines(held.warnings).substr(1).c_str());
    if (beyond_limit > 0)
        messages.warning_box("%u of the files chosen were not added: a project holds at most %u source files",
                             static_cast<unsigned>(beyond_limit), static_cast<unsigned>(max_sources));
    if (refused > 0)
        messages.error_box("%u of the files chosen were not added:%s", static_cast<unsigned>(refused),
                           joined_lines(held.refusals).c_str());
    return added;
}

bool remove_source(make_model& model, size_t index)
{
    if (index >= model.sources.size())
        return false;
    // The index is cast to ptrdiff_t for iterator arithmetic; later entries move up one place.
    model.sources.erase(model.sources.begin() + static_cast<std::ptrdiff_t>(index));
    model.dirty = true;
    return true;
}

void repair_ranges(make_model& model)
{
    // Example: cpu_nsec 0 or 10000 becomes 1000, and rom_start 0x10000 becomes 0; optimise,
    // memory_model and the flags are left as they are.
    if (model.cpu_nsec < 1 || model.cpu_nsec > 9999)
        model.cpu_nsec = 1000;
    if (model.debug_level < 0 || model.debug_level > 2)
        model.debug_level = 1;
    if (model.rom_start < 0 || model.rom_start > 0xFFFF)
        model.rom_start = 0;
    if (model.ram_start < 0 || model.ram_start > 0xFFFF)
        model.ram_start = 0;
}
