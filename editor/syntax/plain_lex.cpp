// The plain text of a core and the classes of it.
#include "editor/syntax/plain_lex.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/syntax/directive_walk.h"
#include "editor/syntax/lex_map.h"
#include "editor/syntax/lexical.h"
#include "editor/syntax/text_tools.h"

std::string PlainSlice(const CColorEditCore& core, int from, int to)
{
    if (!core.State().HasBuffers())
        return std::string();
    return core.Plain().Slice(PlainPos(from), PlainPos(to));
}

int PlainLength(const CColorEditCore& core)
{
    return core.State().HasBuffers() ? core.Plain().Length() : 0;
}

std::string SelectedPlain(const CColorEditCore& core)
{
    const CTextState& s = core.State();
    const int a = std::min(s.selStart, s.selEnd), b = std::max(s.selStart, s.selEnd);
    return PlainSlice(core, core.PlainOffset(a), core.PlainOffset(b));
}

// How far a question past the classified text classifies ahead: rising
// questions then cost one pass, and one after an edit little more than it
// needs.
static const int kAhead = 512;

CTextLex::CTextLex(CTextDocument& document) : m_state(&document.State()), m_told(true) {}

void CTextLex::DocumentChanged(CTextDocument&, const TextDocumentEvent& event)
{
    if (!m_runs)
        return;
    if (event.kind == TextDocumentEvent::kTextReplaced) {
        m_runs.reset();
    } else if (event.kind == TextDocumentEvent::kTextChanged) {
        // The byte in front of the edit looked at the first one it changed.
        m_runs->Truncate(event.at.Value() - 1);
        m_length += event.inserted - event.removed;
    }
}

void CTextLex::Follow(const CColorEditCore& core)
{
    const CTextState& s = core.State();
    if (m_told && m_state == &s) {
        // Every change was told; a plain length other than the one told of
        // is a change that was not, and the classes start again.
        const int length = PlainLength(core);
        if (!m_runs || m_length != length) {
            m_runs = std::make_unique<CLexRuns>();
            m_length = length;
        }
        return;
    }
    if (m_runs && m_state == &s && m_version == s.version && m_length == s.length)
        return;
    m_runs = std::make_unique<CLexRuns>();
    m_told = false;
    m_state = &s;
    m_version = s.version;
    m_length = s.length;
}

void CTextLex::Edited(const CColorEditCore& core, int at, uint32_t before)
{
    const CTextState& s = core.State();
    if (m_told || !m_runs || m_state != &s || m_version != before)
        return;
    m_runs->Truncate(at - 1);
    m_version = s.version;
    m_length = s.length;
}

void CTextLex::Extend(const CColorEditCore& core, int to)
{
    CLexRuns& runs = *m_runs;
    if (to <= runs.Length())
        return;
    ForPlainPieces(core, runs.Length(), to,
                   [&](const char* piece, int n, int have, int at) { runs.Feed(piece, n, have, at); });
}

const CLexRuns& CTextLex::Runs(const CColorEditCore& core)
{
    Follow(core);
    Extend(core, PlainLength(core));
    return *m_runs;
}

CLexRuns CTextLex::Known(const CColorEditCore& core, int atLeast)
{
    Follow(core);
    Extend(core, std::min(PlainLength(core), atLeast));
    return m_runs->CopyClasses();
}

LexClass CTextLex::ClassAt(const CColorEditCore& core, int pos)
{
    Follow(core);
    if (pos < 0)
        return kLexCode;
    // A step ahead at a time, so that rising questions cost one pass (and
    // a question after an edit classifies little more than it needs).
    if (pos >= m_runs->Length())
        Extend(core, std::min(PlainLength(core), std::max(pos + 1, m_runs->Length() + kAhead)));
    return m_runs->At(pos);
}

LexState CTextLex::StateBefore(const CColorEditCore& core, int pos)
{
    Follow(core);
    const int length = PlainLength(core);
    pos = std::min(pos, length);
    if (pos <= 0)
        return LexState();
    // The byte before pos looked at the one at pos.
    if (pos >= m_runs->Length())
        Extend(core, std::min(length, std::max(pos + 1, m_runs->Length() + kAhead)));
    const std::pair<int, LexState> kept = m_runs->KeptStateBefore(pos);
    LexState state = kept.second;
    ForPlainPieces(core, kept.first, pos, [&](const char* piece, int n, int have, int) {
        state = LexScan(piece, piece + n, piece + have, state, [](const char*, LexClass) {});
    });
    return state;
}

CTextLex* DocumentLex(const CColorEditCore& core)
{
    CTextDocument* document = core.Document();
    return document ? &document->Part<CTextLex>() : nullptr;
}

CTextLex& LexFor(const CColorEditCore& core, CTextLex* given, CTextLex& own)
{
    if (given)
        return *given;
    CTextLex* kept = DocumentLex(core);
    return kept ? *kept : own;
}

LexClass PlainClassAt(const CColorEditCore& core, PlainPos pos, CTextLex* lex)
{
    if (!lex)
        lex = DocumentLex(core);
    if (lex)
        return lex->ClassAt(core, pos.Value());
    // One pass up to the position, no further (the last piece carries the
    // byte behind it for a two-byte delimiter).
    LexState state;
    LexClass cls = kLexCode;
    const int at = pos.Value();
    if (at < 0 || at >= PlainLength(core))
        return kLexCode;
    ForPlainPieces(core, 0, at + 1, [&](const char* piece, int n, int have, int) {
        for (int i = 0; i < n; ++i)
            cls = LexStep(state, piece + i, piece + std::max(n, have));
    });
    return cls;
}

bool PlainInComment(const CColorEditCore& core, PlainPos pos, CTextLex* lex)
{
    return IsLexComment(PlainClassAt(core, pos, lex));
}

namespace {

int PlainOf(const CColorEditCore& core, int offset)
{
    return core.PlainOffset(offset);
}

int OffsetOf(const CColorEditCore& core, int plain)
{
    return plain < 0 ? -1 : core.OffsetOfPlain(plain);
}

// The plain position where the file line holding a plain position starts.
int PlainLineStart(const CColorEditCore& core, int plain)
{
    return core.PlainLineStart(core.FileLineAt(PlainPos(plain))).Value();
}

} // namespace

bool TextInComment(const CColorEditCore& core, int offset, CTextLex* lex)
{
    return PlainInComment(core, core.PlainAt(offset), lex);
}

bool TextInString(const CColorEditCore& core, int offset)
{
    return IsLexLiteral(PlainClassAt(core, core.PlainAt(offset)));
}

bool TextIsPreprocessorLine(const CColorEditCore& core, int offset)
{
    const int at = PlainOf(core, offset);
    const int line = PlainLineStart(core, at);
    const std::string text = PlainSlice(core, line, at + 1);
    if (at - line >= static_cast<int>(text.size()) && at - line > 0)
        return false;
    return IsPreprocessorLine(text.c_str() + std::min<size_t>(at - line, text.size()), text.c_str());
}

namespace {

// --- reading outwards from a place -------------------------------------------
// A command about one place (a bracket's partner, the directive that matches,
// the comment mark before) reads the plain text from that place outwards, in
// pieces that grow as the search goes on, so that its cost grows with the
// distance to the answer and never holds a copy of the whole text.

const int kFirstPiece = 1 << 12;
const int kLargestPiece = 1 << 20;

// The plain text from `from` forwards, classified from the scanner state
// before it; the bytes up to `to` may be looked at for two-byte delimiters.
// visit(pos, byte, class) returns true to stop; the position where it did,
// or -1.
template <class Visit>
int ScanForward(const CColorEditCore& core, int from, int to, LexState state, Visit visit)
{
    int size = kFirstPiece;
    for (int at = std::max(from, 0); at < to;) {
        const int n = std::min(size, to - at);
        const std::string piece = PlainSlice(core, at, std::min(at + n + 1, to));
        const char* p = piece.c_str();
        const char* limit = p + piece.size();
        for (int i = 0; i < n; ++i)
            if (visit(at + i, p[i], LexStep(state, p + i, limit)))
                return at + i;
        at += n;
        size = std::min(size * 2, kLargestPiece);
    }
    return -1;
}

// The plain text below `hi` backwards, in windows that begin at line starts
// and double as the search goes on: search(w, hi) looks at the candidates in
// [w, hi) and returns a plain position or -1. Stops below lower.
template <class Search>
int SearchBackInLines(const CColorEditCore& core, int hi, int lower, Search search)
{
    lower = std::max(lower, 0);
    int size = kFirstPiece;
    while (hi > lower) {
        const int w = core.PlainLineStart(core.FileLineAt(PlainPos(std::max(0, hi - size)))).Value();
        const int hit = search(w, hi);
        if (hit >= 0 || w <= lower)
            return hit;
        hi = w;
        size = std::min(size * 2, kLargestPiece);
    }
    return -1;
}

// FindLastCommentOpen(offset, lower, text) on the plain text, whose byte
// behind offset is looked at as well.
int LastCommentOpen(const CColorEditCore& core, int offset, int lower)
{
    return SearchBackInLines(core, offset + 1, lower, [&](int w, int hi) {
        const std::string t = PlainSlice(core, w, hi + 1);
        const int hit = FindLastCommentOpen(hi - 1 - w, std::max(lower - w, 0), t.c_str());
        return hit < 0 ? -1 : hit + w;
    });
}

// FindLastCommentClose(offset, lower, text) on the plain text.
int LastCommentClose(const CColorEditCore& core, int offset, int lower)
{
    return SearchBackInLines(core, offset - 1, lower, [&](int w, int hi) {
        const std::string t = PlainSlice(core, w, hi + 1);
        const int hit = FindLastCommentClose(hi - w + 1, std::max(lower - w, 0), t.c_str());
        return hit < 0 ? -1 : hit + w;
    });
}

// The plain text of the file line that holds pos, from its start up to
// (not including) pos + ahead; *start gets where it starts.
std::string LineUpTo(const CColorEditCore& core, int pos, int ahead, int* start)
{
    *start = PlainLineStart(core, pos);
    return PlainSlice(core, *start, pos + ahead);
}

// LexStateBefore(text + pos, text) on the plain text: the position's line
// scanned from its start, which lies in a block comment when the comment
// searches back from it say so.
LexState LineStateBefore(const CColorEditCore& core, int pos, const std::string& line, int lineAt)
{
    const char* t = line.c_str();
    const char* p = t + (pos - lineAt);
    const char* from = LexLineStart(p, t);
    const int at = lineAt + static_cast<int>(from - t);
    LexState s;
    if (at > 0) {
        const int open = LastCommentOpen(core, at - 1, 0);
        if (open >= 0 && LastCommentClose(core, at, 0) < open + 2)
            s.cls = kLexBlockComment;
    }
    return LexScan(from, p, p + 1, s, [](const char*, LexClass) {});
}

LexState LineStateBefore(const CColorEditCore& core, int pos)
{
    int lineAt = 0;
    const std::string line = LineUpTo(core, pos, 1, &lineAt);
    return LineStateBefore(core, pos, line, lineAt);
}

// The plain text read a byte at a time near the last bytes read, with the
// classes of the text's model: the reader of the #if/#else/#endif walk.
class CPlainReader {
public:
    CPlainReader(const CColorEditCore& core, CTextLex& lex) : core_(core), lex_(lex), length_(PlainLength(core)) {}
    int Length() const { return length_; }
    char operator[](int pos)
    {
        if (pos < 0 || pos >= length_)
            return 0;
        if (pos < base_ || pos >= base_ + static_cast<int>(piece_.size())) {
            base_ = pos / kFirstPiece * kFirstPiece;
            piece_ = PlainSlice(core_, base_, base_ + kFirstPiece);
        }
        return piece_[static_cast<size_t>(pos - base_)];
    }
    bool InsideComment(int pos) { return IsLexComment(lex_.ClassAt(core_, pos)); }
    bool InsideString(int pos) { return IsLexLiteral(lex_.ClassAt(core_, pos)); }

private:
    const CColorEditCore& core_;
    CTextLex& lex_;
    int length_;
    int base_ = 0;
    std::string piece_;
};

char ClosingOf(char c) { return c == '(' ? ')' : c == '[' ? ']' : c == '{' ? '}' : 0; }
char OpeningOf(char c) { return c == ')' ? '(' : c == ']' ? '[' : c == '}' ? '{' : 0; }

// The partner search from a bracket (same) for its partner forwards from
// the state behind it; brackets in literals never count, with skipComments
// those in comments do not either.
int PartnerForward(const CColorEditCore& core, int at, char same, char partner, bool skipComments, LexState state)
{
    int depth = 1;
    return ScanForward(core, at + 1, PlainLength(core), state, [&](int, char c, LexClass cls) {
        if ((c != same && c != partner) || IsLexLiteral(cls) || (skipComments && IsLexComment(cls)))
            return false;
        if (c == same) {
            ++depth;
            return false;
        }
        return --depth == 0;
    });
}

} // namespace

int PlainClosingBracket(const CColorEditCore& core, int at, bool skipComments, CTextLex* lex)
{
    const int length = PlainLength(core);
    if (at < 0 || at >= length)
        return -1;
    const std::string here = PlainSlice(core, at, at + 2);
    const char same = here[0];
    const char partner = ClosingOf(same);
    if (!partner)
        return -1;
    // The classes of a pass from the text's start, kept by the model; a
    // bracket that is not code is judged from its own line, as the
    // backward comment searches see it.
    CTextLex own;
    LexState state = LexFor(core, lex, own).StateBefore(core, at);
    if (LexStep(state, here.c_str(), here.c_str() + here.size()) != kLexCode) {
        state = LineStateBefore(core, at);
        LexStep(state, here.c_str(), here.c_str() + here.size());
    }
    return PartnerForward(core, at, same, partner, skipComments, state);
}

namespace {

// The last opening bracket open before the plain position at that no
// closing one behind it (and before at) closes, read backwards a window at
// a time: each is classified forwards from the kept state at its start
// (the model keeps them). -1 when none.
int OpenBefore(const CColorEditCore& core, int at, char open, char close, bool skipComments, CTextLex& kept)
{
    const int kWindow = 1 << 16;
    int depth = 0;
    std::vector<LexClass> classes;
    for (int hi = at; hi > 0;) {
        const int lo = (hi - 1) / kWindow * kWindow;
        const std::string piece = PlainSlice(core, lo, hi + 1);
        const char* p = piece.c_str();
        classes.resize(static_cast<size_t>(hi - lo));
        LexScan(p, p + (hi - lo), p + piece.size(), kept.StateBefore(core, lo),
                [&](const char* q, LexClass c) { classes[static_cast<size_t>(q - p)] = c; });
        for (int i = hi - lo; i-- > 0;) {
            const char c = p[i];
            const LexClass cls = classes[static_cast<size_t>(i)];
            if ((c != close && c != open) || IsLexLiteral(cls) || (skipComments && IsLexComment(cls)))
                continue;
            if (c == close)
                ++depth;
            else if (depth-- == 0)
                return lo + i;
        }
        hi = lo;
    }
    return -1;
}

} // namespace

int PlainOpeningBracket(const CColorEditCore& core, int at, bool skipComments, CTextLex* lex)
{
    if (at <= 0 || at >= PlainLength(core))
        return -1;
    const char same = PlainSlice(core, at, at + 1)[0];
    const char partner = OpeningOf(same);
    if (!partner)
        return -1;
    CTextLex own;
    return OpenBefore(core, at, partner, same, skipComments, LexFor(core, lex, own));
}

int TextBracketBalance(const CColorEditCore& core, int from, int to, char bracket)
{
    const int a = PlainOf(core, from);
    const int b = std::min(PlainLength(core), to < 0 ? PlainLength(core) : PlainOf(core, std::max(to, from)));
    if (a > b || a < 0)
        return 0;
    if (a == b)
        return 0;
    // The state at from as the text's model gives it, then the range
    // itself, with nothing visible behind it.
    const char partner = ClosingOf(bracket);
    int balance = 0;
    CTextLex own;
    ScanForward(core, a, b, LexFor(core, nullptr, own).StateBefore(core, a), [&](int, char c, LexClass cls) {
        if (cls != kLexCode)
            return false;
        if (c == bracket)
            ++balance;
        else if (partner && c == partner)
            --balance;
        return false;
    });
    return balance;
}

int TextFindCommentOpen(const CColorEditCore& core, int from, int to)
{
    const int a = PlainOf(core, std::max(from, 0));
    const int b = to < 0 ? PlainLength(core) : PlainOf(core, to);
    const int line = PlainLineStart(core, a);
    const std::string text = PlainSlice(core, line, b + 1);
    const int hit = FindCommentOpen(a - line, b - line, text.c_str());
    return hit < 0 ? -1 : OffsetOf(core, hit + line);
}

int TextFindCommentClose(const CColorEditCore& core, int from, int to)
{
    const int a = PlainOf(core, std::max(from, 0));
    const int b = to < 0 ? PlainLength(core) : PlainOf(core, to);
    const std::string text = PlainSlice(core, a, b + 1);
    const int hit = FindCommentClose(0, b - a, text.c_str());
    return hit < 0 ? -1 : OffsetOf(core, hit + a);
}

int TextFindLastCommentOpen(const CColorEditCore& core, int position, int lowerBound)
{
    const int at = PlainOf(core, position);
    // The text up to the byte behind the position, as the search looks at it.
    const int last = std::min(at, std::min(at + 2, PlainLength(core)) - 1);
    return OffsetOf(core, LastCommentOpen(core, last, PlainOf(core, std::max(lowerBound, 0))));
}

int TextFindLastCommentClose(const CColorEditCore& core, int position, int lowerBound)
{
    const int at = PlainOf(core, position);
    const int last = std::min(at, std::min(at + 1, PlainLength(core)));
    return OffsetOf(core, LastCommentClose(core, last, PlainOf(core, std::max(lowerBound, 0))));
}

int TextBracketPartner(const CColorEditCore& core, int offset, bool skipComments, CTextLex* lex)
{
    const int at = PlainOf(core, offset);
    if (at < 0 || at >= PlainLength(core))
        return -1;
    int hit = PlainClosingBracket(core, at, skipComments, lex);
    if (hit < 0)
        hit = PlainOpeningBracket(core, at, skipComments, lex);
    return OffsetOf(core, hit);
}

int TextEnclosingBracket(const CColorEditCore& core, int offset, char open, bool skipComments, CTextLex* lex)
{
    const char close = ClosingOf(open);
    if (!close)
        return -1;
    // The bracket still open at the position: read backwards from it, a
    // closing bracket passed over hides one opening bracket before it (as
    // one pass from the text's start, which passes over closing brackets
    // that close nothing, finds it).
    const int to = std::min(PlainOf(core, std::max(offset, 0)), PlainLength(core));
    CTextLex own;
    return OffsetOf(core, OpenBefore(core, to, open, close, skipComments, LexFor(core, lex, own)));
}

char TextCharAt(const CColorEditCore& core, int offset)
{
    if (!core.State().HasBuffers())
        return 0;
    return static_cast<char>(core.Plain().At(core.PlainAt(offset)));
}

int NearestOnLine(const CColorEditCore& core, int caret, const char* set, bool skipFirst, char* found)
{
    if (!core.State().HasBuffers())
        return -1;
    const FilePlace place = core.PlaceAt(caret);
    const std::string line = core.FileLineText(place.line);
    const int column = std::min(place.column, static_cast<int>(line.size()) - 1);
    for (int i = column; i >= (skipFirst ? 1 : 0); --i) {
        if (!std::strchr(set, line[static_cast<size_t>(i)]) || !line[static_cast<size_t>(i)])
            continue;
        if (found)
            *found = line[static_cast<size_t>(i)];
        return core.OffsetAt(FilePlace{place.line, i});
    }
    return -1;
}

int TextFindMatchingDirective(const CColorEditCore& core, int pos, const char* target, int direction)
{
    CTextLex own;
    CPlainReader text(core, LexFor(core, nullptr, own));
    return OffsetOf(core, directive_walk::Matching(text, text.Length(), PlainOf(core, pos), target, direction));
}

int TextDirectiveOnLine(const CColorEditCore& core, int offset, char& a, char& b)
{
    a = b = 0;
    if (!core.State().HasBuffers())
        return -1;
    const FileLine line = core.FileLineAt(offset);
    const std::string text = core.FileLineText(line);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i >= text.size() || text[i] != '#')
        return -1;
    size_t w = i + 1;
    while (w < text.size() && (text[w] == ' ' || text[w] == '\t'))
        ++w;
    a = w < text.size() ? text[w] : 0;
    b = w + 1 < text.size() ? text[w + 1] : 0;
    return core.OffsetAt(FilePlace{line, static_cast<int>(i)});
}
