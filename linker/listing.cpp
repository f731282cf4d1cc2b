/*
 * Writes the linker's listing from the debug lines of each object in use. Plain and highlighted
 * text lines go out under a blank address column. Code lines become rows of five bytes at their
 * final addresses, and definitions show their values. The file-wide indentation, reset at the
 * start of each listing, carries the address width from one code line to the lines after it.
 */
#include "linker/listing.h"

#include "common/listing_rows.h"
#include "linker/fixup.h"
#include "linker/lineio.h"
#include "linker/messages.h"
#include "common/text.h"
#include "linker/model.h"

#include <cstring>

namespace tessel {

static int indentation;   // keeps text under the ':' of rows above 0xFFFF

// Indexed by indentation 0 to 2, one space per extra address digit.
static const char* const indents[] = {"", " ", "  "};
// Fills the address and byte columns on lines that carry only text.
static const char* const blank24 = "                        ";

static bool starts_with(const std::string& line, const char* key)
{
    return line.compare(0, std::strlen(key), key) == 0;
}

// A "dco " line holds a location, " u:" with a hex byte count, then optional text. Bytes come from
// the subsegment's content starting at the offset; a subsegment with no references shows only its
// text.
static void list_code_line(safe_file& out, object_module* obj, const std::string& line)
{
    subsegment* sub = nullptr;
    int32_t offset = 0;
    const char* p = scan_location(obj, line.c_str() + 4, &sub, &offset);
    if (!p || !sub || std::strncmp(p, " u:", 3) != 0)
        corrupt_line(line.c_str());
    p += 3;
    uint32_t count = 0;
    if (!scan_hex(p, count))
        corrupt_line(line.c_str());
    // A zero count would give no rows, so the text could not be listed; it stops the link as an
    // internal condition.
    if (count == 0)
        internal_stop();
    if (*p == ' ')
        ++p;
    else if (*p)
        corrupt_line(line.c_str());
    const char* text = p;

    if (!sub->references) {
        out_printf(out, "%s%s: %s\n", indents[indentation], blank24, text);
        return;
    }
    const char* short_name = sclass_table[sclass_index(sub->segment)].short_name;
    bool notext = sub->segment->kind == KIND_NOTEXT;
    uint32_t address = static_cast<uint32_t>(sub->address) + static_cast<uint32_t>(offset);
    // Reserved space shows no bytes, only its extent: a large reservation
    // is listed as its first row, a text row with its size and its last row
    // (common/listing_rows.h says from which size on).
    const uint64_t rows = (uint64_t{count} + 4) / 5;
    const bool condensed = notext && reservation_condensed(count);
    for (uint64_t r = 0; r < rows; ++r) {
        // In a condensed reservation the second row becomes the summary, and r jumps to rows-2 so
        // the loop's increment lands on the last row: 100 bytes give 20 rows, listed as row 0, the
        // summary, then row 19.
        if (condensed && r == 1) {
            out_printf(out, "%s%s: ... %lu bytes reserved\n", indents[indentation], blank24,
                       static_cast<unsigned long>(count));
            r = rows - 2;
            continue;
        }
        uint32_t row = static_cast<uint32_t>(r * 5);
        out_printf(out, "%s:%04x: ", short_name, address + row);
        for (uint32_t col = 0; col < 5; ++col) {
            uint64_t i = uint64_t{row} + col;
            // Columns past the count are padded with three blanks so the ':' after the bytes stays
            // in its column.
            if (i >= count) {
                out_printf(out, "   ");
            } else if (notext) {
                out_printf(out, "xx ");
            } else {
                size_t at = static_cast<size_t>(offset) + static_cast<size_t>(i);
                // A byte past the stored content stops the link as an internal condition.
                if (at >= sub->content.size())
                    internal_stop();
                out_printf(out, "%02x ", sub->content[at]);
            }
        }
        // Only the first row carries the source text; later rows end at the ':'.
        if (row == 0)
            out_printf(out, ": %s\n", text);
        else
            out_printf(out, ":\n");
    }
    uint32_t after = address + count;
    // The width comes from the end address: an end of 0x10000 gives one extra space, one above
    // 0xFFFFF gives two.
    indentation = after > 0xFFFFF ? 2 : after > 0xFFFF ? 1 : 0;
}

// A "def:" line gives a name, a blank, then a location; the name is printed padded or cut to 20
// characters.
static void list_definition(safe_file& out, object_module* obj, const std::string& line)
{
    const char* p = line.c_str() + 4;
    const char* blank = std::strchr(p, ' ');
    if (!blank)
        corrupt_line(line.c_str());
    std::string name(p, blank);
    subsegment* sub = nullptr;
    int32_t offset = 0;
    const char* rest = scan_location(obj, blank + 1, &sub, &offset);
    if (!rest || *rest)
        corrupt_line(line.c_str());
    // A definition inside a subsegment with no references is left out, like that subsegment's
    // code.
    if (sub && !sub->references)
        return;
    out_printf(out, "=  %20.20s = ", name.c_str());
    // A relocatable value is the subsegment's final address plus the offset, shown with its
    // sclass; without a subsegment the offset itself is the value.
    if (sub) {
        int32_t value = static_cast<int32_t>(static_cast<uint32_t>(sub->address) + static_cast<uint32_t>(offset));
        out_printf(out, "%5x (hex), %6d (dez), %s\n", static_cast<unsigned>(value), value,
                   sclass_name(sub->segment));
    } else {
        out_printf(out, "%5x (hex), %6d (dez)\n", static_cast<unsigned>(offset), offset);
    }
}

void write_listing(const std::string& path)
{
    safe_file out;
    // Both an open and a write failure end the run through fatal; a good listing then waits for
    // out_commit_all like any closed output.
    if (!out_open(out, path))
        fatal("unable to open '%s'", path.c_str());
    out_printf(out, "listing:%s, %s", path.c_str(), text_run_time().c_str());
    indentation = 0;
    for (object_module* obj : objects) {
        if (!obj->in_use)
            continue;
        // Set so that corrupt_line and other messages name this object.
        current_object = obj;
        current_object_name = obj->entry->name.c_str();
        if (obj->library)
            out_printf(out, "objectfile:%s: (in %s):\n", obj->entry->name.c_str(),
                       obj->library->entry->name.c_str());
        else
            out_printf(out, "objectfile:%s:\n", obj->entry->name.c_str());
        // Each debug line is dispatched on its four-character prefix; any other prefix is a
        // corrupt line.
        for (const std::string& line : obj->debug) {
            if (starts_with(line, "dtx "))
                out_printf(out, "%s%s: %s\n", indents[indentation], blank24, line.c_str() + 4);
            else if (starts_with(line, "dhl "))
                out_printf(out, "%s%s:>%s\n", indents[indentation], blank24, line.c_str() + 4);
            else if (starts_with(line, "dco "))
                list_code_line(out, obj, line);
            else if (starts_with(line, "def:"))
                list_definition(out, obj, line);
            else
                corrupt_line(line.c_str());
        }
        out_printf(out, "\n");
    }
    if (!out_close(out))
        fatal("unable to write '%s'", path.c_str());
}

} // namespace tessel
