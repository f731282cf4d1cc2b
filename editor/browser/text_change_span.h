// What changed in a document's text between two copies of it, told by the
// document's change events rather than found by comparing the copies: the
// bytes before start and the last tail bytes are alike in both copies.
// The span may be wider than what really differs (an edit typed and taken
// back again still counts), never narrower.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "editor/editctl/text_document.h"

struct TextChangeSpan {
    size_t start = 0;     // bytes alike at the start of both copies
    size_t tail = 0;      // bytes alike at the end of both copies
    size_t wasLength = 0; // the earlier copy's length
    size_t nowLength = 0; // the later copy's length

    // The span fits both lengths (a span that does not is not used).
    bool Fits() const
    {
        return start <= wasLength && start <= nowLength && tail <= wasLength - start && tail <= nowLength - start;
    }
};

// The change from a copy to a third one over the copy between: nothing when
// either is unknown or they do not join (the middle copy's lengths differ).
std::optional<TextChangeSpan> ChainChanges(const std::optional<TextChangeSpan>& first,
                                           const std::optional<TextChangeSpan>& second);

// A change carried as what it put in: the span, and the bytes the span
// holds in the later copy (between start and nowLength - tail), so that
// the earlier copy is made the later one without copying the rest.
struct TextPatch {
    TextChangeSpan span;
    std::string bytes;
};

// Makes text (the earlier copy) the later one in place; false, and text
// as it was, when the patch does not fit it. A text that outgrows its room
// gets an eighth more, not twice its size.
bool ApplyPatch(std::string& text, const TextPatch& patch);

// A part of a document (CTextDocument::Part) that gathers the span of its
// changes between copies of its text. Take is called when a copy is taken;
// the first copy, and one after the text was replaced whole (loaded, an
// undo that tells no single changes), gets nothing: the copies are
// compared then.
class CTextChangeWatch : public IDocumentWatcher {
public:
    explicit CTextChangeWatch(CTextDocument&) {}
    void DocumentChanged(CTextDocument& document, const TextDocumentEvent& event) override;
    // What changed since the last Take, for a copy of length bytes taken
    // now; from here on changes count from this copy.
    std::optional<TextChangeSpan> Take(size_t length);

private:
    bool m_known = false;   // a copy was taken and every change since was told as one
    bool m_changed = false; // a change came since
    size_t m_was = 0, m_now = 0, m_start = 0, m_tail = 0;
};
