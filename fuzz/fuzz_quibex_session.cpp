// Quibex's session pair: a binary image and its linker listing, read and
// checked against each other. Input: the image bytes, a "%%" line, the
// listing text. A pair that loads becomes the loaded one, and the source
// view's decisions are taken on every line of it.
#include "fuzz/fuzz_support.h"
#include "target/quibex/session.h"
#include "target/quibex/source_model.h"
#include "target/seriallink/listing.h"
#include "target/seriallink/target_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string image, listing_text;
    fuzz::SplitInput(std::string(reinterpret_cast<const char*>(data), size), image, listing_text);
    const std::string path = fuzz::WriteScratch("pair.bin", image);
    fuzz::WriteScratch("pair.lst", listing_text);
    StagedSession staged;
    if (stage_session(path, &staged) != 0)
        return 0;
    FUZZ_CHECK(staged.flags.size() == staged.bytes.size());
    for (int32_t i = 0; i < staged.index.line_count; ++i)
        FUZZ_CHECK(staged.index.lines[i] != nullptr);
    commit_session(&staged);
    for (int32_t i = 0; i < listing.line_count; ++i) {
        const ListingLine* line = listing.lines[i];
        FUZZ_CHECK(line != nullptr && line->line_number == i);
        // The PC at the line itself and at an address no line has.
        for (int32_t pc : {line->address, int32_t{-1}}) {
            const LineLook look = line_look(line, pc);
            FUZZ_CHECK(look.marker >= 0 && look.marker <= MARKER_NONE);
            const BreakAction action = breakpoint_action(line, 0, pc);
            int32_t offset = 0;
            if (action == BREAK_SET || action == BREAK_CLEAR || action == BREAK_NO_SPACE)
                FUZZ_CHECK(image_offset_of(line->address, &offset) && offset <= image_size() - 3);
        }
        if (line->address != -1) {
            const ListingLine* found = listing_node(line->address, line->mem_kind, 1);
            FUZZ_CHECK(found != nullptr && found->address == line->address && found->mem_kind == line->mem_kind);
        }
        FUZZ_CHECK(find_pc_line(i, 1, line->address) == -1 || find_pc_line(i, 1, line->address) == i);
    }
    for (const ListingLabel* label = listing.labels; label; label = label->next)
        FUZZ_CHECK(find_label(label->name) != nullptr);
    free_listing();
    free_image();
    return 0;
}
