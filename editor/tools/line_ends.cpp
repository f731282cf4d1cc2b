#include "editor/tools/line_ends.h"

#include "editor/editctl/line_end.h"

size_t CLineEndConverter::Convert(char* text, size_t size)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    if (size == 0)
        return 0;
    size_t out = 0;
    size_t i = 0;
    // The LF of a CR LF whose CR ended the last chunk.
    if (lastWasCR_ && size > 0 && bytes[0] == line_end::kLF)
        i = 1;
    lastWasCR_ = false;
    for (; i < size; ++i) {
        if (!line_end::is_end_byte(bytes[i])) {
            text[out++] = text[i];
            continue;
        }
        // Every line end by the editor's rule becomes one CR; a CR last in
        // the chunk may still meet its LF in the next.
        text[out++] = '\r';
        const size_t length = line_end::length_at(bytes, i, size, true);
        if (length == 0)
            lastWasCR_ = true;
        else
            i += length - 1;
    }
    return out;
}
