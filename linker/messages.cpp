/*
 * Reports warnings and errors through the diag layer, counts them and holds the object and
 * position being read. A report with a negative level, the eighth error or the 128th warning
 * discards every pending output and ends the process. messages_reset clears this state for another
 * run in the same process.
 */
#include "linker/messages.h"

#include "linker/lineio.h"

#include "common/speicher.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tessel {

int error_count;
int warning_count;
object_module* current_object;
const char* current_object_name = "";
const char* current_position;

static void vreport(int level, const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    // The length is taken from a copy of the arguments, because a va_list can be walked only once;
    // the second call formats into a string one byte longer for the terminator.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
    if (n > 0)
        std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    diag_printf("%s%s\n", level > 0 || level < 0 ? "Error: " : "Warning: ", text.c_str());
    // Level -1, as fatal passes it, exits with status 2.
    if (level < 0) {
        out_discard_all();
        diag_exit(-2 * level);
    }
    if (level > 0)
        ++error_count;
    else
        ++warning_count;
    if (error_count >= 8 || warning_count >= 128) {
        diag_write("Error: too many errors or warnings\n");
        out_discard_all();
        diag_exit(2);
    }
}

void report(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vreport(level, format, args);
    va_end(args);
}

void fatal(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vreport(-1, format, args);
    va_end(args);
    diag_exit(2);
}

void corrupt_line(const char* text)
{
    fatal("%s: corrupt line: '%s'", current_object_name, text);
}

void internal_stop(void)
{
    // When reports came before, the message leaves out the word "unexpected".
    if (error_count || warning_count)
        fatal("unable to continue\n");
    fatal("unexpected condition - unable to continue\n");
}

static void out_of_memory(void)
{
    fatal("out of memory");
}

void messages_install_allocator(void)
{
    speicher_set_fatal(out_of_memory);
}

void messages_reset(void)
{
    diag_close_error_out();
    error_count = 0;
    warning_count = 0;
    current_object = nullptr;
    current_object_name = "";
    current_position = nullptr;
}

} // namespace tessel
