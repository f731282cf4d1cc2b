#include "convert/wendo/wendo.h"

#include "convert/wendo/dump.h"

#include "common/diagnostics.h"
#include "common/disk_name.h"
#include "common/regular_file.h"
#include "common/run_files.h"

#include <cctype>
#include <cstdio>

static const char* const version = "1.02, 2002";

static bool is_text_option(const char* a)
{
    return a[0] == '-' && std::tolower(static_cast<unsigned char>(a[1])) == 'a' && a[2] == '\0';
}

int wendo_main(int argc, char** argv)
{
    const char* program = argc > 0 ? argv[0] : "wendo";
    dump_kind kind;
    if (argc == 2) {
        kind = DUMP_HEX;
    } else if (argc == 3 && is_text_option(argv[2])) {
        kind = DUMP_TEXT;
    } else {
        std::fprintf(stderr, "*** '%s': Hex dump tool\n", program);
        std::fprintf(stderr, "*** V%s\n", version);
        std::fprintf(stderr,
                     "arguments: '%s FILENAME.XYZ (options)' (for file output \n"
                     "use pipes or I/O redirection)\n",
                     program);
        std::fprintf(stderr, "-a:    pure ASCII dump\n");
        return 0;
    }
    const std::string path = disk_path(argv[1]);
    FILE* in = open_regular_file(path, "rb");
    if (!in) {
        std::fprintf(stderr, "WENDO.EXE: Can't open '%s'\n", argv[1]);
        return -1;
    }
    // A dump sent to the end of the file it reads would grow the file as
    // fast as it is read, and never end.
    run_files files;
    run_files_input(&files, argv[1], path, "input file");
    if (run_files_input_written_by(files, stdout)) {
        std::fclose(in);
        std::fprintf(stderr, "WENDO.EXE: Can't dump '%s' into itself (standard output)\n", argv[1]);
        return -1;
    }
    std::printf("Hex dump of '%s':\n", argv[1]);
    dump_stream(kind, in, stdout);
    std::fclose(in);
    // A dump cut short (a full disk behind the redirection, a closed pipe)
    // is a failure the caller must see.
    if (!diag_flush_stdout()) {
        std::fprintf(stderr, "WENDO.EXE: Can't write the dump of '%s' to standard output\n", argv[1]);
        return -1;
    }
    return 0;
}
