// One walk over the laid-out range, counting plain characters as it goes.
#include "editor/editctl/plain_attrs.h"

#include <algorithm>
#include <vector>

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
    uint8_t before = attrOf(plain - 1);
    std::vector<uint8_t> out(static_cast<size_t>(to - from));
    for (int i = from; i < to;) {
        const uint8_t* bytes = nullptr;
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
