// A forward scanner that tells, byte by byte, whether C-like text is code,
// comment, string or character literal.
//
// The lexical helpers never tokenise a whole text: they scan a line, or the
// stretch between a bracket and its partner, with this scanner. It knows "//"
// and "/* */" comments, string and character literals with backslash escapes,
// and literals cut off by a line end. CR and LF end a line. The scanner reads
// plain text, the file's own characters: the editor hands it its text without
// the layout (tab fill and soft breaks), so a row break never splits a
// comment mark.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

enum LexClass : uint8_t {
    kLexCode = 0,
    kLexLineComment,
    kLexBlockComment,
    kLexString, // from the opening quote up to, not including, the closing one
    kLexChar,   // the same for a character literal
};

inline bool IsLexComment(LexClass c) { return c == kLexLineComment || c == kLexBlockComment; }
inline bool IsLexLiteral(LexClass c) { return c == kLexString || c == kLexChar; }
inline bool IsLineEndByte(char c) { return c == '\r' || c == '\n'; }

// The look-ahead limit that lets a scan up to and including p see the byte
// after it, without passing the NUL that ends the text.
inline const char* AheadLimit(const char* p) { return p + (*p ? 2 : 1); }

// The state between two bytes: which class the next byte continues.
struct LexState {
    LexClass cls = kLexCode;
    bool escape = false;  // the previous byte was a backslash inside a literal
    bool opening = false; // the next byte is the "*" of an opening "/*"
    bool closing = false; // the next byte is the "/" of a closing "*/"
};

// Classifies the byte at p (end bounds the look-ahead for two-byte
// delimiters), advances the state past it and returns the byte's class. The
// second byte of "//", "/*" and "*/" is classified by the next call, which
// sees the state that the first byte left.
LexClass LexStep(LexState& state, const char* p, const char* end);

// Scans [from, to) starting in the given state and calls visit(position,
// class) for every byte; returns the state after the last byte. The bytes up
// to limit (at least to) may be looked at for two-byte delimiters.
template <class Visit>
LexState LexScan(const char* from, const char* to, const char* limit, LexState state, Visit&& visit)
{
    for (const char* p = from; p < to; ++p)
        visit(p, LexStep(state, p, limit));
    return state;
}

// Start of the line that holds pos: the byte after the last CR or LF before
// it, not below floor.
const char* LexLineStart(const char* pos, const char* floor);

// The scanner state just before pos, found by scanning pos's line from its
// start; the line starts in a block comment when one opened above it is
// still open (found with the backward comment searches).
LexState LexStateBefore(const char* pos, const char* floor);

// The class of the byte at pos, as LexStateBefore and one step give it.
LexClass LexClassAt(const char* pos, const char* floor, const char* end);

// The same with the line assumed to start in code: the cheap test that the
// backward comment searches use for each hit.
LexClass LexClassOnLine(const char* pos, const char* floor, const char* end);

// Answers "does a block comment opened above this line start stay open
// there?" for line starts visited in falling order, reusing the last
// backward searches, so that walking a text backwards line by line costs
// about one pass instead of one search back per line.
class BlockCommentTracker {
public:
    explicit BlockCommentTracker(const char* floor) : m_floor(floor) {}
    bool StartsInBlockComment(const char* lineStart);

private:
    const char* m_floor;
    bool m_haveOpen = false;
    int m_open = -1;
    bool m_haveClose = false;
    int m_close = -1;
};

// The classes of one buffer asked in rising order (the hits of a search):
// the scanner runs on from the last byte asked, so the whole buffer costs
// one pass however many bytes are asked about. Asking about a byte before
// the last one starts the pass again from the buffer's start.
class CLexCursor {
public:
    CLexCursor() = default;
    // [begin, end) is the buffer; end bounds the look-ahead.
    CLexCursor(const char* begin, const char* end) { Reset(begin, end); }
    void Reset(const char* begin, const char* end);
    const char* Begin() const { return m_begin; }
    const char* End() const { return m_end; }
    // The class of the byte at p (begin <= p < end).
    LexClass ClassAt(const char* p);
    bool InsideComment(const char* p) { return IsLexComment(ClassAt(p)); }

private:
    const char* m_begin = nullptr;
    const char* m_end = nullptr;
    const char* m_next = nullptr; // the next byte to classify
    LexState m_state;
    LexClass m_last = kLexCode; // the class of the byte before m_next
};

// The classes of a whole text, kept as the runs that are not code: found by
// one pass, then asked about any position in logarithmic time. The text is
// fed in pieces from its start (Feed), so it need not be contiguous.
class CLexRuns {
public:
    CLexRuns() = default;
    // One pass over a contiguous text.
    CLexRuns(const char* text, int length);

    // Feeding: bytes [at, at + n) of piece, with the bytes up to
    // piece + have (have >= n) visible for two-byte delimiters; pieces come
    // in order and join without gaps.
    void Feed(const char* piece, int n, int have, int at);
    // The state after everything fed.
    const LexState& State() const { return m_state; }

    int Length() const { return m_length; }
    // Forgets the classes from a kept state at or before pos on, so that
    // feeding goes on from there (the text there changed).
    void Truncate(int pos);
    // The class of the byte at pos (code outside the text).
    LexClass At(int pos) const;
    bool InsideComment(int pos) const { return IsLexComment(At(pos)); }
    bool InsideLiteral(int pos) const { return IsLexLiteral(At(pos)); }
    // The first position at or after pos whose class is code; the length
    // when none.
    int NextCode(int pos) const;
    // A kept state at or before pos (pos within what was fed): where it
    // stands and the state before the byte there. The bytes from there to
    // pos, scanned from it, give the state before pos.
    std::pair<int, LexState> KeptStateBefore(int pos) const;

    // Goes on with the pass over the contiguous text [text, text + length)
    // that these classes are of, up to (not including) to: the classes a
    // thread was handed with a copy of the text reach as far as the text's
    // model had come, and the same pass goes on from its state there.
    void FeedOn(const char* text, int length, int to);
    // The classes and the state at their end, without the kept states
    // (a copy to hand over with a copy of the text: fed on, it goes on as
    // the pass did; cut back, it starts again).
    CLexRuns CopyClasses() const;
    // Calls f(start, end, cls) for every run that is not code within
    // [from, to), clipped to it, in rising order.
    template <class F>
    void ForRuns(int from, int to, F f) const
    {
        auto it = std::upper_bound(m_runs.begin(), m_runs.end(), from,
                                   [](int p, const Run& r) { return p < r.start; });
        if (it != m_runs.begin() && (it - 1)->end > from)
            --it;
        for (; it != m_runs.end() && it->start < to; ++it)
            f(it->start < from ? from : it->start, it->end > to ? to : it->end, it->cls);
    }

private:
    struct Run {
        int start;
        int end; // exclusive
        LexClass cls;
    };
    void Add(int pos, LexClass c);
    std::vector<Run> m_runs;
    LexState m_state;
    int m_length = 0;
    // The state at the start of each piece fed and every kStateStep bytes.
    static const int kStateStep = 256;
    std::vector<std::pair<int, LexState>> m_starts;
};

// The classes of the whole text [text, text + length): known (a text's
// classes as far as its lexical model had come, handed over with a copy of
// it) with the same pass gone on past them to the end; one pass of its own
// when known reaches past the text (the classes of another text).
CLexRuns ClassesGoneOn(const char* text, int length, CLexRuns known);
