/*
 * Runs one assembly from the command line. It reads the options into g_settings, takes the single
 * source (adding ".s51" when its last path part has no extension) and names the object and listing
 * files beside the file actually read. Before anything is written, it registers inputs and outputs
 * in run_files so that no output replaces the source or another output. It then assembles any -a
 * statements and the source, runs the end-of-pass checks, and writes the listing and object file
 * once no errors are counted; "error.out" stays held until every input has been read.
 */
#include "asm/driver.h"

#include "asm/datei.h"
#include "asm/listing.h"
#include "asm/messages.h"
#include "asm/mnemonic.h"
#include "asm/object_file.h"
#include "asm/segment.h"
#include "asm/settings.h"
#include "asm/sources.h"
#include "asm/symbol.h"
#include "common/disk_name.h"
#include "common/run_files.h"
#include "common/speicher.h"
#include "common/text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace morrin {

static const char* const VERSION_TEXT = "1.14, Sep 23 2003";

// Returns each module and the settings to their start values; listing_reset also frees the debug
// line records.
void asm_reset(void)
{
    listing_reset();
    datei_reset();
    segment_reset();
    symbol_reset();
    messages_reset();
    g_settings = asm_settings();
}

// Position and line text are cleared first, so the messages that follow carry no position left
// over from the last line read.
void end_of_pass_checks(void)
{
    asm_set_position(0, 0);
    asm_set_line_text(nullptr);
    if (segment_count() == 0)
        asm_message(MSG_WARNING, "sourcefile is empty");
    check_all_symbols();
}

// Only a dot in the last path part counts: "src.v1/prog" with ".obj" gives "src.v1/prog.obj",
// while "a/prog.s51" gives "a/prog.obj".
std::string replace_extension(const std::string& name, const char* ext)
{
    size_t base = name.find_last_of("\\/");
    size_t start = base == std::string::npos ? 0 : base + 1;
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot < start)
        return name + ext;
    return name.substr(0, dot) + ext;
}

// Any dot in the last path part counts, a leading one too, so "a/.inc" is taken as having an
// extension and gets no ".s51".
static bool has_extension(const std::string& name)
{
    size_t base = name.find_last_of("\\/");
    size_t start = base == std::string::npos ? 0 : base + 1;
    return name.find('.', start) != std::string::npos;
}

// Whether a source named on the command line is "error.out": the help
// asked for with -e must not be appended to it.
static bool source_is_error_out(int argc, char** argv)
{
    // Names are built the same way morrin_main builds the source name, so the comparison sees the
    // file the run would read.
    for (int i = 1; i < argc; i++) {
        if (argv[i][0] == '-')
            continue;
        std::string name = argv[i];
        if (!has_extension(name))
            name += ".s51";
        if (same_run_file(disk_path(name), "error.out"))
            return true;
    }
    return false;
}

// Each text goes through a 1024-byte buffer, so an overlong program name is cut rather than
// overrunning it.
static void print_help(const char* program)
{
    char buf[1024];
    std::snprintf(buf, sizeof buf, "*** '%s': macro assembler for '%s'\n", program, "i8051");
    asm_write_error_stream(buf);
    std::snprintf(buf, sizeof buf, "*** V%s\n", VERSION_TEXT);
    asm_write_error_stream(buf);
    static const char* const lines[] = {
        "arguments (one filename and options):\n",
        "-c:     ignore case of identifiers (use lowercase)\n",
        "-g:     include hll & assembler source info\n",
        "-ga:    include only assembler source info\n",
        "-axxx:  assembler directives/mnemonics (i.e. '-a\".include \\\"test\\\"\"')\n",
        "-s:     generate listing (*.lst)\n",
        "-tx:    tabsize for the listing (default is 8)\n",
        "-wxxx:  linewidth for the listing (default is 120)\n",
        "-d:     expand macro '__line' on '.line' directive\n",
        "-e:     redirect errors and warnings to 'error.out' (append)\n",
        "-iPATH: additional search path for 'include <...>' files\n",
    };
    for (const char* l : lines)
        asm_write_error_stream(l);
}

int morrin_main(int argc, char** argv)
{
    asm_install_memory_reporter();
    diag_set_error_out_failure("Error: unable to write 'error.out'\n", 2);
    const char* program = argc > 0 && argv[0] ? argv[0] : "morrin";
    bool abort_mark = false;
    bool have_path = false;
    std::string source;

    // Option errors set abort_mark instead of stopping at once, so every bad argument is reported
    // before the run aborts. Options are compared in lowercase: "-G" is "-g".
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (a[0] != '-') {
            if (!source.empty()) {
                asm_message(MSG_ERROR, "only one sourcefile allowed");
                abort_mark = true;
                continue;
            }
            // A name without extension gets ".s51"; a '.' in a folder name
            // is no extension.
            source = a;
            if (!has_extension(source))
                source += ".s51";
            continue;
        }
        std::string l = text_lower(a);
        if (l == "-c") {
            g_settings.ignore_case = true;
        } else if (l == "-e") {
            // Opened only once the run knows "error.out" is none of its
            // inputs, included and read files too: the messages are kept
            // until every file has been read. Each -e reopens it for
            // appending.
            if (!diag_hold_error_out(true))
                asm_message(MSG_FATAL, "unable to open 'error.out'");
        } else if (l == "-x") {
            g_settings.mem_stats = true;
        } else if (l == "-s") {
            g_settings.listing = true;
        } else if (l == "-g") {
            // -g stores 3 and -ga stores 1; the listing and debug-line code shown here only tests
            // the setting for nonzero.
            g_settings.debug_lines = 3;
        } else if (l == "-ga") {
            g_settings.debug_lines = 1;
        } else if (l == "-d") {
            g_settings.expand_line = true;
        } else if (l == "-h" || l == "-?") {
            // When a named source is "error.out" itself, the hold is dropped so the help is not
            // appended to that source. Help then ends the run with 0, whatever the other arguments
            // held.
            if (diag_error_out_held() && source_is_error_out(argc, argv))
                diag_drop_error_out();
            print_help(program);
            diag_exit(0);
        } else if (l.compare(0, 2, "-t") == 0) {
            // atoi yields 0 for text without digits, which fails the 1..16 range, so "-tx" is
            // reported like "-t99".
            int n = std::atoi(a + 2);
            if (n < 1 || n > 16) {
                asm_message(MSG_ERROR, "tabsize %d out of range", n);
                abort_mark = true;
            } else {
                g_settings.tab_size = n;
            }
        } else if (l.compare(0, 2, "-w") == 0) {
            int n = std::atoi(a + 2);
            // The width given counts the 26 columns each listing row has before its text (8 for
            // the address, 15 for five bytes, " :" and the marker), and list_width keeps only the
            // text part: "-w120" stores 94, and widths from 53 to 266 are accepted.
            if (n - 26 < 27 || n - 26 > 240) {
                asm_message(MSG_ERROR, "linewidth %d out of range", n);
                abort_mark = true;
            } else {
                g_settings.list_width = n - 26;
            }
        } else if (l.compare(0, 2, "-a") == 0) {
            // The statement text is kept and assembled as "<cmdarg>" before the source.
            add_cmdarg_statement(a + 2);
        } else if (l.compare(0, 2, "-i") == 0) {
            if (have_path) {
                asm_message(MSG_ERROR, "only one include path allowed");
                abort_mark = true;
            } else {
                have_path = true;
                std::string path = a + 2;
                // A missing separator is added, so "-iinc" stores "inc/" ("inc\" on Windows) and a
                // bare "-i" stores the separator alone.
                if (path.empty() || (path.back() != '\\' && path.back() != '/')) {
#ifdef _WIN32
                    path += '\\';
#else
                    path += '/';
#endif
                }
                g_settings.include_path = path;
            }
        } else {
            asm_message(MSG_ERROR, "invalid option '%s'", a);
            abort_mark = true;
        }
    }

    if (source.empty()) {
        asm_message(MSG_ERROR, "no sourcefile specified");
        abort_mark = true;
    }

    // The outputs go beside the file actually read.
    const std::string output_base = source_output_base(source);
    // Both names are made even when no listing is asked for, since later messages and checks use
    // them.
    const std::string obj_name = replace_extension(output_base, ".obj");
    const std::string list_name = replace_extension(output_base, ".lst");

    // Before anything is written: no output may replace the source or
    // another output, and each must be a file that may be written. What
    // the source includes is checked as it is read.
    run_files files;
    // Without a source the run aborts below, so no file checks are made.
    if (!source.empty()) {
        run_files_input(&files, source, disk_path(source), "source");
        run_files_output(&files, obj_name, obj_name, "object");
        if (g_settings.listing)
            run_files_output(&files, list_name, list_name, "listing");
        if (diag_error_out_held())
            run_files_output(&files, "error.out", "error.out", "error");
        const run_clash clash = run_files_clash(files);
        // clash.other is the file that would be replaced and clash.output the output that would
        // replace it; the message names both and the output's role.
        if (clash.output) {
            // Messages appended to the source would change it.
            if (clash.other_is_input && clash.output->path == "error.out")
                diag_drop_error_out();
            asm_message(MSG_ERROR, "'%s' would be overwritten by its %s file '%s'", clash.other->name.c_str(),
                        clash.output->role.c_str(), clash.output->name.c_str());
            abort_mark = true;
        } else if (const run_file* out = run_files_unwritable(files)) {
            asm_message(MSG_ERROR, "unable to open '%s'", out->name.c_str());
            abort_mark = true;
        }
    }
    // Handed on even when empty or after a clash, ahead of the abort test below.
    sources_set_outputs(files.outputs);

    // Tested only after all arguments and file checks, so each of their errors has been reported
    // first.
    if (abort_mark)
        asm_message(MSG_FATAL, "'%s' aborted... ('-?' for help)", program);
    if (!source_readable(source))
        asm_message(MSG_FATAL, "unable to open '%s'", source.c_str());

    if (g_settings.listing) {
        // Written beside its name and put in place at the end: the source
        // may include a file of that name, which must be read as it was.
        if (!listing_create(list_name)) {
            asm_message(MSG_ERROR, "unable to open '%s'", list_name.c_str());
            asm_message(MSG_FATAL, "'%s' aborted... ('-?' for help)", program);
        }
        // The trailing newline of the time text is removed so the header line ends with CR LF
        // only.
        std::string t = text_run_time();
        if (!t.empty() && t.back() == '\n')
            t.pop_back();
        listing_put_text(list_name + ", " + t + "\r\n");
    }

    register_mnemonics();
    // Marks where the first line's bytes begin: the snapshot records the current segment and last
    // relocation and zeroes line_byte_count.
    listing_snapshot();

    // The -a statements go first, so what they define is there when the source is read.
    if (have_cmdarg_statements())
        assemble_file("<cmdarg>");
    assemble_file(source.c_str());

    // Every file the run reads has been read, none of them "error.out".
    if (diag_error_out_held() && !diag_release_error_out())
        asm_message(MSG_FATAL, "unable to open 'error.out'");

    // Run before the error count is tested, so errors found by the symbol checks also stop the
    // object file.
    end_of_pass_checks();

    if (asm_error_count > 0)
        asm_message(MSG_FATAL, "%d errors found - no object file written", static_cast<int>(asm_error_count));

    // listing_commit returns true when no listing was created; on failure its reason is left in
    // why and the message names list_name.
    std::string why;
    if (!listing_commit(&why))
        asm_message(MSG_FATAL, "unable to write '%s'", list_name.c_str());
    write_object_file(obj_name.c_str());

    // Tested again after write_object_file, so errors reported while writing it still end the run
    // with a fatal message.
    if (asm_error_count > 0)
        asm_message(MSG_FATAL, "%d errors found", static_cast<int>(asm_error_count));

    // -x prints the memory total to standard output, and a failed flush is reported as a fatal
    // error.
    if (g_settings.mem_stats) {
        std::printf("memory used: %ld bytes\n", static_cast<long>(speicher_total()));
        if (!diag_flush_stdout())
            asm_message(MSG_FATAL, "unable to write to standard output");
    }
    // The result is 2 when finishing "error.out" fails, 0 otherwise.
    if (!diag_finish_error_out())
        return 2;
    return 0;
}

} // namespace morrin
