#include "editor/browser/function_memo.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether the whole lines [from, to) of text can change without changing
// anything the parse reads outside them. A line starts in code or in a
// block comment (literals and line comments end with their line); without
// "/*" and "*/" it ends in the state it started in, whatever quotes and
// "//" it holds. Without braces and "#" it opens, closes and joins nothing
// the walk counts; without a backslash at a line's end it continues no
// directive onto the next line; without "class" it names no class.
bool QuietLines(const std::string& text, size_t from, size_t to)
{
    const char* begin = text.data() + from;
    const char* end = text.data() + to;
    for (const char* p = begin; p < end; ++p) {
        const char c = *p;
        if (c == '{' || c == '}' || c == '#' || c == '\n' || c == 0)
            return false;
        if (c == '\\' && (p + 1 == end || p[1] == '\r'))
            return false;
        if ((c == '/' && p + 1 < end && p[1] == '*') || (c == '*' && p + 1 < end && p[1] == '/'))
            return false;
    }
    return std::search(begin, end, "class", "class" + 5) == end;
}

// The length of the common start of a and b (n bytes each), or of their
// common end when backwards: memcmp over blocks finds the block that
// differs, then its bytes are walked.
size_t CommonRun(const char* a, const char* b, size_t n, bool backwards)
{
    const size_t kBlock = 4096;
    size_t same = 0;
    while (n - same >= kBlock) {
        const size_t at = backwards ? n - same - kBlock : same;
        if (std::memcmp(a + at, b + at, kBlock) != 0)
            break;
        same += kBlock;
    }
    while (same < n) {
        const size_t at = backwards ? n - 1 - same : same;
        if (a[at] != b[at])
            break;
        ++same;
    }
    return same;
}

} // namespace

FunctionBranch CFunctionListMemo::Update(std::string& text, DocumentId document, const std::string& path)
{
    m_reused = m_valid && document == m_document && path == m_path && Reuse(text);
    if (!m_reused) {
        m_bodies.clear();
        const int count = FindCFunctions(text.c_str(), text.size(), document, path, m_found, &m_bodies);
        // A parse that stopped early (a body without its end) answers
        // nothing about the bodies after; neither does a text with LF
        // line ends, whose lines the comparison does not count.
        m_valid = count > 0 && !std::memchr(text.data(), '\n', text.size());
    }
    m_text.swap(text);
    m_document = document;
    m_path = path;
    return MakeCBranch(m_found, document);
}

bool CFunctionListMemo::Reuse(const std::string& now)
{
    const std::string& was = m_text;
    const size_t shorter = std::min(was.size(), now.size());
    const size_t start = CommonRun(was.data(), now.data(), shorter, false);
    if (start == was.size() && start == now.size())
        return true;
    const size_t tail = CommonRun(was.data() + was.size() - (shorter - start),
                                  now.data() + now.size() - (shorter - start), shorter - start, true);
    const size_t wasEnd = was.size() - tail, nowEnd = now.size() - tail;
    // The whole lines the change touches, in each text.
    size_t lineStart = start;
    while (lineStart > 0 && was[lineStart - 1] != '\r')
        --lineStart;
    const size_t wasLinesEnd = std::min(was.find('\r', wasEnd), was.size());
    const size_t nowLinesEnd = std::min(now.find('\r', nowEnd), now.size());
    if (!QuietLines(was, lineStart, wasLinesEnd) || !QuietLines(now, lineStart, nowLinesEnd))
        return false;
    // Inside one body: the last body opened before the change closes after
    // it (the lines hold no brace, so neither brace is on them).
    auto body = std::upper_bound(m_bodies.begin(), m_bodies.end(), std::make_pair(start, size_t(0)));
    if (body == m_bodies.begin())
        return false;
    --body;
    if (body->first >= lineStart || body->second < wasLinesEnd)
        return false;
    // Lines below the change's last line in the old text move; the records'
    // lines are above the body's first line or at its last line or below.
    const long long lastLine = std::count(was.begin(), was.begin() + static_cast<std::ptrdiff_t>(wasLinesEnd), '\r');
    const int added = static_cast<int>(std::count(now.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                                  now.begin() + static_cast<std::ptrdiff_t>(nowLinesEnd), '\r') -
                                       std::count(was.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                                  was.begin() + static_cast<std::ptrdiff_t>(wasLinesEnd), '\r'));
    for (FoundCFunction& f : m_found) {
        if (f.record.firstLine > lastLine)
            f.record.firstLine += added;
        if (f.record.lastLine > lastLine)
            f.record.lastLine += added;
    }
    const size_t grown = nowEnd - wasEnd; // modulo arithmetic: a shrink wraps back
    for (auto b = body; b != m_bodies.end(); ++b) {
        if (b != body)
            b->first += grown;
        b->second += grown;
    }
    return true;
}
