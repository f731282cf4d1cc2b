// One walk over the laid-out range, counting plain characters as it goes.
#include "editor/editctl/plain_attrs.h"

#include <algorithm>
#include <vector>

// Walks the laid-out range once, span by span of the store, keeping the count of plain characters
// before the current byte. A plain character takes its own entry and advances the count; a tab's
// fill or a soft break repeats the last colour. The whole range is built in one buffer and written
// with a single SetAttrs.
void SetPlainAttrs(CColorEditCore& core, int from, int to, int plainBase, const uint8_t* attrs, int count)
{
    CTextState& s = core.State();
    from = std::max(from, 0);
    to = std::min(to, s.length);
    if (!s.HasBuffers() || to <= from)
        return;
    auto attrOf = [&](int plain) -> uint8_t {
        const int k = plain - plainBase;
        return k >= 0 && k < count ? attrs[k] : 0;
    };
    int plain = core.PlainOffset(from); // plain characters before from
    // Seeds the colour of layout bytes at the range's start: if from stands on a soft break with
    // 10 plain characters before it, that break takes attrOf(9).
    uint8_t before = attrOf(plain - 1);
    std::vector<uint8_t> out(static_cast<size_t>(to - from));
    for (int i = from; i < to;) {
        const uint8_t* bytes = nullptr;
        // Span gives the bytes from i to its chunk's end, cut here at to.
        const int n = std::min(s.store.Span(i, &bytes, nullptr), to - i);
        if (n <= 0)
            break;
        for (int k = 0; k < n; ++k) {
            const uint8_t b = bytes[k];
            if (b != kFillByte && b != kSoftBreak)
                before = attrOf(plain++);
            out[static_cast<size_t>(i - from + k)] = before;
        }
        i += n;
    }
    s.store.SetAttrs(from, to, out.data());
}

// Starts at the laid-out offset of plainFrom and collects one attribute per plain character,
// skipping fill and soft breaks, until want reaches zero or the text ends.
std::vector<uint8_t> GetPlainAttrs(const CColorEditCore& core, int plainFrom, int plainTo)
{
    const CTextState& s = core.State();
    std::vector<uint8_t> out;
    if (!s.HasBuffers())
        return out;
    // The plain length of the whole text, used to clamp plainTo.
    const int length = core.PlainOffset(s.length);
    plainFrom = std::max(plainFrom, 0);
    plainTo = std::min(plainTo, length);
    if (plainTo <= plainFrom)
        return out;
    out.reserve(static_cast<size_t>(plainTo - plainFrom));
    int want = plainTo - plainFrom;
    for (int i = core.OffsetOfPlain(plainFrom); i < s.length && want > 0;) {
        const uint8_t* bytes = nullptr;
        const uint8_t* attrs = nullptr;
        const int n = std::min(s.store.Span(i, &bytes, &attrs), s.length - i);
        if (n <= 0)
            break;
        for (int k = 0; k < n && want > 0; ++k) {
            if (bytes[k] == kFillByte || bytes[k] == kSoftBreak)
                continue;
            out.push_back(attrs[k]);
            --want;
        }
        i += n;
    }
    return out;
}
