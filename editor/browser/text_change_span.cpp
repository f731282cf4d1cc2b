#include "editor/browser/text_change_span.h"

#include <algorithm>

std::optional<TextChangeSpan> ChainChanges(const std::optional<TextChangeSpan>& first,
                                           const std::optional<TextChangeSpan>& second)
{
    if (!first || !second || first->nowLength != second->wasLength)
        return std::nullopt;
    // The places counted from either end do not move with changes at the
    // other side of them.
    TextChangeSpan joined;
    joined.start = std::min(first->start, second->start);
    joined.tail = std::min(first->tail, second->tail);
    joined.wasLength = first->wasLength;
    joined.nowLength = second->nowLength;
    if (!joined.Fits())
        return std::nullopt;
    return joined;
}

bool ApplyPatch(std::string& text, const TextPatch& patch)
{
    const TextChangeSpan& span = patch.span;
    if (!span.Fits() || text.size() != span.wasLength ||
        patch.bytes.size() != span.nowLength - span.start - span.tail)
        return false;
    if (span.nowLength > text.capacity())
        text.reserve(span.nowLength + span.nowLength / 8);
    text.replace(span.start, span.wasLength - span.start - span.tail, patch.bytes);
    return true;
}

void CTextChangeWatch::DocumentChanged(CTextDocument&, const TextDocumentEvent& event)
{
    if (event.kind == TextDocumentEvent::kTextReplaced) {
        m_known = false;
        return;
    }
    if (event.kind != TextDocumentEvent::kTextChanged || !m_known)
        return;
    const int at = event.at.Value();
    if (at < 0 || event.removed < 0 || event.inserted < 0 ||
        static_cast<size_t>(at) + static_cast<size_t>(event.removed) > m_now) {
        m_known = false; // a change this count cannot place: the copies tell
        return;
    }
    // The start counts from the text's start, the tail from its end: a
    // change at one side leaves the other's count as it is.
    const size_t start = static_cast<size_t>(at);
    const size_t tail = m_now - start - static_cast<size_t>(event.removed);
    m_start = m_changed ? std::min(m_start, start) : start;
    m_tail = m_changed ? std::min(m_tail, tail) : tail;
    m_changed = true;
    m_now = m_now - static_cast<size_t>(event.removed) + static_cast<size_t>(event.inserted);
}

std::optional<TextChangeSpan> CTextChangeWatch::Take(size_t length)
{
    std::optional<TextChangeSpan> span;
    if (m_known && m_now == length) {
        TextChangeSpan s;
        s.wasLength = m_was;
        s.nowLength = length;
        s.start = m_changed ? m_start : length;
        s.tail = m_changed ? m_tail : 0;
        if (s.Fits())
            span = s;
    }
    m_known = true;
    m_changed = false;
    m_was = m_now = length;
    return span;
}
