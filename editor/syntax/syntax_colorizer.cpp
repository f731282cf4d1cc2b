// Block comments, line comments, keywords; comment bytes stay comment.
#include "editor/syntax/syntax_colorizer.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "editor/editctl/plain_attrs.h"
#include "editor/syntax/lexer.h"
#include "editor/syntax/plain_lex.h"

int CommentAttribute(const CSyntaxTemplate* tmpl)
{
    if (!tmpl || tmpl->commentValue == -1)
        return -1;
    return tmpl->commentValue & 0xFF;
}

static void Paint(uint8_t* attr, int from, int to, int colour)
{
    if (from < to)
        std::fill(attr + from, attr + to, static_cast<uint8_t>(colour));
}

// The plain text of a stretch of lines in a text core of its own, where the
// keyword pass (the core's HighlightKeyword) and the comment passes colour
// it; the colours then go back onto the laid-out text. A row break or a
// tab's fill is never seen by any pass.
struct CPlainWindow {
    int from = 0;     // the plain position of text[0]
    std::string text; // the plain characters
    CTextState state;
    CColorEditCore core;

    bool Make(const CColorEditCore& source, int plainFrom, int plainTo)
    {
        from = plainFrom;
        text = PlainSlice(source, plainFrom, plainTo);
        // Tab width 1 and no wrap: the window's text is the plain text,
        // byte for byte, without any layout.
        core.AttachState(&state);
        core.SetTabWidth(1);
        return core.SetText(text.c_str()) == 1 && core.GetTextLength() == static_cast<int>(text.size());
    }
    uint8_t* Attr() const { return core.GetAttrBuffer(); }
    // The window's colours onto the laid-out [start, end).
    void PutBack(CColorEditCore& target, int start, int end) const
    {
        SetPlainAttrs(target, start, end, from, Attr(), static_cast<int>(text.size()));
    }
};

// A keyword that colours between two strings looks back through the whole
// text for an opener (a quote pair looks at its own line only).
static bool IsQuotePair(const SyntaxKeyword& k);
static bool LooksFarBack(const CSyntaxTemplate& tmpl)
{
    for (const SyntaxKeyword& k : tmpl.keywords)
        if ((k.value & SYNTAX_BETWEEN_STRINGS) && !IsQuotePair(k))
            return true;
    return false;
}

// The window's first plain position for colouring from plain position at:
// the line end before the line that holds it (the passes look at the byte
// before a line), or the text start when keywords look back that far.
static int LineStartBefore(const CColorEditCore& core, int at, bool wholeText)
{
    if (wholeText || at <= 0)
        return 0;
    const int line = core.PlainOffset(core.FileLineStart(core.FileLineAt(core.OffsetOfPlain(at))));
    return std::max(0, line - 1);
}

// The window's end: through the line end behind the line that holds the
// plain position before at.
static int LineEndAfter(const CColorEditCore& core, int at)
{
    const int length = PlainLength(core);
    if (at >= length)
        return length;
    const FileLine line = core.FileLineAt(core.OffsetOfPlain(at));
    return std::min(length, core.PlainOffset(core.FileLineEnd(line)) + 1);
}

// A between-strings keyword made of one quote character twice ("\";\"" or
// "';'") marks C literals: the closing quote is the first one not escaped by a
// backslash, and a literal ends with its line. Quotes in comment colour open
// nothing; a double quote enclosed in single quotes ('"') is no string while
// the template colours comments. A literal that begins above the range
// start is coloured from the range start.
static bool IsQuotePair(const SyntaxKeyword& k)
{
    return (k.value & SYNTAX_BETWEEN_STRINGS) && k.text.size() == 3 && k.text[1] == ';' &&
           k.text[0] == k.text[2] && (k.text[0] == '"' || k.text[0] == '\'');
}

static void ColourQuotedLiterals(const CPlainWindow& w, char quote, int start, int end, int colour, int comment)
{
    const char* text = w.text.c_str();
    uint8_t* attr = w.Attr();
    const int length = static_cast<int>(w.text.size());
    // From the start of the line: a literal may begin on an earlier display
    // row of it.
    int i = start;
    while (i > 0 && text[i - 1] != '\r' && text[i - 1] != '\n')
        --i;
    while (i < end) {
        if (text[i] != quote || (comment >= 0 && attr[i] == comment)) {
            ++i;
            continue;
        }
        if (comment >= 0 && quote == '"' && i > 0 && text[i - 1] == '\'' && text[i + 1] == '\'') {
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < length && text[j] != quote && text[j] != '\r' && text[j] != '\n') {
            if (text[j] == '\\' && j + 1 < length && text[j + 1] != '\r' && text[j + 1] != '\n')
                ++j;
            ++j;
        }
        const int stop = j < length && text[j] == quote ? j + 1 : j;
        Paint(attr, std::max(i, start), std::min(stop, end), colour);
        i = stop > i ? stop : i + 1;
    }
}

// A template without C comments reads quoted texts as the assembler does:
// a quote of a quote pair opens a text only outside every other text, the
// same quote closes it (a backslash escapes nothing), a line end ends it, and
// a to-line-end keyword (the ";" comment) starts only outside a text.
static bool ReadsAssemblerTexts(const CSyntaxTemplate& tmpl)
{
    if (CommentAttribute(&tmpl) >= 0)
        return false;
    for (const SyntaxKeyword& k : tmpl.keywords)
        if (IsQuotePair(k))
            return true;
    return false;
}

static bool IsWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The keyword k at text[i] (its case and whole-word options honoured).
static bool KeywordAt(const SyntaxKeyword& k, const char* text, int i, int length)
{
    const int n = static_cast<int>(k.text.size());
    if (n == 0 || i + n > length)
        return false;
    for (int j = 0; j < n; ++j) {
        const unsigned char a = static_cast<unsigned char>(text[i + j]), b = static_cast<unsigned char>(k.text[j]);
        if (a != b && !((k.value & SYNTAX_IGNORE_CASE) && std::tolower(a) == std::tolower(b)))
            return false;
    }
    if (k.value & SYNTAX_WHOLE_WORD)
        return !(i > 0 && IsWordByte(text[i - 1])) && !(i + n < length && IsWordByte(text[i + n]));
    return true;
}

// The quoted texts and to-line-end keywords of the lines of [start, end),
// read left to right as ReadsAssemblerTexts says.
static void ColourAssemblerTexts(const CPlainWindow& w, const CSyntaxTemplate& tmpl, int start, int end)
{
    const char* text = w.text.c_str();
    uint8_t* attr = w.Attr();
    const int length = static_cast<int>(w.text.size());
    // The keywords read here, in list order, and the bytes one of them can
    // start with: most bytes start none and are passed over at once.
    std::vector<const SyntaxKeyword*> texts;
    bool starts[256] = {};
    for (const SyntaxKeyword& k : tmpl.keywords) {
        const bool quotes = IsQuotePair(k);
        if (!quotes && (!(k.value & SYNTAX_TO_LINE_END) || k.text.empty()))
            continue;
        texts.push_back(&k);
        const unsigned char first = static_cast<unsigned char>(k.text[0]);
        starts[first] = true;
        if (!quotes && (k.value & SYNTAX_IGNORE_CASE)) {
            starts[static_cast<unsigned char>(std::tolower(first))] = true;
            starts[static_cast<unsigned char>(std::toupper(first))] = true;
        }
    }
    int i = start;
    while (i > 0 && !IsLineEndByte(text[i - 1]))
        --i;
    while (i < end) {
        const SyntaxKeyword* found = nullptr;
        if (starts[static_cast<unsigned char>(text[i])]) {
            for (const SyntaxKeyword* k : texts) {
                if (IsQuotePair(*k) ? text[i] == k->text[0] : KeywordAt(*k, text, i, length)) {
                    found = k;
                    break;
                }
            }
        }
        if (!found) {
            ++i;
            continue;
        }
        int stop = i + 1;
        if (IsQuotePair(*found)) {
            while (stop < length && text[stop] != text[i] && !IsLineEndByte(text[stop]))
                ++stop;
            if (stop < length && text[stop] == text[i])
                ++stop;
        } else {
            while (stop < length && !IsLineEndByte(text[stop]))
                ++stop;
        }
        Paint(attr, std::max(i, start), std::min(stop, end), found->value & SYNTAX_COLOR_MASK);
        i = stop;
    }
}

// The keywords in list order; afterwards every byte that was comment before
// is comment again, so that no keyword, string included, colours over it.
static void KeywordPass(CPlainWindow& w, const CSyntaxTemplate& tmpl, int start, int end)
{
    if (start >= end)
        return;
    uint8_t* attr = w.Attr();
    const int comment = CommentAttribute(&tmpl);
    std::vector<int> commentRuns; // [from, to) pairs
    if (comment >= 0) {
        for (int i = start; i < end;) {
            if (attr[i] != comment) {
                ++i;
                continue;
            }
            int j = i;
            while (j < end && attr[j] == comment)
                ++j;
            commentRuns.push_back(i);
            commentRuns.push_back(j);
            i = j;
        }
    }
    const bool assemblerTexts = ReadsAssemblerTexts(tmpl);
    for (const SyntaxKeyword& k : tmpl.keywords) {
        if (k.text.empty())
            continue;
        if (assemblerTexts && (IsQuotePair(k) || (k.value & SYNTAX_TO_LINE_END)))
            continue; // coloured below, texts and comments in one reading
        if (IsQuotePair(k))
            ColourQuotedLiterals(w, k.text[0], start, end, k.value & SYNTAX_COLOR_MASK, comment);
        else
            // The core takes the last offset of the range, not the one behind it.
            w.core.HighlightKeyword(k.text.c_str(), start, end - 1, static_cast<uint32_t>(k.value), comment);
    }
    if (assemblerTexts)
        ColourAssemblerTexts(w, tmpl, start, end);
    for (size_t r = 0; r < commentRuns.size(); r += 2)
        Paint(attr, commentRuns[r], commentRuns[r + 1], comment);
}

void ColorizeKeywords(CColorEditCore& core, const CSyntaxTemplate* tmpl, int start, int end)
{
    if (!tmpl || !core.State().HasBuffers())
        return;
    start = std::max(0, start);
    end = std::min(end, core.GetTextLength());
    if (start >= end)
        return;
    const int plainStart = core.PlainOffset(start), plainEnd = core.PlainOffset(end);
    CPlainWindow w;
    if (!w.Make(core, LineStartBefore(core, plainStart, LooksFarBack(*tmpl)), LineEndAfter(core, plainEnd)))
        return;
    // The attributes there stay as they are, apart from the keywords, which
    // are searched from the start of the line (a row break may cut one).
    const int plainLine = core.PlainOffset(core.FileLineStart(core.FileLineAt(start)));
    const std::vector<uint8_t> old = GetPlainAttrs(core, plainLine, plainEnd);
    std::copy(old.begin(), old.end(), w.Attr() + (plainLine - w.from));
    KeywordPass(w, *tmpl, plainLine - w.from, plainEnd - w.from);
    w.PutBack(core, start, end);
}

// The colouring of [start, end), start being the start of a line, from the
// scanner's state there (code, or inside a block comment): comments by one
// forward pass of the scanner, then the keywords.
static void ColourFromLineStart(CPlainWindow& w, const CSyntaxTemplate& tmpl, int start, int end, LexState state)
{
    const char* text = w.text.c_str();
    uint8_t* attr = w.Attr();
    const uint8_t comment = static_cast<uint8_t>(CommentAttribute(&tmpl));
    LexScan(text + start, text + end, text + w.text.size(), state, [&](const char* p, LexClass k) {
        if (IsLexComment(k))
            attr[p - text] = comment;
    });
    KeywordPass(w, tmpl, start, end);
}

namespace {
int ColorizePiece(CColorEditCore& core, const CSyntaxTemplate* tmpl, int start, int end, CTextLex* lex);
}

int ColorizeRange(CColorEditCore& core, const CSyntaxTemplate* tmpl, int start, int end, CTextLex* lex, int piece)
{
    const int length = core.GetTextLength();
    if (start == -1)
        start = core.m_nTopOffset;
    if (end == -1)
        end = core.GetPageEndOffset();
    start = std::max(0, std::min(start, length));
    end = std::min(end, length);
    if (start >= end)
        return -1;
    piece = std::max(piece, 1);
    // One model for every piece: each piece's start state is then read on
    // from the one before, not from the text's start again.
    CTextLex own;
    lex = &LexFor(core, lex, own);
    for (int from = start; from < end;) {
        int to = end;
        if (end - from > piece) {
            // The start of the line that holds the piece's end, or of the
            // next line when one line is longer than a piece.
            const FileLine line = core.FileLineAt(from + piece);
            to = core.FileLineStart(line);
            if (to <= from) {
                to = core.FileLineStart(FileLine(line.Value() + 1));
                if (to <= from || to > end)
                    to = end;
            }
        }
        ColorizePiece(core, tmpl, from, to, lex);
        from = to;
    }
    return 0;
}

namespace {

int ColorizePiece(CColorEditCore& core, const CSyntaxTemplate* tmpl, int start, int end, CTextLex* lex)
{
    if (!core.State().HasBuffers())
        return 0;
    if (!tmpl) {
        SetPlainAttrs(core, start, end, 0, nullptr, 0); // colour 0 throughout
        return 0;
    }
    // The colours of [start, end) are those of its file lines coloured from
    // their start: a row break may cut a keyword, a comment mark or a line
    // comment's row, and the colours must not depend on where rows start.
    const int plainStart = core.PlainOffset(start), plainEnd = core.PlainOffset(end);
    const int plainLine = core.PlainOffset(core.FileLineStart(core.FileLineAt(start)));
    const int comment = CommentAttribute(tmpl);
    CPlainWindow w;
    if (!w.Make(core, LineStartBefore(core, plainStart, LooksFarBack(*tmpl)), LineEndAfter(core, plainEnd)))
        return 0;
    if (comment < 0 || tmpl->keywords.empty()) {
        KeywordPass(w, *tmpl, plainLine - w.from, plainEnd - w.from);
        w.PutBack(core, core.RowStart(core.RowAt(start)), end);
        return 0;
    }
    // Whether the line starts in a comment: from the text's model.
    CTextLex own;
    const LexState st = LexFor(core, lex, own).StateBefore(core, plainLine);
    ColourFromLineStart(w, *tmpl, plainLine - w.from, plainEnd - w.from, st);
    w.PutBack(core, start, end);
    return 0;
}

} // namespace

int RecolourForPaint(CColorEditCore& core, const CSyntaxTemplate* tmpl, bool colouring, int paintStart,
                     CTextLex* lex)
{
    if (paintStart != -1) {
        paintStart = core.RowStart(core.RowAt(paintStart));
    }
    if (colouring)
        ColorizeRange(core, tmpl, paintStart, -1, lex);
    return paintStart;
}
