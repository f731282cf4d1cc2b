/*
 * Builds the small programs the debugger's tests load. Each build_ function writes its sources
 * into the folder, sometimes with a C file that the assembler source echoes through ".line", and
 * then calls link_program. link_program assembles each source with the tool at MORRIN_PATH and
 * links the resulting objects with the tool at TESSEL_PATH. The *_results functions return the
 * bytes each program should leave in external RAM, so a test can compare them with the board's
 * memory. build_hll also edits the listing after linking, so this must happen only once the link
 * has succeeded.
 */
#include "core_fixture.h"

#include "testing/kit/test_kit.h"

bool link_program(const std::string& folder, const std::string& name,
                  const std::vector<std::string>& sources, std::string* report)
{
    // Object names are collected in source order and passed to the linker in that same order.
    std::vector<std::string> objects;
    for (const std::string& source : sources) {
        // The first failing assembly ends the build: later sources are not assembled, and *report
        // holds that run's output.
        if (!run_succeeds(MORRIN_PATH, {"-g", source + ".s51"}, folder, report))
            return false;
        objects.push_back(source + ".obj");
    }
    // The base address "$8000" here is the address the tests compare board RAM against.
    std::vector<std::string> args = {"-s", "-m", "-r$8000", "-o" + name + ".bin"};
    args.insert(args.end(), objects.begin(), objects.end());
    return run_succeeds(TESSEL_PATH, args, folder, report);
}

bool build_demo(const std::string& folder, std::string* report)
{
    // Each file is copied verbatim from the example directory, so the demo build changes whenever
    // those examples change.
    for (const char* file : {"start.s51", "main.s51", "delay.s51"})
        write_file(folder + "/" + file, read_file(host_path(EXAMPLES_DIR) + "/" + file));
    return link_program(folder, "main", {"start", "main", "delay"}, report);
}

bool build_overlaid(const std::string& folder, std::string* report)
{
    // Both data segments are declared under m_data through .sgraph, and that shared graph is what
    // lets the linker overlay f_data and s_data.
    write_file(folder + "/ovl.s51",
               "; Two routines whose local data share memory: main calls both.\n"
               "        .segment code,org 0\n"
               "main:   acall   first\n"
               "        acall   second\n"
               "        sjmp    main\n"
               "first:  mov     f_local,#1\n"
               "        ret\n"
               "second: mov     s_local,#2\n"
               "        mov     s_other,#3\n"
               "        ret\n"
               "        .segment m_data,notext,fill,root,sclass dram\n"
               "        .segment f_data,notext,fill,size 2,sclass dram\n"
               "f_local: .ds.b  2\n"
               "        .segment s_data,notext,fill,size 2,sclass dram\n"
               "s_local: .ds.b  1\n"
               "s_other: .ds.b  1\n"
               "        .sgraph m_data,f_data,code,0\n"
               "        .sgraph m_data,s_data,code,0\n");
    return link_program(folder, "ovl", {"ovl"}, report);
}

bool build_tables(const std::string& folder, std::string* report)
{
    // These are the same eight bytes that tables_results returns; the loop in tables.s51 copies
    // exactly this many bytes because it compares r0 with 8.
    write_file(folder + "/tab.bin", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    // The table is reached with "movc a,@a+pc" from "here". The offset "table-here" is added to
    // the index in r0, so the table must stay within reach of that add.
    write_file(folder + "/tables.s51", "        .segment code,org 0\n"
                                       ".macro tabm\n"
                                       "        .dc.b 1,2,3,4\n"
                                       ".endmacro\n"
                                       "start:  mov dptr,#9100h\n"
                                       "        mov r0,#0\n"
                                       "loop:   mov a,r0\n"
                                       "        add a,#(table-here)\n"
                                       "        movc a,@a+pc\n"
                                       "here:   movx @dptr,a\n"
                                       "        inc dptr\n"
                                       "        inc r0\n"
                                       "        cjne r0,#8,loop\n"
                                       "fin:    sjmp fin\n"
                                       "        inc a\n"
                                       "mtab:   tabm\n"
                                       "table:  .ibytes \"tab.bin\"\n"
                                       "        mov a,#1\n"
                                       "        ret\n");
    return link_program(folder, "tables", {"tables"}, report);
}

std::vector<uint8_t> tables_results()
{
    return {1, 2, 3, 4, 5, 6, 7, 8};
}

bool build_steps(const std::string& folder, std::string* report)
{
    write_file(folder + "/steps.c", "void main(void)\n"
                                    "{\n"
                                    "    unsigned char a = 0, n = 5, *p = (void *)0x9000;\n"
                                    "    do {\n"
                                    "        *p++ = ++a;\n"
                                    "        a += 3;\n"
                                    "    } while (--n);\n"
                                    "    for (;;);\n"
                                    "}\n");
    // This hand-written assembly follows steps.c line for line. 30h holds the count of 5, "djnz"
    // counts it down, and "store" writes a to dptr and then advances dptr.
    write_file(folder + "/steps.s51", "; A running count stored in external RAM, its C source echoed.\n"
                                      "        .segment code,org 0\n"
                                      "        .line \"steps.c\" 3\n"
                                      "main:   mov     dptr,#9000h\n"
                                      "        mov     30h,#5\n"
                                      "        clr     a\n"
                                      "        .line 5\n"
                                      "loop:   inc     a\n"
                                      "        acall   store\n"
                                      "        .line 6\n"
                                      "        add     a,#3\n"
                                      "        .line 7\n"
                                      "        djnz    30h,loop\n"
                                      "        .line 8\n"
                                      "done:   sjmp    done\n"
                                      "store:  movx    @dptr,a\n"
                                      "        inc     dptr\n"
                                      "        ret\n");
    return link_program(folder, "steps", {"steps"}, report);
}

// The C loop is replayed on the host. Starting from a=0, the stored values are 1, 5, 9, 13, 17,
// because each round adds 1 before the store and 3 after it.
std::vector<uint8_t> steps_results()
{
    std::vector<uint8_t> out;
    unsigned a = 0;
    for (int n = 5; n > 0; n--) {
        out.push_back(static_cast<uint8_t>(++a));
        a += 3;
    }
    return out;
}

std::string long_label(const std::string& end)
{
    // The fixed prefix is 51 characters long, so long_label("first") comes to 117 characters and
    // long_label("second") to 118. The two names share their first 112 characters.
    return "a_label_whose_name_is_longer_than_any_fixed_buffer_" + std::string(60, 'x') + "_" + end;
}

static void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement is never scanned again for
    // another match.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool build_hll(const std::string& folder, std::string* report)
{
    write_file(folder + "/hll.c", "void main(void)\n"
                                  "{\n"
                                  "    unsigned char n = 0;\n"
                                  "    for (;;) {\n"
                                  "        n++;\n"
                                  "        P1 = n;\n"
                                  "    }\n"
                                  "}\n");
    // The ".line" numbers refer to lines of hll.c written just above, so both files have to change
    // together.
    std::string source = "; A counter on port 1, its C source echoed into the listing.\n"
                         "        .segment code,org 0\n"
                         "        .line \"hll.c\" 3\n"
                         "main:   mov     r7,#0\n"
                         "        .line 5\n"
                         "loop:   inc     r7\n"
                         "        .line 6\n"
                         "        mov     90h,r7\n"
                         "        sjmp    loop\n"
                         "        .line 8\n";
    // Far enough down that the view scrolls to reach the labels.
    for (int i = 0; i < 80; i++)
        source += "; filler " + std::to_string(i) + "\n";
    source += "first_target:  nop\n"
              "        ret\n"
              "second_target: nop\n"
              "        ret\n";
    // And room below them, so that the view can place them anywhere.
    for (int i = 0; i < 40; i++)
        source += "; room " + std::to_string(i) + "\n";
    write_file(folder + "/hll.s51", source);
    // Linking works on the short names. Only afterwards are they replaced in the listing, so the
    // assembler never sees the long names.
    if (!link_program(folder, "hll", {"hll"}, report))
        return false;
    std::string listing = read_file(folder + "/hll.lst");
    replace_all(listing, "first_target", long_label("first"));
    replace_all(listing, "second_target", long_label("second"));
    // Only the listing is rewritten: hll.bin stays as linked, and the label addresses in the
    // listing still match it.
    write_file(folder + "/hll.lst", listing);
    return true;
}
