// The plain reader: the text's own characters under plain positions.
#include "editor/editctl/plain_text.h"

#include <cstring>

uint8_t CPlainText::At(PlainPos p) const
{
    // Out-of-range positions read as 0 and never reach the store.
    if (p.Value() < 0 || p.Value() >= length_)
        return 0;
    return store_.At(store_.FromPlain(p.Value()));
}

std::string CPlainText::Slice(PlainPos from, PlainPos to) const
{
    std::string out;
    // Runs hands over exactly the plain bytes between the clamped ends, so n is the exact size to
    // reserve.
    const int n = Clamp(to) - Clamp(from);
    if (n <= 0)
        return out;
    out.reserve(static_cast<size_t>(n));
    Runs(from, to, [&](const uint8_t* bytes, int count, PlainPos) {
        out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
        return true;
    });
    return out;
}

PlainPos CPlainText::FindByte(PlainPos from, PlainPos to, uint8_t b) const
{
    // The answer when no run holds b: the later clamped end.
    PlainPos found = PlainPos(std::max(Clamp(from), Clamp(to)));
    Runs(from, to, [&](const uint8_t* bytes, int n, PlainPos at) {
        const void* hit = std::memchr(bytes, b, static_cast<size_t>(n));
        if (!hit)
            return true;
        // at is the plain position of the run's first byte, so the hit's place in the run is added
        // to it.
        found = at + static_cast<int>(static_cast<const uint8_t*>(hit) - bytes);
        return false;
    });
    return found;
}

PlainPos CPlainText::FindByteBackward(PlainPos from, PlainPos to, uint8_t b) const
{
    PlainPos found = PlainPos(Clamp(from) - 1);
    RunsBackward(from, to, [&](const uint8_t* bytes, int n, PlainPos at) {
        // Runs come last first, so scanning each from its end makes the first hit the last b in
        // the range.
        for (int i = n - 1; i >= 0; --i) {
            if (bytes[i] == b) {
                found = at + i;
                return false;
            }
        }
        return true;
    });
    return found;
}

int CPlainText::LineCount() const
{
    if (store_.Length() <= 0)
        return 1;
    // Counts only file-line breaks (the false flag), so soft breaks never add lines.
    return store_.CountBreaks(0, store_.Length(), false) + 1;
}

FileLine CPlainText::LineOf(PlainPos p) const
{
    const int at = Clamp(p);
    if (at == 0)
        return FileLine(0);
    // The file line is the number of file-line breaks before p's laid-out offset.
    return FileLine(store_.CountBreaks(0, store_.FromPlain(at), false));
}

PlainPos CPlainText::LineStart(FileLine line) const
{
    if (line.Value() <= 0 || store_.Length() <= 0)
        return PlainPos(0);
    int found = 0;
    int at = store_.AfterNthBreak(line.Value(), false, &found);
    if (at < 0) {
        // Beyond the last line: the last line's start.
        if (found == 0)
            return PlainPos(0);
        at = store_.AfterNthBreak(found, false, &found);
    }
    return PlainPos(store_.Plain(at));
}

PlainPos CPlainText::LineEnd(FileLine line) const
{
    if (store_.Length() <= 0)
        return PlainPos(0);
    int found = 0;
    // The next line's start minus one is this line's ending break; with no next line, the line
    // runs to the end.
    const int next = store_.AfterNthBreak(std::max(0, line.Value()) + 1, false, &found);
    return next >= 0 ? PlainPos(store_.Plain(next - 1)) : End();
}
