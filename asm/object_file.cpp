/*
 * Composes the text object file as one string. The order is header lines, imports, exports,
 * segments with their bytes, segment graph edges, source names, relocations, and, with debug lines
 * on, the debug records and label definitions, then the end marker. Symbol records come from
 * for_each_symbol callbacks whose context is the output string. write_object_file keeps any error
 * found while composing from replacing an older object, and writes only the finished text through
 * a temporary file.
 */
#include "asm/object_file.h"

#include "asm/debug_lines.h"
#include "asm/formel.h"
#include "asm/messages.h"
#include "asm/segment.h"
#include "asm/settings.h"
#include "asm/sources.h"
#include "asm/symbol.h"
#include "common/safe_file.h"
#include "common/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace morrin {

// Longest base name write_object_file accepts.
static const size_t OBJECT_NAME_MAX = 37;

static void addf(std::string& out, const char* format, ...) DIAG_PRINTF(2, 3);

// It first tries a 128-byte buffer. A longer result is formatted a second time, after a fresh
// va_start, into a string of exactly its length.
static void addf(std::string& out, const char* format, ...)
{
    char buf[128];
    va_list ap;
    va_start(ap, format);
    int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n >= 0 && static_cast<size_t>(n) < sizeof buf) {
        out.append(buf, static_cast<size_t>(n));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    va_start(ap, format);
    std::vsnprintf(&big[0], big.size(), format, ap);
    va_end(ap);
    big.resize(static_cast<size_t>(n));
    out += big;
}

static const char* const EOL = "\r\n";

// A number in lower-case hex ("%lx"): the records written once per label,
// relocation and debug line take their numbers this way rather than through
// a format.
static void add_hex(std::string& out, uint32_t value)
{
    // Eight digits hold any 32-bit value; text_put_hex returns the end of what it wrote, which
    // gives the length to append.
    char digits[8];
    out.append(digits, static_cast<size_t>(text_put_hex(digits, value, 1) - digits));
}

// "@segment:offset" of a label or segment.
static void add_place(std::string& out, uint32_t seg_number, uint32_t offset)
{
    out += '@';
    add_hex(out, seg_number);
    out += ':';
    add_hex(out, offset);
}

// Only labels that are imported and also referenced get a record. A temporary name is reported as
// an error but is still written.
static int write_import(symbol* s, void* ctx)
{
    std::string& out = *static_cast<std::string*>(ctx);
    if (s->kind == SYM_LABEL && (s->flags & LABEL_IMPORT) && (s->flags & LABEL_REFERENCED)) {
        if (s->name[0] == '?')
            asm_message(MSG_ERROR, "illegal '.import' on temporary '%s'", s->name);
        out += "import:";
        out += s->name;
        out += EOL;
    }
    return 0;
}

static int write_export(symbol* s, void* ctx)
{
    std::string& out = *static_cast<std::string*>(ctx);
    // A label with a segment number of 0 or more is exported as segment:offset. A negative segment
    // number means an absolute value, written as a "define:" record.
    if (s->kind == SYM_LABEL && (s->flags & LABEL_EXPORT) && (s->flags & LABEL_DEFINED)) {
        if (s->name[0] == '?')
            asm_message(MSG_ERROR, "illegal '.export' on temporary '%s'", s->name);
        if (s->seg_number >= 0)
            addf(out, "export:%s @%x:%lx", s->name, static_cast<unsigned>(s->seg_number),
                 static_cast<unsigned long>(static_cast<uint32_t>(s->value)));
        else
            addf(out, "define:%s %lx", s->name, static_cast<unsigned long>(static_cast<uint32_t>(s->value)));
        out += EOL;
    }
    return 0;
}

// Used only in the debug section. Temporaries are left out, and absolute labels are placed as
// "@m:".
static int write_def(symbol* s, void* ctx)
{
    std::string& out = *static_cast<std::string*>(ctx);
    if (s->kind == SYM_LABEL && (s->flags & LABEL_DEFINED) && s->name[0] != '?') {
        out += "def:";
        out += s->name;
        if (s->seg_number >= 0) {
            out += ' ';
            add_place(out, static_cast<uint32_t>(s->seg_number), static_cast<uint32_t>(s->value));
        } else {
            out += " @m:";
            add_hex(out, static_cast<uint32_t>(s->value));
        }
        out += EOL;
    }
    return 0;
}

static void write_segment(std::string& out, segment* seg)
{
    // A negative org is written as 'm'. A negative size is written as "s:0" only for fill segments
    // and is left out otherwise.
    addf(out, "segment:%s @%x:", seg->sym->name, static_cast<unsigned>(seg->number));
    if (seg->org >= 0)
        addf(out, "%lx", static_cast<unsigned long>(static_cast<uint32_t>(seg->org)));
    else
        out += 'm';
    if (seg->size >= 0)
        addf(out, " s:%lx", static_cast<unsigned long>(static_cast<uint32_t>(seg->size)));
    else if (seg->flags & SEG_FILL)
        out += " s:0";
    addf(out, " u:%lx", static_cast<unsigned long>(static_cast<uint32_t>(seg->used)));
    if (seg->flags & SEG_NOTEXT)
        out += " n";
    if (seg->flags & SEG_FILL)
        out += " f";
    if (seg->sclass) {
        out += " c:";
        out += seg->sclass;
    }
    if (seg->page != 0)
        addf(out, " p:%lx", static_cast<unsigned long>(static_cast<uint32_t>(seg->page)));
    if (seg->align != 0)
        addf(out, " a:%lx", static_cast<unsigned long>(static_cast<uint32_t>(seg->align)));
    if (seg->flags & SEG_ROOT)
        out += " r";
    out += EOL;
    // Segments marked no-text, and empty ones, get the header line only.
    if ((seg->flags & SEG_NOTEXT) || seg->used == 0)
        return;
    static const char hex[] = "0123456789abcdef";
    int32_t i = 0;
    // The bytes are walked across the chained blocks until used is reached. They are written as
    // two lower-case hex digits each, space-separated, 16 to a line. With used = 18 that makes one
    // line of 16 bytes and one of 2.
    for (seg_block* b = seg->first; b && i < seg->used; b = b->next) {
        for (int k = 0; k < SEG_BLOCK_SIZE && i < seg->used; k++, i++) {
            uint8_t v = b->data[k];
            if (i % 16 != 0)
                out += ' ';
            out += hex[v >> 4];
            out += hex[v & 15];
            // A line ends after every sixteenth byte and after the last one.
            if (i % 16 == 15 || i + 1 == seg->used)
                out += EOL;
        }
    }
}

// Numbers are written in decimal and operators by their names. Imported or exported labels are
// written by name, other labels as their place, and segments as offset 0 of their segment.
static void write_token(std::string& out, const expr_token& t)
{
    if (t.type == TOK_NUMBER) {
        out += std::to_string(static_cast<long>(t.value));
        return;
    }
    if (t.type != TOK_SYMBOL) {
        out += token_names[t.type];
        return;
    }
    symbol* s = t.sym;
    if (s->kind == SYM_LABEL) {
        if (s->flags & (LABEL_IMPORT | LABEL_EXPORT))
            out += s->name;
        else
            add_place(out, static_cast<uint32_t>(s->seg_number), static_cast<uint32_t>(s->value));
        return;
    }
    if (s->kind == SYM_SEGMENT) {
        add_place(out, static_cast<uint32_t>(s->seg->number), 0);
        return;
    }
    // Any other symbol kind is reported at the symbol's definition, then the position is restored
    // so later messages keep the current line. The name is still written.
    int32_t f = asm_position_file(), l = asm_position_line();
    asm_set_position(s->def_file, s->def_line);
    asm_message(MSG_ERROR, "type of identifier '%s' is not label or segment", s->name);
    asm_set_position(f, l);
    out += s->name;
}

std::string object_text(const char* obj_name, const std::string& time_text)
{
    std::string out;
    std::string base = text_base_name(obj_name);
    // Only ASCII upper-case letters are lowered.
    for (char& c : base)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    out += "objectfile:" + base + EOL;
    std::string t = time_text;
    // A trailing line feed of the time text is dropped so that the record ends with CR LF only.
    if (!t.empty() && t.back() == '\n')
        t.pop_back();
    out += "time:" + t + EOL;
    out += "cpuname:i8051";
    out += EOL;
    for_each_symbol(write_import, &out);
    for_each_symbol(write_export, &out);
    int32_t n = segment_count();
    for (int32_t i = 0; i < n; i++)
        write_segment(out, segment_by_number(i));
    for (int32_t i = 0; i < n; i++) {
        segment* seg = segment_by_number(i);
        for (sgraph_edge* e = seg->edges; e; e = e->next) {
            segment* callee = e->callee->seg;
            // A class mismatch between caller and callee is reported, but the edge is still
            // written.
            if (seg->sclass && callee && callee->sclass && std::strcmp(seg->sclass, callee->sclass) != 0)
                asm_message(MSG_ERROR, "Inconsistent segment sclass for '%s' and '%s'\n", seg->sym->name,
                            e->callee->name);
            addf(out, "sgraph:%s %s %s", seg->sym->name, e->callee->name, e->owner);
            if (e->offset >= 0)
                addf(out, " %lx", static_cast<unsigned long>(static_cast<uint32_t>(e->offset)));
            out += EOL;
        }
    }
    int32_t files = source_file_count();
    for (int32_t i = 0; i < files; i++) {
        // Source names are fetched 1-based but numbered from 0 in the record.
        addf(out, "src:%s #%x", source_file_name(i + 1), static_cast<unsigned>(i));
        out += EOL;
    }
    for (relocation* r = reloc_first; r; r = r->next) {
        out += "ref ";
        out += reloc_kind_names[r->kind];
        out += " #";
        add_hex(out, static_cast<uint32_t>(r->file_index));
        out += ':';
        add_hex(out, static_cast<uint32_t>(r->line));
        out += ' ';
        add_place(out, static_cast<uint32_t>(r->seg_number), static_cast<uint32_t>(r->offset));
        out += ' ';
        for (int k = 0; k < r->token_count; k++) {
            if (k)
                out += ' ';
            write_token(out, r->tokens[k]);
        }
        out += EOL;
    }
    // Debug lines and label definitions follow the "objectdebug" marker only when debug lines are
    // enabled.
    if (g_settings.debug_lines) {
        out += "objectdebug";
        out += EOL;
        // The records are the bulk of a large object: room for them at once.
        out.reserve(out.size() + debug_lines_size() + (out.size() >> 2));
        debug_lines_append(out);
        for_each_symbol(write_def, &out);
    }
    out += "objectend";
    out += EOL;
    return out;
}

void write_object_file(const char* obj_name)
{
    const char* base = text_base_name(obj_name);
    if (std::strlen(base) > OBJECT_NAME_MAX)
        asm_message(MSG_FATAL, "object file name '%s' too long (at most %d characters)", base,
                    static_cast<int>(OBJECT_NAME_MAX));
    // Composing the text can still find errors (an operand naming neither a
    // label nor a segment): such a run ends in failure and must not replace
    // the previous object.
    const int32_t errors_before = asm_error_count;
    std::string text = object_text(obj_name, text_run_time());
    if (asm_error_count > errors_before)
        return;
    // Written through a temporary: a cut-off object (a full disk) must
    // neither pass for a good one nor replace the previous one.
    safe_file f;
    // MSG_FATAL ends the run, so neither open failure nor write failure falls through.
    if (!safe_file_open(&f, obj_name, true))
        asm_message(MSG_FATAL, "unable to open '%s'", obj_name);
    // On a failed write or commit the temporary is dropped before the fatal message, so any
    // previous object stays.
    if (!safe_file_puts(&f, text) || !safe_file_commit(&f)) {
        safe_file_discard(&f);
        asm_message(MSG_FATAL, "unable to write '%s'", obj_name);
    }
}

} // namespace morrin
