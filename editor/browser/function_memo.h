// What the last parse of a document's C text leaves for the next one: the
// text, the bodies the walk passed over with its functions, and where the
// walk stood behind each body. A save after a change walks the text again
// only around the change: from the last body that ends before it, until
// the walk stands behind a body of the old text in the same state as it
// stood there before; from there on the old functions stand, their lines
// moved.
//
// The change is the span the document's change events told (text_change_span.h)
// or, when none is given, found by comparing the two texts (their common
// start and end). After the first text the next may come as patches to the
// kept one (the spans told with their bytes), so that no whole copy is made. A text with LF line ends, or a walk that met a body without its
// end, is parsed whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/browser/function_branch.h"
#include "editor/browser/text_change_span.h"
#include "editor/symbols/c_functions.h"
#include "editor/syntax/lexer.h"

class CFunctionListMemo {
public:
    // firstWindow: how far behind a change (or the last body walked) a
    // walk reads at once; a window that holds no body's end is read again
    // four times as large.
    static constexpr size_t kFirstWindow = 64 * 1024;
    explicit CFunctionListMemo(size_t firstWindow = kFirstWindow) : m_firstWindow(firstWindow) {}

    // The C branch of text (as BuildFunctionBranch makes it); the memo keeps
    // the text, text gets the last one's room. With partial, when the text
    // was walked only around the change, the branch tells only what changed
    // since the branch of the last Update (FunctionBranch's partial form).
    // change: what changed since the last Update's text, when known (a span
    // that does not fit the two texts is not used).
    // classes: the text's classes as far as the document's lexical model
    // had come when the copy was taken; the walks read them and go on with
    // the same pass past them (none: each window is classified by a pass of
    // its own).
    FunctionBranch Update(std::string& text, DocumentId document, const std::string& path, bool partial = false,
                          const std::optional<TextChangeSpan>& change = std::nullopt, CLexRuns* classes = nullptr);
    // The same for the last Update's text with the patches made to it in
    // turn (the text is changed where it is kept: only what changed was
    // copied for it); nothing, and the memo holds no text any more, when
    // there is no last text or a patch does not fit it.
    std::optional<FunctionBranch> Update(const std::vector<TextPatch>& patches, DocumentId document,
                                         const std::string& path, bool partial = false, CLexRuns* classes = nullptr);
    // Whether a last text is kept for patches to be made to.
    bool HasText() const { return m_hasText; }
    // Whether the last Update walked only around the change rather than the
    // whole text, and how many bytes its walk read.
    bool Reused() const { return m_reused; }
    size_t Walked() const { return m_walked; }

private:
    // A body the walk passed over, with its function when one was filed.
    struct Body {
        size_t brace = 0, close = 0;
        int nameLine = 0, closeLine = 0;
        uint32_t state = 0; // in m_states: the walk's state behind the body
        bool filed = false;
        FoundCFunction function;
    };

    // Parses m_text again, around span (from the last text) when given.
    FunctionBranch Finish(DocumentId document, const std::string& path, bool partial,
                          const std::optional<TextChangeSpan>& span);
    void Parse(const std::string& text);
    bool Resync(const std::string& now, const TextChangeSpan& span);
    // Walks now from behind the kept first bodies (or its start) window by
    // window, reading at first up to nowEnd and a window beyond, each body
    // into fresh (with its state in states) and told to meet, until meet
    // answers true (1), the text ends (0) or a body has no end (-1).
    int Walk(const std::string& now, size_t kept, size_t nowEnd, std::vector<Body>& fresh,
             std::vector<CFunctionWalkState>& states, const std::function<bool(const CFunctionBody&)>& meet);
    Body Keep(const CFunctionBody& body, std::vector<CFunctionWalkState>& states) const;
    void CompactStates();
    FunctionBranch Branch() const;
    FunctionBranch PartialBranch() const;
    // The group a body's function stands in (its class's item for a member).
    static std::pair<int, std::string> GroupOf(const Body& body);

    size_t m_firstWindow;
    std::string m_text;
    CLexRuns* m_classes = nullptr; // the text's classes during an Update, when given
    DocumentId m_document;
    std::string m_path;
    std::vector<Body> m_bodies;               // in text order
    std::vector<CFunctionWalkState> m_states; // the first: the state at the text's start
    // What the last walk around a change changed: the groups of the
    // functions it took away and made, and the lines moved behind it.
    std::vector<std::pair<int, std::string>> m_changed;
    int m_shiftFrom = 0, m_shiftBy = 0;
    bool m_valid = false;   // m_bodies is the parse of m_text
    bool m_hasText = false; // m_text is the last Update's text
    bool m_reused = false;
    size_t m_walked = 0;
};
