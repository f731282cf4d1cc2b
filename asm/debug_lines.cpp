#include "asm/debug_lines.h"

#include "common/speicher.h"
#include "common/text.h"

#include <cstring>

namespace morrin {

namespace {

// A block's header; its data follows it.
struct debug_block {
    debug_block* next;
    size_t used;
    char* data() { return reinterpret_cast<char*>(this + 1); }
};

// Room of the first block (about a page: a short source asks for little)
// and of the largest; each block has twice the room of the one before, up
// to the largest. A record (at most a few hundred bytes: the listing text
// is cut to the listing width) never spans two.
const size_t FIRST_BLOCK_DATA = 4096 - 64;
const size_t MOST_BLOCK_DATA = 64 * 1024 - 64;

debug_block* first_block;
debug_block* last_block;
size_t last_block_room;
size_t total_size;

char* room(size_t length)
{
    if (!last_block || last_block->used + length > last_block_room) {
        size_t data = last_block ? 2 * last_block_room + 64 : FIRST_BLOCK_DATA;
        if (data > MOST_BLOCK_DATA)
            data = MOST_BLOCK_DATA;
        if (data < length)
            data = length;
        auto* b = static_cast<debug_block*>(speicher_alloc(static_cast<int32_t>(sizeof(debug_block) + data)));
        b->next = nullptr;
        b->used = 0;
        if (last_block)
            last_block->next = b;
        else
            first_block = b;
        last_block = b;
        last_block_room = data;
    }
    return last_block->data() + last_block->used;
}

} // namespace

void debug_lines_add(bool hll, int32_t seg_number, int32_t offset, int32_t count, const char* text,
                     size_t length)
{
    // "dco @" seg ":" offset " u:" count " " (34 bytes at most: each number
    // has at most 8 digits), the text and CR LF.
    const size_t most = 34 + length + 2;
    char* const start = room(most);
    char* p = start;
    if (hll) {
        std::memcpy(p, "dhl ", 4);
        p += 4;
    } else if (count > 0) {
        std::memcpy(p, "dco @", 5);
        p = text_put_hex(p + 5, static_cast<uint32_t>(seg_number), 1);
        *p++ = ':';
        p = text_put_hex(p, static_cast<uint32_t>(offset), 1);
        std::memcpy(p, " u:", 3);
        p = text_put_hex(p + 3, static_cast<uint32_t>(count), 1);
        *p++ = ' ';
    } else {
        std::memcpy(p, "dtx ", 4);
        p += 4;
    }
    std::memcpy(p, text, length);
    p += length;
    *p++ = '\r';
    *p++ = '\n';
    const size_t written = static_cast<size_t>(p - start);
    last_block->used += written;
    total_size += written;
}

size_t debug_lines_size(void) { return total_size; }

void debug_lines_append(std::string& out)
{
    for (debug_block* b = first_block; b; b = b->next)
        out.append(b->data(), b->used);
}

void debug_lines_reset(void)
{
    debug_block* b = first_block;
    while (b) {
        debug_block* next = b->next;
        speicher_free(b);
        b = next;
    }
    first_block = last_block = nullptr;
    last_block_room = 0;
    total_size = 0;
}

} // namespace morrin
