// Decisions of the source view.
#include "target/quibex/source_model.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "target/seriallink/target_image.h"

const char* const marker_resource_names[MARKER_COUNT] = {
    "IDB_AKTPC", "IDB_AKTBRKPC", "IDB_ASSPC", "IDB_ASSBRK",
    "IDB_ASSJMP2", "IDB_ASSNO", "IDB_CPC", "IDB_CNOPC",
};

int clamp_top_line(int top, int line_count, int visible)
{
    if (top > line_count - visible)
        top = line_count - visible;
    return top < 0 ? 0 : top;
}

int scrolled_top_line(int code, int top, int thumb, int line_count, int visible)
{
    switch (code) {
    case SCROLL_LINE_UP: top -= 1; break;
    case SCROLL_LINE_DOWN: top += 1; break;
    case SCROLL_PAGE_UP: top -= visible; break;
    case SCROLL_PAGE_DOWN: top += visible; break;
    case SCROLL_THUMB_POSITION:
    case SCROLL_THUMB_TRACK: top = thumb; break;
    case SCROLL_TOP: top = 0; break;
    case SCROLL_BOTTOM: top = line_count - visible; break;
    default: break;
    }
    return clamp_top_line(top, line_count, visible);
}

int quarter_top_line(int line_number, int visible)
{
    int top = line_number - visible / 4;
    return top < 0 ? 0 : top;
}

bool image_offset_of(int32_t address, int32_t* offset)
{
    // A row's address may have bit 31 set (negative here) and the load
    // address is any 32-bit value: their difference needs 64 bits.
    if (address < 0)
        return false;
    const int64_t at = int64_t{address} - image_load_address();
    if (at < 0 || at >= image_size())
        return false;
    *offset = static_cast<int32_t>(at);
    return true;
}

static bool is_pc_line(const ListingLine* line, int32_t pc)
{
    return line->kind == LK_LISTING && line->mem_kind == MK_CODE && line->address == pc;
}

// A breakpoint whose bytes are in the board's RAM: one lifted while the
// program goes on from it is not, until it is planted again.
static bool planted_flags(int flags)
{
    return flags > 0 && (flags & IF_BREAK) && !(flags & IF_LIFTED);
}

LineLook line_look(const ListingLine* line, int32_t pc)
{
    LineLook look;
    int32_t offset = 0;
    int flags = image_offset_of(line->address, &offset) ? image_flags(offset) : -1;
    if (line->kind == LK_ECHO) {
        look.echo = true;
        look.marker = line->address >= 0 && line->mem_kind == MK_CODE ? MARKER_CPC : MARKER_CNOPC;
        return look;
    }
    if (is_pc_line(line, pc)) {
        look.pc_line = true;
        if (flags < 0)
            look.marker = MARKER_NONE;
        else
            look.marker = planted_flags(flags) ? MARKER_AKTBRKPC : MARKER_AKTPC;
        return look;
    }
    if (line->address < 0 || line->mem_kind != MK_CODE)
        look.marker = MARKER_ASSNO;
    else if (planted_flags(flags))
        look.marker = MARKER_ASSBRK;
    else if (flags > 0 && (flags & IF_LABEL))
        look.marker = MARKER_ASSJMP2;
    else
        look.marker = MARKER_ASSPC;
    return look;
}

int find_pc_line(int from, int count, int32_t pc)
{
    for (int i = from; i < from + count && i < listing.line_count; i++)
        if (i >= 0 && is_pc_line(listing.lines[i], pc))
            return i;
    return -1;
}

// The statement of a listing line: what stands after the byte columns.
static const char* statement_of(const ListingLine* line)
{
    const char* text = line->text ? line->text : "";
    if (std::strlen(text) <= 25 || text[24] != ':')
        return "";
    return text + 26;
}

static bool name_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' || c == '?' ||
           c == '@';
}

static const char* skip_blanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        p++;
    return p;
}

// The number of bytes a code row lists behind its address.
static int listed_byte_count(const ListingLine* line)
{
    const char* text = line->text ? line->text : "";
    const char* p = std::strchr(text + (std::strlen(text) > 3 ? 3 : 0), ':');
    if (!p || p - text >= 24)
        return 0;
    p = skip_blanks(p + 1);
    int count = 0;
    while (std::isxdigit(static_cast<unsigned char>(p[0])) && std::isxdigit(static_cast<unsigned char>(p[1])) &&
           p - text < 24) {
        count++;
        p = skip_blanks(p + 2);
    }
    return count;
}

bool is_instruction_line(const ListingLine* line)
{
    if (!line || line->kind != LK_LISTING || line->mem_kind != MK_CODE || line->address < 0 ||
        listed_byte_count(line) == 0)
        return false;
    // Past the labels ("loop: ?2x: djnz r6,?2x") to the first word: a
    // directive (".dc.b", ".ibytes") lays down data, an empty statement
    // continues the bytes of the row above.
    const char* p = skip_blanks(statement_of(line));
    for (;;) {
        const char* q = p;
        while (name_char(*q))
            q++;
        if (q == p || *q != ':')
            break;
        p = skip_blanks(q + 1);
    }
    return *p != 0 && *p != ';' && *p != '.';
}

// Which of the count bytes from address some listed instruction covers: bit
// i for address + i. Every instruction the program executes is listed with
// its bytes, so a byte no instruction row covers is data (a table of
// .dc.b or .ibytes, or one a hidden macro laid down), in whatever order the
// listing holds its modules.
static unsigned instruction_cover(int32_t address, int count)
{
    unsigned covered = 0;
    for (int i = 0; i < listing.line_count; i++) {
        const ListingLine* line = listing.lines[i];
        if (line->address < 0 || line->address > int64_t{address} + count || !is_instruction_line(line))
            continue;
        const int64_t end = int64_t{line->address} + listed_byte_count(line);
        for (int k = 0; k < count; k++)
            if (line->address <= int64_t{address} + k && int64_t{address} + k < end)
                covered |= 1u << k;
    }
    return covered;
}

BreakAction breakpoint_action(const ListingLine* line, int click_column, int32_t pc)
{
    if (!line || line->kind != LK_LISTING || line->mem_kind != MK_CODE || line->address < 0)
        return BREAK_IGNORE;
    if (click_column > static_cast<int>(std::strlen(line->text)) + 1)
        return BREAK_IGNORE;
    // The two bytes just below the PC may be the tail of the breakpoint the
    // board stopped at: no breakpoint there. One the program went on from
    // is out of the board's RAM while the PC stands in its bytes; a click
    // drops it, so that it is not planted again.
    int32_t offset = 0;
    if (pc >= 0 && line->address >= pc - 2 && line->address <= pc - 1) {
        if (image_offset_of(line->address, &offset) && (image_flags(offset) & IF_BREAK))
            return BREAK_CLEAR;
        return BREAK_IGNORE;
    }
    if (!image_offset_of(line->address, &offset) || offset > image_size() - 3)
        return BREAK_OUTSIDE;
    if (image_flags(offset) & IF_BREAK)
        return BREAK_CLEAR;
    // A table in code memory is read by MOVC: planted bytes there would
    // change what the program reads, and nothing would tell.
    const unsigned covered = instruction_cover(line->address, 3);
    if (!(covered & 1))
        return BREAK_ON_DATA;
    if (covered != 7)
        return BREAK_BEFORE_DATA;
    for (int i = 1; i <= 2; i++)
        if (image_flags(offset + i) & (IF_LABEL | IF_BREAK))
            return BREAK_NO_SPACE;
    // Nor may it overlap one planted just before (image_flags is -1, no
    // breakpoint, before the image's first byte).
    for (int i = 1; i <= 2; i++)
        if (offset - i >= 0 && (image_flags(offset - i) & IF_BREAK))
            return BREAK_NO_SPACE;
    // Whenever such a call returns (and it may be under way while the user
    // clicks), the board would execute the breakpoint's third byte.
    if (image_call_returns_into_breakpoint(offset))
        return BREAK_ON_ACALL;
    return BREAK_SET;
}

const char* breakpoint_refusal(BreakAction action)
{
    switch (action) {
    case BREAK_NO_SPACE: return "Not enough Space for Breakpoint!";
    case BREAK_ON_ACALL: return "No Breakpoint on ACALL: the call returns into the Breakpoint's 3 Bytes!";
    case BREAK_ON_DATA:
    case BREAK_BEFORE_DATA: return "No Breakpoint on Data: MOVC would read the Breakpoint's 3 Bytes!";
    default: return nullptr;
    }
}

std::string breakpoint_refusal_message(BreakAction action, const ListingLine* line)
{
    const char* refusal = breakpoint_refusal(action);
    if (!refusal || action == BREAK_NO_SPACE || !line)
        return std::string();
    char text[300];
    if (action == BREAK_ON_ACALL) {
        int32_t offset = 0;
        uint8_t code[2] = {0, 0};
        image_offset_of(line->address, &offset);
        image_copy(offset, code, 2);
        // The routine's address: the top five bits of the address after
        // the call, the opcode's three and the second byte.
        const unsigned next = static_cast<unsigned>(line->address + 2) & 0xFFFF;
        const unsigned routine = (next & 0xF800) | (static_cast<unsigned>(code[0] >> 5) << 8) | code[1];
        std::snprintf(text, sizeof text,
                      "%s\nSet it on the first line of the called routine (Adr. $%04x), or on the next line "
                      "(Adr. $%04x).",
                      refusal, routine, next);
    } else if (action == BREAK_BEFORE_DATA) {
        std::snprintf(text, sizeof text,
                      "%s\nThis line is an instruction, but its breakpoint would cover the table behind it; set it "
                      "on the line before.",
                      refusal);
    } else {
        std::snprintf(text, sizeof text,
                      "%s\nThis line is data in code memory. Set the Breakpoint on an instruction line.", refusal);
    }
    return text;
}

const ListingLabel* find_label(const std::string& name)
{
    for (const ListingLabel* l = listing.labels; l; l = l->next)
        if (name == l->name)
            return l;
    return nullptr;
}
