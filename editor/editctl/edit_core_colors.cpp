// The control's colour operations: the table it draws with (the
// program's, or its own) and the attribute bytes of its text.
#include "editor/editctl/edit_core.h"

int CColorEditCore::SetColor(int index, uint32_t colour)
{
    // The colour dialog passes an index the user typed: refuse what lies
    // outside the table instead of writing beyond it.
    if (index < 0 || index >= kColorTableSize)
        return -1;
    m_pColorTable[index] = colour;
    return index;
}

uint32_t CColorEditCore::GetColor(int index) const
{
    return m_pColorTable[index & 15];
}

uint32_t CColorEditCore::GetBkColor(int index) const
{
    return m_pColorTable[16 + (index & 15)];
}

void CColorEditCore::SetBackgroundColor(uint32_t colour)
{
    m_crBackground = colour;
    Host().TextChanged(-1);
}

void CColorEditCore::SetColorRange(int attr, int from, int to, bool redraw)
{
    CTextState& s = *m_pState;
    if (!s.Attr())
        return;
    if (to != -1 && to < from) {
        int t = from;
        from = to;
        to = t;
    }
    if (to == -1 || to > s.length)
        to = s.length;
    if (from < 0)
        from = 0;
    for (int i = from; i < to; ++i)
        s.Attr()[i] = static_cast<uint8_t>(attr);
    if (redraw)
        Host().TextChanged(-1);
}

void CColorEditCore::ClearColorRange(int start, int end)
{
    CTextState& s = *m_pState;
    if (!s.Attr())
        return;
    int from = 0, to = s.length;
    if (start == -1 || end < start) {
        // everything
    } else if (end > 0) {
        from = start;
        to = end < s.length ? end : s.length;
    } else {
        from = start;
    }
    if (from < 0)
        from = 0;
    for (int i = from; i < to; ++i)
        s.Attr()[i] = 0;
}
