/*
 * Turns the make tool's text report, read from error.out beside the makefile, into a make_model.
 * Each report line is dispatched on its prefix to a reader for targets, sources, macros or
 * comments. Macro values are picked apart into the model's option fields, and what is left is kept
 * as the tools' further arguments. A reader returns LINE_STOP for a makefile the wizard cannot
 * hold, which ends the scan. Warnings and errors go through wiz_messages, whose error count is the
 * result; read_state carries across lines whether MORRINFLAGS was seen, and check_model runs once
 * at the end.
 */
#include "make/cobrel/report_reader.h"

#include "make/cobrel/macro_options.h"
#include "make/cobrel/text_file.h"
#include "make/cobrel/wiz_paths.h"

namespace {

// LINE_STOP ends the whole report scan; LINE_DONE goes on with the next line, also for a line that
// was skipped.
enum line_result { LINE_DONE, LINE_STOP };

// Target lines ending with this text name rules from the built-in makefile, not the project's, and
// are skipped.
const char* const builtins_suffix = "' (default from 'builtins.mak')";

bool begins_with(const std::string& text, const std::string& prefix)
{
    // compare clamps the length at the string's end, so a line shorter than the prefix compares
    // unequal instead of throwing.
    return text.compare(0, prefix.size(), prefix) == 0;
}

line_result read_target(make_model& model, const std::string& line, wiz_messages& messages)
{
    // The caller has already matched the fixed prefix, so the name starts right after it and ends
    // at the next quote.
    const size_t start = std::string("Target: '").size();
    const size_t quote = line.find('\'', start);
    if (quote == std::string::npos)
        return LINE_DONE; // no report line: a piece of a macro value with a line end
    // Only a suffix that starts at the closing quote and runs to the line's end counts as the
    // builtins marker.
    if (line.compare(quote, std::string::npos, builtins_suffix) == 0)
        return LINE_DONE;
    const std::string name = line.substr(start, quote - start);
    if (!has_extension(name)) {
        messages.warning_box(
            "Rule for (explicit and unqualfied) Target '%s' ignored.\nCobrel is only able to "
            "mange qualified Targets (*.BIN and *.HEX).\nPlease use Yantel for Multi-Target "
            "MAKE-Files.",
            name.c_str());
        return LINE_DONE;
    }
    const std::string ext = extension_of(name);
    // flag points at the model field the extension turns on; it stays null for .bin, which sets no
    // output field, and any other extension stops the read.
    int* flag = nullptr;
    if (equal_ignoring_case(ext, "hex"))
        flag = &model.gen_hex;
    else if (equal_ignoring_case(ext, "omf"))
        flag = &model.gen_omf;
    else if (!equal_ignoring_case(ext, "bin")) {
        messages.error_box(
            "Don't know how to make Target '%s': Extension '%s' unknown.\nPlease use Yantel for "
            "this MAKE-File.",
            name.c_str(), ("." + ext).c_str());
        return LINE_STOP;
    }
    // A second qualified target stops the read, for example main.bin after main.hex, because the
    // model holds one target name. The second target's flag is not set.
    if (!model.target_name.empty()) {
        messages.error_box(
            "Found more than one (qualified) Targets ('%s', '%s', ...).\nPlease use Yantel for "
            "this MAKE-File.",
            model.target_name.c_str(), name.c_str());
        return LINE_STOP;
    }
    if (flag)
        *flag = 1;
    // Only the base name is kept: "main.hex" gives "main", with gen_hex set to 1.
    model.target_name = base_name_of(name);
    return LINE_DONE;
}

line_result read_source(make_model& model, const std::string& line, wiz_messages& messages)
{
    const size_t start = std::string("Source: '").size();
    const size_t quote = line.find('\'', start);
    if (quote == std::string::npos)
        return LINE_DONE;
    const std::string name = line.substr(start, quote - start);
    const int type = source_type_of(name);
    // A name without an extension and one with an unknown extension both stop the read, so this
    // reader adds no source of unknown type.
    if (!has_extension(name) || type == SOURCE_UNKNOWN) {
        messages.error_box(
            "Unknown Extension for Source File '%s'.\nPlease use Yantel for this MAKE-File.",
            name.c_str());
        return LINE_STOP;
    }
    // The make tool lists each file once; a line naming one again adds
    // nothing (a second entry would be written twice and read back once).
    for (const source_entry& s : model.sources)
        if (same_make_file(s.name, copy_trimmed(name)))
            return LINE_DONE;
    // The limit is checked after the duplicate test, so a repeat of a listed file is still
    // accepted when the list is full.
    if (model.sources.size() >= max_sources) {
        messages.error_box("Too many Source Files, use Yantel for this MAKE-File.");
        return LINE_STOP;
    }
    // The trimmed name is stored, the same form the duplicate test compares against.
    model.sources.push_back({copy_trimmed(name), type});
    return LINE_DONE;
}

// A start address behind an optional '$' ('$': hexadecimal).
bool read_address(const std::string& text, size_t* pos, long long* value)
{
    // Example: "$2000" is read as hexadecimal 0x2000 with *pos moved past it, while "8000" is read
    // as decimal.
    bool hex = *pos < text.size() && text[*pos] == '$';
    if (hex)
        ++*pos;
    return read_number(text, pos, hex, value);
}

bool only_blanks(const std::string& text, size_t pos)
{
    for (; pos < text.size(); ++pos)
        if (!is_blank(text[pos]))
            return false;
    return true;
}

// Takes every place of an option out of the value (true when there was
// one); *argument is that of the last place, which counts on the tool's
// command line. A place left in the tool's further options would be written
// back behind the wizard's options and taken for the field when the
// makefile is read again.
bool extract_every(std::string& value, const char* prefix, bool whole_word, std::string* argument)
{
    bool found = false;
    std::string arg;
    // Looping until extract_option finds nothing cuts every place out of value. arg is overwritten
    // on each find, so the last place's argument is kept.
    while (extract_option(value, prefix, whole_word, &arg)) {
        found = true;
        *argument = arg;
    }
    return found;
}

void read_tessel_flags(make_model& model, std::string& value, wiz_messages& messages)
{
    std::string arg;
    // The argument has the form rom[,ram], each part with an optional '$'. "-r$2000,$8000" gives
    // rom 0x2000 and ram 0x8000, while "-r$2000" alone keeps the current ram_start.
    if (extract_every(value, "-r", false, &arg)) {
        long long rom = 0;
        long long ram = model.ram_start;
        size_t pos = 0;
        read_address(arg, &pos, &rom);
        if (pos < arg.size() && arg[pos] == ',') {
            ++pos;
            read_address(arg, &pos, &ram);
        }
        // Text left after the addresses is warned about, but the addresses read so far still
        // count.
        if (!only_blanks(arg, pos))
            messages.warning_box("Ilegal options: In Macro 'TESSELFLAGS': '%s' ('-r%s') ignored",
                                 arg.substr(pos).c_str(), arg.c_str());
        // Both addresses must fit 0..0xFFFF. If either does not, both become 0; for example
        // "-r$10000" sets rom and ram to 0.
        if (rom < 0 || rom > 0xFFFF || ram < 0 || ram > 0xFFFF) {
            messages.warning_box("Ilegal Addresses in Macro 'TESSELFLAGS': '-r%s' ('%s') ignored",
                                 arg.c_str(), value.c_str());
            rom = 0;
            ram = 0;
        }
        model.rom_start = static_cast<int>(rom);
        model.ram_start = static_cast<int>(ram);
    }
    // What is left after the -r places are cut becomes linker_args; this also happens when no -r
    // was present.
    model.linker_args = value;
}

void read_morrin_flags(make_model& model, std::string& value)
{
    std::string arg;
    // -d and -g must be whole words here. A field is 1 only when its flag stands alone, and a
    // missing flag sets it to 0 instead of keeping the old value.
    model.expand_debug = extract_every(value, "-d", true, &arg) ? 1 : 0;
    model.listing = extract_every(value, "-g", true, &arg) ? 1 : 0;
    model.assembler_args = value;
}

void read_c51_flags(make_model& model, std::string& value, wiz_messages& messages)
{
    std::string arg;
    // The speed must be all digits and within 1..9999. "-dCPU_NSEC=620" gives 620, while a
    // trailing letter or a value out of range warns and falls back to 1000.
    if (extract_every(value, "-dCPU_NSEC=", false, &arg)) {
        size_t pos = 0;
        long long nsec = 0;
        if (!read_number(arg, &pos, false, &nsec) || pos != arg.size() || nsec < 1 ||
            nsec > 9999) {
            messages.warning_box("Ilegal CPU-Speed in Macro 'C51FLAGS' ignored ('-dCPU_NSEC=%s').",
                                 arg.c_str());
            nsec = 1000;
        }
        model.cpu_nsec = static_cast<int>(nsec);
    }
    if (extract_every(value, "-g", false, &arg)) {
        size_t pos = 0;
        long long level = 0;
        // "-g2" gives level 2; a level above 2 or trailing text warns and gives level 1.
        if (!read_number(arg, &pos, false, &level) || pos != arg.size() || level > 2) {
            messages.warning_box("Ilegal Debug Level in Macro 'C51FLAGS' ignored ('-g%s').",
                                 arg.c_str());
            level = 1;
        }
        model.debug_level = static_cast<int>(level);
    }
    // -large is tested after -small, so a value holding both ends with memory_model 2; in the same
    // way -speed wins over -size.
    if (extract_every(value, "-small", true, &arg))
        model.memory_model = 1;
    if (extract_every(value, "-large", true, &arg))
        model.memory_model = 2;
    if (extract_every(value, "-size", true, &arg))
        model.optimise = 1;
    if (extract_every(value, "-speed", true, &arg))
        model.optimise = 2;
    model.compiler_args = value;
}

struct word_choice {
    const char* word;
    int value;
};

// A macro whose whole value is one of a few words (without regard to case).
bool choose(const std::string& value, const word_choice* choices, size_t count, int* field)
{
    for (size_t i = 0; i < count; ++i) {
        if (equal_ignoring_case(value, choices[i].word)) {
            *field = choices[i].value;
            return true;
        }
    }
    return false;
}

// model_words and printf_words store plain numbers, FULL_PRINTF giving 0. sio_words stores the
// letter's character code in sio_type.
const word_choice model_words[] = {{"small", 1}, {"large", 2}};
const word_choice printf_words[] = {{"SMART_PRINTF", 1}, {"FULL_PRINTF", 0}};
const word_choice sio_words[] = {{"k", 'K'}, {"d", 'D'}, {"p", 'P'}};

struct read_state {
    // Set when a MORRINFLAGS line appears, so the end of the scan can tell a listed macro from one
    // the makefile emptied.
    bool morrin_flags_seen = false;
};

void read_macro(make_model& model, const std::string& line, read_state& state,
                wiz_messages& messages)
{
    const size_t start = std::string("Macro: '").size();
    const size_t name_end = line.find('\'', start);
    if (name_end == std::string::npos)
        return;
    // The value runs from the quote after the name to the line's last quote, so a value holding
    // quotes stays whole. When the last quote is the value's opening one, the line is skipped.
    const size_t value_quote = line.find('\'', name_end + 1);
    const size_t value_end = line.rfind('\'');
    if (value_quote == std::string::npos || value_end <= value_quote)
        return;
    const std::string name = line.substr(start, name_end - start);
    std::string value = line.substr(value_quote + 1, value_end - value_quote - 1);

    if (equal_ignoring_case(name, "TESSELFLAGS")) {
        read_tessel_flags(model, value, messages);
    } else if (equal_ignoring_case(name, "TESSELLIBS")) {
        model.libraries = copy_trimmed(value);
    } else if (equal_ignoring_case(name, "MORRINFLAGS")) {
        state.morrin_flags_seen = true;
        read_morrin_flags(model, value);
    } else if (equal_ignoring_case(name, "C51FLAGS")) {
        read_c51_flags(model, value, messages);
    } else if (equal_ignoring_case(name, "MODEL")) {
        // choose leaves the field as it was for an unknown word. The count passed must match the
        // table's length.
        if (!choose(value, model_words, 2, &model.memory_model))
            messages.warning_box("Unknown options: Macro 'MODEL': '%s' ignored", value.c_str());
    } else if (equal_ignoring_case(name, "PFLAGS")) {
        if (!choose(value, printf_words, 2, &model.smart_printf))
            messages.warning_box("Unknown options: Macro 'PFLAGS': '%s' ignored", value.c_str());
    } else if (equal_ignoring_case(name, "SIOTYPE")) {
        if (!choose(value, sio_words, 3, &model.sio_type))
            messages.warning_box("Unknown options: Macro 'SIOTYPE': '%s' ignored", value.c_str());
    } else if (equal_ignoring_case(name, "B2HFLAGS")) {
        // Only the exact text "-s" is accepted; anything else, even "-s" with blanks around it,
        // warns.
        if (value == "-s")
            model.strip = 1;
        else
            messages.warning_box("Unknown options: Macro 'B2HFLAGS': '%s' ignored", value.c_str());
    } else {
        return; // the environment, the tools' names and other macros of no field
    }
    // This test sees value after the readers have cut their options out. A '$' is counted as an
    // error but does not stop the scan.
    if (value.find('$') != std::string::npos)
        messages.error_box(
            "Illegal option: Macro '%s' contains other Macro ('%s'),\nuse Yantel for this "
            "MAKE-File",
            name.c_str(), value.c_str());
}

line_result read_comment(make_model& model, const std::string& line, wiz_messages& messages)
{
    const size_t start = std::string("Comment: '").size();
    // The comment ends at the line's last quote: it may hold quotes itself.
    const size_t end = line.rfind('\'');
    // For a line with no quote after the prefix, rfind finds the prefix's own quote at start-1,
    // which is below start, so the line is skipped.
    if (end == std::string::npos || end < start)
        return LINE_DONE;
    // The limit is checked before adding, so the list never grows past max_comment_lines and the
    // read stops instead.
    if (model.comment_lines.size() >= max_comment_lines) {
        messages.error_box("Too many Comments, use Yantel for this MAKE-File.");
        return LINE_STOP;
    }
    model.comment_lines.push_back(copy_trimmed(line.substr(start, end - start)));
    return LINE_DONE;
}

} // namespace

int read_make_report_lines(make_model& model, const std::vector<std::string>& lines,
                           wiz_messages& messages)
{
    read_state state;
    bool stopped = false;
    for (const std::string& line : lines) {
        // A fatal message shown so far ends the scan at once, before the MORRINFLAGS fix-up and
        // before check_model.
        if (messages.fatal_shown())
            return messages.error_count();
        line_result r = LINE_DONE;
        if (begins_with(line, "Target: '"))
            r = read_target(model, line, messages);
        else if (begins_with(line, "Source: '"))
            r = read_source(model, line, messages);
        else if (begins_with(line, "Macro: '"))
            read_macro(model, line, state, messages);
        else if (begins_with(line, "Comment: '"))
            r = read_comment(model, line, messages);
        if (r == LINE_STOP) {
            stopped = true;
            break;
        }
    }
    // The report lists only macros with a value: no MORRINFLAGS line means
    // the makefile emptied it, so the assembler gets no -g.
    if (!stopped && !state.morrin_flags_seen)
        model.listing = 0;
    check_model(model, messages);
    return messages.error_count();
}

int read_make_report(make_model& model, const std::string& makefile_path, wiz_messages& messages)
{
    // The count starts anew, so the result holds only this read's errors.
    messages.reset_errors();
    model.makefile_path = copy_trimmed(makefile_path);
    const std::string dir = directory_of(model.makefile_path);
    // The report lies in the makefile's folder and uses the makefile's own separator: "C:\p\a.mak"
    // gives "C:\p\error.out", and a bare "a.mak" gives "error.out".
    const std::string report =
        dir.empty() ? std::string("error.out") : dir + separator_of(model.makefile_path) + "error.out";
    std::vector<std::string> lines;
    if (!read_text_lines(report, &lines)) {
        // -1 marks an unreadable report, apart from any error count.
        messages.fatal_box("Can't read '%s'", report.c_str());
        return -1;
    }
    return read_make_report_lines(model, lines, messages);
}
