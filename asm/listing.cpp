#include "asm/listing.h"

#include "asm/debug_lines.h"
#include "asm/messages.h"
#include "asm/segment.h"
#include "asm/settings.h"
#include "common/listing_rows.h"
#include "common/safe_file.h"
#include "common/text.h"

#include <cstring>
#include <string>

namespace morrin {

int32_t show_level = 1;

static FILE* list_file;
static bool list_failed;
static safe_file list_out;
static bool pending;
static int pending_kind;
static std::string pending_text;

static segment* snap_segment;
static relocation* snap_reloc;
static int32_t snap_show;

void listing_open(FILE* file)
{
    list_file = file;
    list_failed = false;
}

void listing_close(void) { list_file = nullptr; }

static void put(const char* data, size_t size)
{
    if (list_failed || !list_file)
        return;
    if (std::fwrite(data, 1, size, list_file) != size)
        list_failed = true;
}

void listing_put_text(const std::string& text) { put(text.data(), text.size()); }

bool listing_create(const std::string& name)
{
    listing_discard();
    if (!safe_file_open(&list_out, name, true))
        return false;
    listing_open(list_out.fp);
    return true;
}

bool listing_commit(std::string* why)
{
    if (!list_out.fp)
        return true;
    const bool failed = list_failed;
    listing_close();
    if (failed) {
        // The stream's own error state may have been cleared by a later
        // successful write; the first failure decides.
        safe_file_discard(&list_out);
        if (why)
            *why = "cannot write '" + list_out.path + "'";
        list_out = safe_file();
        return false;
    }
    const bool ok = safe_file_commit(&list_out);
    if (!ok && why)
        *why = safe_file_why(&list_out);
    list_out = safe_file();
    return ok;
}

void listing_discard(void)
{
    if (list_out.fp) {
        if (list_file == list_out.fp)
            listing_close();
        safe_file_discard(&list_out);
    }
    list_out = safe_file();
}

void listing_end_of_run(void) { listing_commit(nullptr); }

void listing_snapshot(void)
{
    snap_segment = current_segment;
    snap_reloc = reloc_last;
    snap_show = show_level;
    line_byte_count = 0;
}

void listing_set_pending(const char* text, int kind)
{
    if (!g_settings.listing && !g_settings.debug_lines)
        return;
    pending = true;
    pending_kind = kind;
    pending_text.assign(text);
}

void listing_text(const char* raw, char* out, int out_size)
{
    int width = g_settings.list_width;
    if (width > out_size - 1)
        width = out_size - 1;
    int tab = g_settings.tab_size > 0 ? g_settings.tab_size : 8;
    int col = 0;
    for (const char* p = raw; *p && *p != '\n' && *p != '\r' && col < width; p++) {
        if (*p == '\t') {
            do {
                out[col++] = ' ';
            } while (col % tab != 0 && col < width);
        } else {
            out[col++] = *p;
        }
    }
    out[col] = '\0';
}

// The relocation records made on this line cover the byte at offset?
static bool covered(int32_t seg_number, int32_t offset)
{
    for (relocation* r = snap_reloc ? snap_reloc->next : reloc_first; r; r = r->next)
        if (r->seg_number == seg_number && offset >= r->offset && offset < r->offset + reloc_width(r->kind))
            return true;
    return false;
}

// One listing row: the bytes from "first" (up to five), then the text on the
// first row of a line or " :" alone on the others. Rows are written one by
// one, so that no line needs the memory of all its rows; each is made in
// one buffer with its digits put in place, as a long listing spends most of
// its time here.
static void write_row(segment* seg, int32_t start, int64_t count, int64_t first, const char* text,
                      size_t text_length)
{
    // Prefix (two numbers of at most 8 digits), 5 columns, " :", the
    // marker, the text (cut to the listing width, below 256) and CR LF.
    char out[24 + 15 + 3 + 256 + 2];
    char* p = out;
    if (count > 0) {
        uint32_t base = seg->org >= 0 ? static_cast<uint32_t>(seg->org) : 0u;
        uint32_t address = base + static_cast<uint32_t>(start) + static_cast<uint32_t>(first);
        p = text_put_hex(p, static_cast<uint32_t>(seg->number), 2);
        *p++ = ':';
        p = text_put_hex(p, address, 4);
        *p++ = ':';
    } else {
        std::memset(p, ' ', 8);
        p += 8;
    }
    for (int c = 0; c < 5; c++) {
        int64_t i = first + c;
        *p++ = ' ';
        if (i >= count) {
            *p++ = ' ';
            *p++ = ' ';
        } else if (seg->flags & SEG_NOTEXT) {
            *p++ = 'x';
            *p++ = 'x';
        } else if (covered(seg->number, start + static_cast<int32_t>(i))) {
            *p++ = 'r';
            *p++ = 'r';
        } else {
            p = text_put_hex(p, segment_byte_at(seg, start + static_cast<int32_t>(i)), 2);
        }
    }
    *p++ = ' ';
    *p++ = ':';
    if (text) {
        *p++ = pending_kind == LINE_HLL ? '>' : ' ';
        std::memcpy(p, text, text_length);
        p += text_length;
    }
    *p++ = '\r';
    *p++ = '\n';
    put(out, static_cast<size_t>(p - out));
}

// The rows of a line: five bytes each (one row for a line without bytes).
// Space reserved in a notext segment shows no bytes, only its extent: a
// large reservation is listed in three rows, the first, one with its size
// and the last (common/listing_rows.h says from which size on).
static void write_rows(segment* seg, int32_t start, int32_t count, const char* text, size_t text_length)
{
    const int64_t rows = count > 0 ? (int64_t{count} + 4) / 5 : 1;
    const bool condensed = count > 0 && (seg->flags & SEG_NOTEXT) && reservation_condensed(count);
    for (int64_t row = 0; row < rows; ++row) {
        if (condensed && row == 1) {
            std::string size = std::string(24, ' ') + ": ... " + std::to_string(count) + " bytes reserved\r\n";
            put(size.data(), size.size());
            row = rows - 2;
            continue;
        }
        write_row(seg, start, count, row * 5, row == 0 ? text : nullptr, text_length);
    }
}

void finish_line(void)
{
    if (!g_settings.listing && !g_settings.debug_lines)
        return;
    int32_t level = snap_show > show_level ? snap_show : show_level;
    if (!pending || level <= 0) {
        // A hidden line: its bytes are not listed, and the next line starts
        // afresh so that every listed line shows only its own bytes.
        pending = false;
        listing_snapshot();
        return;
    }
    char text[256];
    listing_text(pending_text.c_str(), text, sizeof text);

    segment* seg = snap_segment ? snap_segment : current_segment;
    int32_t count = seg ? line_byte_count : 0;
    int32_t start = seg ? seg->used - count : 0;
    if (start < 0) {
        start = 0;
        count = seg->used;
    }

    const size_t length = std::strlen(text);
    if (g_settings.debug_lines)
        debug_lines_add(pending_kind == LINE_HLL, count > 0 ? seg->number : -1, count > 0 ? start : -1, count,
                        text, length);

    if (g_settings.listing && list_file)
        write_rows(seg, start, count, text, length);

    pending = false;
    listing_snapshot();
}

void listing_reset(void)
{
    debug_lines_reset();
    show_level = 1;
    pending = false;
    pending_text.clear();
    snap_segment = nullptr;
    snap_reloc = nullptr;
    snap_show = 1;
    listing_discard();
    list_file = nullptr;
    list_failed = false;
}

} // namespace morrin
