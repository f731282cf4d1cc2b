/*
 * Converts a binary image, whose last four bytes give a big-endian load address, into an OMF-51
 * object, adding debug records when a listing with the input's base name sits beside a ".bin"
 * input. pexor_main drives the steps in order over one shared pexor_run: options, a check that no
 * output overwrites an input or another output, reading the image, finding the listing, then head,
 * content, debug and tail records. Each step returns go_on or an exit code; fail reports and
 * closes everything, so the outputs, written through safe_file, are committed only after every
 * record and the console output have succeeded.
 */
#include "convert/pexor/pexor.h"

#include "convert/pexor/listing.h"
#include "convert/pexor/omf.h"
#include "common/diagnostics.h"
#include "common/disk_name.h"
#include "common/regular_file.h"
#include "common/run_files.h"
#include "common/safe_file.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <vector>

// Printed in the banner after "V".
static const char* const version = "1.00, 2005";

// Range that -w accepts for the bytes per content record.
static const int block_min = 4;
static const int block_max = 128;
// The size includes the four trailer bytes, so an input of exactly size_min carries no data.
static const long size_min = 4;
static const long size_max = 65524;
// The image is read in pieces of at most this many bytes.
static const long read_piece = 16384;
// OMF-51 addresses and line numbers are 16-bit.
static const unsigned long address_limit = 0x10000;
static const long line_limit = 0xFFFF;

// The steps of a run return go_on, or the exit code when the run ends there.
// The exit code after an internal error is -1, so go_on lies outside every
// exit code.
static const int go_on = -1000;
static const int internal_exit = -1;

// State of one run, shared by every step; in_name and out_name point into argv.
struct pexor_run {
    const char* program = "";
    const char* in_name = nullptr;
    const char* out_name = nullptr;
    int block_size = 32;
    bool strip = false;
    bool to_error_file = false;

    FILE* msg = stdout;        // message stream: standard output or "error.out"
    FILE* in = nullptr;
    FILE* lst = nullptr;
    safe_file out;
    safe_file dbg;
    std::string module;
    std::string lst_name;
    std::string dbg_name;
    // The whole input, trailer included; data_size counts only the bytes before the trailer.
    std::vector<uint8_t> image;
    unsigned long load_address = 0;
    long data_size = 0;
};

static void print_usage(const char* program)
{
    std::printf("arguments: INFILE OUTFILE (options)\n");
    std::printf("i.e.:  '%s a.bin a.omf ('*.lst' file will be\n       searched automatically)'\n",
                program);
    std::printf("-wNR:  code block size in bytes (4..128, default:32)\n");
    std::printf("-s:    strip $FF values from hex file lines (fast FLASH)\n");
    std::printf("-e:    append output to 'error.out'\n");
}

static void close_all(pexor_run* r)
{
    // Pointers are nulled and msg reset, so a second call closes nothing twice.
    if (r->in)
        std::fclose(r->in);
    if (r->lst)
        std::fclose(r->lst);
    r->in = r->lst = nullptr;
    safe_file_discard(&r->out);
    safe_file_discard(&r->dbg);
    // "error.out" is closed only when it was opened, which is when msg left stdout.
    if (r->msg != stdout)
        diag_close_error_out();
    r->msg = stdout;
}

// Reports an error on the message stream, closes everything (output files
// written so far are not put in place) and gives the exit code.
static int fail(pexor_run* r, int code, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    // The message is written before close_all, while "error.out" is still open to receive it.
    std::vfprintf(r->msg, format, ap);
    va_end(ap);
    close_all(r);
    return code;
}

// Said where it can be read: in "error.out" with -e, else on standard error.
static int stdout_lost(pexor_run* r)
{
    std::fprintf(r->msg != stdout ? r->msg : stderr, "Error: unable to write to standard output\n");
    close_all(r);
    return 1;
}

std::string pexor_module_name(const std::string& input)
{
    size_t start = input.find_last_of("\\/");
    start = start == std::string::npos ? 0 : start + 1;
    std::string name;
    // Takes the name after the last separator, stopping at its first dot or control character,
    // upper-cased and at most 32 characters: "dir\\main.v2.bin" gives "MAIN".
    for (size_t i = start; i < input.size() && name.size() < 32; i++) {
        unsigned char c = static_cast<unsigned char>(input[i]);
        if (c == '.' || c < 32)
            break;
        name.push_back(static_cast<char>(std::toupper(c)));
    }
    return name;
}

// Reads the options from the third argument on. Returns go_on, or the exit
// code.
static int read_options(pexor_run* r, int argc, char** argv)
{
    // Arguments one and two are the file names. Errors here go to standard output, as "error.out"
    // is opened later in check_run_files.
    for (int i = 3; i < argc; i++) {
        const char* a = argv[i];
        if (a[0] != '-') {
            std::printf("Error: unknown option '%s'\n", a);
            std::printf("Error: '%s' aborted... ('-?' for help)\n", r->program);
            return 1;
        }
        switch (a[1]) {
        case 'w':
        case 'W': {
            const char* digits = a + 2;
            long value = 0;
            bool ok = std::isdigit(static_cast<unsigned char>(*digits)) != 0;
            // Accumulation stops once value passes block_max, so long cannot overflow: "-w200"
            // reads 200 and fails the range check, while "-w1000" fails already at its fourth
            // digit.
            for (const char* p = digits; ok && *p; p++) {
                if (!std::isdigit(static_cast<unsigned char>(*p)) || value > block_max)
                    ok = false;
                else
                    value = value * 10 + (*p - '0');
            }
            if (!ok || value < block_min || value > block_max) {
                std::printf("Error: value out of range\n");
                std::printf("Error: '%s' aborted... ('-?' for help)\n", r->program);
                return 1;
            }
            r->block_size = static_cast<int>(value);
            break;
        }
        case 's':
            r->strip = true;
            break;
        case 'e':
            r->to_error_file = true;
            break;
        case '?':
            print_usage(r->program);
            return 1;
        // An unknown letter, or a lone "-", is ignored; -s and -e match only in lower case, unlike
        // -w.
        default:
            break;
        }
    }
    return go_on;
}

static int read_image(pexor_run* r)
{
    // The output is opened here too, before the input is read; nothing reaches its final name
    // until safe_file_commit.
    r->in = open_regular_file(disk_path(r->in_name), "rb");
    if (!r->in)
        return fail(r, 1, "Error: unable to open '%s'\n", r->in_name);
    // A read-only file is the user's to keep, also where the system would
    // let this user replace it.
    const std::string out_path = disk_output_path(r->out_name);
    if (!run_file_writable(out_path) || !safe_file_open(&r->out, out_path, true))
        return fail(r, 1, "Error: unable to open '%s'\n", r->out_name);
    long size = -1;
    // The size comes from seeking to the end, so an input that cannot seek fails with the status
    // error.
    if (std::fseek(r->in, 0, SEEK_END) == 0)
        size = std::ftell(r->in);
    if (size < 0 || std::fseek(r->in, 0, SEEK_SET) != 0)
        return fail(r, 1, "Error: unable to read file status\n");
    if (size < size_min || size > size_max)
        return fail(r, 1, "Error: input file size <4 or >65524 bytes\n");
    try {
        r->image.resize(size);
    } catch (const std::bad_alloc&) {
        return fail(r, 1, "Error: out of memory\n");
    }
    for (long done = 0; done < size;) {
        long piece = size - done < read_piece ? size - done : read_piece;
        if (std::fread(&r->image[done], 1, piece, r->in) != static_cast<size_t>(piece))
            return fail(r, 1, "Error: read error\n");
        done += piece;
    }
    std::fclose(r->in);
    r->in = nullptr;

    // The trailer holds the load address as 32 bits, high byte first. An
    // address that OMF-51's 16 bits cannot carry is refused rather than cut.
    const uint8_t* t = &r->image[size - 4];
    // Example: a trailer 00 00 80 00 gives $8000; with $8000 data bytes the image ends at $ffff
    // and fits, while $8001 bytes fail, naming $10000 as the last address.
    unsigned long b = (static_cast<unsigned long>(t[0]) << 24) | (static_cast<unsigned long>(t[1]) << 16) |
                      (static_cast<unsigned long>(t[2]) << 8) | t[3];
    r->data_size = size - 4;
    r->load_address = b;
    if (b >= address_limit)
        return fail(r, 1, "Error: load address $%lx above $ffff does not fit OMF51\n", b);
    if (b + r->data_size > address_limit)
        return fail(r, 1, "Error: image from $%04lx to $%lx runs past $ffff\n", b,
                    b + r->data_size - 1);
    return go_on;
}

static bool has_bin_extension(const std::string& name, size_t* dot)
{
    *dot = name.rfind('.');
    // The extension must be a dot and three letters matching "bin" in any case: "A.BIN" passes
    // with dot 1, "a.bin.x" fails. *dot is set even when false is returned.
    if (*dot == std::string::npos || name.size() - *dot != 4)
        return false;
    const char* ext = name.c_str() + *dot;
    return ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 'b' &&
           std::tolower(static_cast<unsigned char>(ext[2])) == 'i' &&
           std::tolower(static_cast<unsigned char>(ext[3])) == 'n';
}

static int find_listing(pexor_run* r)
{
    std::string in = r->in_name;
    size_t dot;
    // Without a ".bin" name or a readable listing the run goes on with no debug file and no source
    // name record.
    if (!has_bin_extension(in, &dot))
        return go_on;
    // "main.bin" gives "main.lst", read, and "main.dbg", written.
    r->lst_name = in.substr(0, dot) + ".lst";
    r->lst = open_regular_file(disk_path(r->lst_name), "r");
    if (!r->lst)
        return go_on;
    if (!r->to_error_file)
        std::printf("   LST-File found ('%s)\n", r->lst_name.c_str());
    r->dbg_name = in.substr(0, dot) + ".dbg";
    const std::string dbg_path = disk_output_path(r->dbg_name);
    if (!run_file_writable(dbg_path) || !safe_file_open(&r->dbg, dbg_path, false))
        return fail(r, 1, "Error: Can't open '%s' for writing!\n", r->dbg_name.c_str());
    return go_on;
}

// Before anything is written: no output over the image or the listing read
// or over another output (pexor main.bin main.lst would replace the listing
// it reads). Opens "error.out" with -e (not when it is the input: the
// message then goes to the console). Returns go_on, or the exit code.
static int check_run_files(pexor_run* r)
{
    run_files files;
    run_files_input(&files, r->in_name, disk_path(r->in_name), "input file");
    std::string in = r->in_name;
    size_t dot;
    const bool bin = has_bin_extension(in, &dot);
    const std::string base = bin ? in.substr(0, dot) : std::string();
    // Mirrors find_listing: the listing and the debug file join the check only when a regular file
    // with the ".lst" name exists.
    const bool listing = bin && is_regular_file(disk_path(base + ".lst"));
    if (listing)
        run_files_input(&files, base + ".lst", disk_path(base + ".lst"), "listing");
    run_files_output(&files, r->out_name, disk_output_path(r->out_name), "output file");
    if (listing)
        run_files_output(&files, base + ".dbg", disk_output_path(base + ".dbg"), "debug file");
    if (r->to_error_file)
        run_files_output(&files, "error.out", "error.out", "error file");
    run_clash clash = run_files_clash(files);
    // When the clashing output is "error.out" and it collides with an input, "error.out" is not
    // opened, and the clash report goes to standard output.
    bool into_input = clash.output && clash.other_is_input && clash.output->path == "error.out";
    if (r->to_error_file && !into_input) {
        r->msg = diag_open_error_out(true);
        if (!r->msg) {
            r->msg = stdout;
            std::printf("Error: '%s' aborted: Can't open 'error.out'\n", r->program);
            return 1;
        }
    }
    // Opening "error.out" first lets the clash report land there under -e.
    if (clash.output)
        return fail(r, 1, "Error: %s\n", run_clash_text(clash).c_str());
    return go_on;
}

static int put_record(pexor_run* r, omf_record* rec)
{
    // omf_finish fails when the record is too long; its bytes then never reach the output.
    if (!omf_finish(rec))
        return fail(r, 1, "Error: Line too long!\n");
    if (!safe_file_write(&r->out, rec->buf, rec->len))
        return fail(r, 1, "Error: unable to write '%s'\n", r->out_name);
    return go_on;
}

static int write_scope(pexor_run* r, int block_type)
{
    omf_record rec;
    omf_begin(&rec, OMF_SCOPE_DEFINITION);
    // The head writes block type 0x00 and the tail 0x03, each naming the module.
    omf_byte(&rec, block_type);
    omf_name(&rec, r->module);
    return put_record(r, &rec);
}

static int write_head(pexor_run* r)
{
    omf_record rec;
    omf_begin(&rec, OMF_MODULE_HEADER);
    omf_name(&rec, r->module);
    omf_byte(&rec, 0xFF);
    omf_byte(&rec, 0x00);
    int code = put_record(r, &rec);
    if (code == go_on)
        code = write_scope(r, 0x00);
    // The source name record, naming the debug file, is written only when a listing was opened;
    // the records must follow in this order in the object.
    if (code == go_on && r->lst) {
        omf_begin(&rec, OMF_SOURCE_NAME);
        omf_byte(&rec, 0x00);
        omf_byte(&rec, 0x00);
        omf_byte(&rec, 0x00);
        omf_name(&rec, r->dbg_name);
        code = put_record(r, &rec);
    }
    return code;
}

static int write_blocks(pexor_run* r)
{
    const uint8_t* data = r->image.data();
    long pos = 0;
    while (pos < r->data_size) {
        // With -s, 0xFF bytes at the start and end of each record are skipped, not those inside.
        // Example, block size 4 and data FF 01 FF FF 02: pos moves to 1 and one record of 01 FF FF
        // 02 is written at load address + 1.
        if (r->strip) {
            while (pos < r->data_size && data[pos] == 0xFF)
                pos++;
            if (pos == r->data_size)
                break;
        }
        long j = r->data_size - pos < r->block_size ? r->data_size - pos : r->block_size;
        if (r->strip) {
            while (j > 0 && data[pos + j - 1] == 0xFF)
                j--;
        }
        // After the leading skip, data[pos] is not 0xFF, so trimming keeps one byte at least; a
        // zero length ends the run with exit code -1.
        if (j == 0) {
            std::fprintf(r->msg, "Error: Internal error!\n");
            close_all(r);
            return internal_exit;
        }
        omf_record rec;
        omf_begin(&rec, OMF_CONTENT);
        omf_byte(&rec, 0x00);
        // read_image kept load_address + data_size within $10000, so the address fits 16 bits.
        omf_word(&rec, static_cast<unsigned>(r->load_address + pos));
        omf_bytes(&rec, data + pos, static_cast<int>(j));
        int code = put_record(r, &rec);
        if (code != go_on)
            return code;
        pos += j;
    }
    return go_on;
}

static int write_debug(pexor_run* r)
{
    std::string line;
    long number = 0;
    // number counts only the lines kept, so it is the line number in the debug file; each kept
    // line with a code address gets a record pairing that address with that number.
    while (listing_read_line(r->lst, &line)) {
        if (!listing_keeps_line(line))
            continue;
        line.push_back('\n');
        if (!safe_file_puts(&r->dbg, line))
            return fail(r, 1, "Error: unable to write '%s'\n", r->dbg_name.c_str());
        number++;
        unsigned long address;
        if (!listing_code_address(line, &address))
            continue;
        if (address >= address_limit)
            return fail(r, 1, "Error: address $%lx in '%s' above $ffff does not fit OMF51\n", address,
                        r->lst_name.c_str());
        // Checked only for lines carrying an address, after the address check; lines past the
        // limit without an address are still copied.
        if (number > line_limit)
            return fail(r, 1, "Error: more than %ld lines in '%s'\n", line_limit, r->lst_name.c_str());
        omf_record rec;
        omf_begin(&rec, OMF_DEBUG_ITEMS);
        omf_byte(&rec, 0x03);
        omf_byte(&rec, 0x00);
        omf_word(&rec, static_cast<unsigned>(address));
        omf_word(&rec, static_cast<unsigned>(number));
        int code = put_record(r, &rec);
        if (code != go_on)
            return code;
    }
    // The loop ends on end of file or on a read error; ferror tells them apart.
    if (std::ferror(r->lst))
        return fail(r, 1, "Error: read error\n");
    return go_on;
}

static int write_tail(pexor_run* r)
{
    int code = write_scope(r, 0x03);
    if (code != go_on)
        return code;
    omf_record rec;
    omf_begin(&rec, OMF_MODULE_END);
    omf_name(&rec, r->module);
    omf_byte(&rec, 0x00);
    omf_byte(&rec, 0x01);
    omf_byte(&rec, 0x00);
    return put_record(r, &rec);
}

int pexor_main(int argc, char** argv)
{
    pexor_run run;
    pexor_run* r = &run;
    // Without argv[0], "pexor" names the program in messages.
    r->program = argc > 0 ? argv[0] : "pexor";
    // The banner goes to standard output even with -e.
    std::printf("*** '%s': binary (and '*.LST') to OMF51 converter\n", r->program);
    std::printf("*** V%s\n", version);
    if (argc < 3) {
        print_usage(r->program);
        return 1;
    }
    r->in_name = argv[1];
    r->out_name = argv[2];
    int code = read_options(r, argc, argv);
    if (code != go_on)
        return code;
    // Run before any file is opened, so a clash leaves every file untouched.
    if ((code = check_run_files(r)) != go_on)
        return code;
    r->module = pexor_module_name(r->in_name);

    if ((code = read_image(r)) != go_on)
        return code;
    // Progress lines are left out under -e, as is "Ok".
    if (!r->to_error_file) {
        std::printf("   Loadaddress:  $%04lx (hex.)\n", r->load_address);
        std::printf("   BIN-Filesize: %ld bytes (dez.)\n", r->data_size);
    }
    if ((code = find_listing(r)) != go_on || (code = write_head(r)) != go_on ||
        (code = write_blocks(r)) != go_on)
        return code;
    if (r->lst && (code = write_debug(r)) != go_on)
        return code;
    if ((code = write_tail(r)) != go_on)
        return code;

    // The banner and progress lines lost on a full standard output fail
    // the run before anything is put in place.
    if (!diag_flush_stdout())
        return stdout_lost(r);
    // The debug text first: the object names it.
    if (r->lst && !safe_file_commit(&r->dbg))
        return fail(r, 1, "Error: unable to write '%s'\n", r->dbg_name.c_str());
    if (!safe_file_commit(&r->out))
        return fail(r, 1, "Error: unable to write '%s'\n", r->out_name);
    // Both outputs are committed, so close_all only closes the remaining streams.
    close_all(r);
    if (!r->to_error_file) {
        std::printf("Ok\n");
        if (!diag_flush_stdout())
            return stdout_lost(r);
    }
    return 0;
}
