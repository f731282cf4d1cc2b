/*
 * Reads and writes the text values of a workspace file without touching any window. The helpers at
 * the top (lower-casing, bounded number reading, comma split and join) serve the entry parsers
 * below. Open-file entries and "ActFile" are read from the right, so a path that holds commas
 * comes back whole. The list helpers compare paths through a StoredPathRule, which is the
 * case-blind spelling rule unless the caller passes another.
 */
#include "editor/shell/workspace_file.h"

#include "editor/shell/bar_code.h"

#include <cctype>
#include <cstdio>

namespace {

// Each char is cast to unsigned char before std::tolower, because passing a negative char value to
// it is undefined.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Reads decimal digits with an optional leading "-", or bare hex digits with no sign; fails on
// empty text, a stray character, or a magnitude above limit.
bool is_number(const std::string& text, bool hex, unsigned long long limit, unsigned long long& out)
{
    size_t i = 0;
    bool negative = false;
    if (!hex && !text.empty() && text[0] == '-') {
        negative = true;
        i = 1;
    }
    // The digit cap keeps v far below 2^64 before the limit check: ten decimal digits reach at
    // most 9999999999.
    if (i >= text.size() || text.size() - i > (hex ? 8u : 10u))
        return false;
    unsigned long long v = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (hex ? !std::isxdigit(c) : !std::isdigit(c))
            return false;
        v = v * (hex ? 16 : 10) + static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    if (v > limit)
        return false;
    // A negative value comes out in two's complement: "-5" gives v = 5 and out = 2^64 - 5, which
    // read_fields casts back to a long of -5; the limit applies to the magnitude, so "-2147483648"
    // is refused.
    out = negative ? static_cast<unsigned long long>(-static_cast<long long>(v)) : v;
    return true;
}

// Always yields at least one part: "" gives {""}, "a," gives {"a", ""}, "a,,b" gives {"a", "",
// "b"}.
std::vector<std::string> split_commas(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

// The first count parts, joined again by their commas.
std::string join_commas(const std::vector<std::string>& parts, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += (i ? "," : "") + parts[i];
    return text;
}

// Whether fields are the position fields of an entry (a prefix of them);
// fills entry when they are.
bool read_fields(const std::vector<std::string>& fields, size_t from, OpenFileEntry& entry)
{
    // Fields 0 and 1 are signed decimals within 31 bits, 2 and 3 are hex within 32 bits, and 4 is
    // any single character; zero fields succeed with fields = 0 and bare false.
    const size_t count = fields.size() - from;
    if (count > 5)
        return false;
    OpenFileEntry e;
    for (size_t i = 0; i < count; ++i) {
        const std::string& f = fields[from + i];
        unsigned long long v = 0;
        if (i < 2) {
            if (!is_number(f, false, 0x7FFFFFFFull, v))
                return false;
            (i == 0 ? e.topLine : e.caret) = static_cast<long>(static_cast<long long>(v));
        } else if (i < 4) {
            if (!is_number(f, true, 0xFFFFFFFFull, v))
                return false;
            (i == 2 ? e.timeLow : e.timeHigh) = static_cast<uint32_t>(v);
        } else {
            if (f.size() != 1)
                return false;
            e.state = f[0];
        }
    }
    e.fields = static_cast<int>(count);
    e.bare = false;
    entry = e;
    return true;
}

} // namespace

// Only 'm' and 'M' are written as a state; ",P" follows the state, so "a.c" with top 10, caret
// 250, times 0x1A and 0x2B, state 'M' and plain set gives "a.c,10,250,1A,2B,M,P".
std::string FormatOpenFileEntry(const OpenFileEntry& entry)
{
    char tail[80];
    std::snprintf(tail, sizeof tail, ",%ld,%ld,%lX,%lX", entry.topLine, entry.caret,
                  static_cast<unsigned long>(entry.timeLow), static_cast<unsigned long>(entry.timeHigh));
    std::string text = entry.path + tail;
    if (entry.state == 'm' || entry.state == 'M')
        text += std::string(",") + entry.state;
    if (entry.plain)
        text += ",P";
    return text;
}

namespace {

OpenFileEntry parse_entry(const std::string& value);

} // namespace

OpenFileEntry ParseOpenFileEntry(const std::string& value)
{
    // The mark of the plain form after the four or five fields; a value
    // whose rest is no such entry keeps its last part.
    const size_t mark = value.size() >= 2 ? value.size() - 2 : std::string::npos;
    if (mark != std::string::npos && value.compare(mark, 2, ",P") == 0) {
        OpenFileEntry e = parse_entry(value.substr(0, mark));
        // "x,P" cuts to "x", which reads as a bare path, so the whole value is parsed again and
        // stays the bare path "x,P".
        if (!e.bare && e.fields >= 4) {
            e.plain = true;
            return e;
        }
    }
    return parse_entry(value);
}

namespace {

OpenFileEntry parse_entry(const std::string& value)
{
    OpenFileEntry entry;
    const std::vector<std::string> parts = split_commas(value);
    // The writer puts four fields behind the path, and a fifth only for the
    // states "m" and "M": read from the right, its own fields are found
    // whatever the path's end looks like.
    for (size_t count : {size_t(5), size_t(4)}) {
        if (parts.size() <= count || (count == 5 && parts.back() != "m" && parts.back() != "M"))
            continue;
        // "c:\a,b.c,3,40,1F,2E" splits into six parts; five fields are skipped because the last
        // part is no state, and four taken from part 2 leave the path "c:\a,b.c".
        const size_t at = parts.size() - count;
        OpenFileEntry e;
        if (!read_fields(parts, at, e))
            continue;
        e.path = join_commas(parts, at);
        return e;
    }
    if (parts.size() > 1) {
        // Other forms (entries edited by hand): a split that gives four or
        // five fields wins; a shorter tail only when none has.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t at = 1; at < parts.size(); ++at) {
                const size_t count = parts.size() - at;
                if (pass == 0 && count < 4)
                    break;
                OpenFileEntry e;
                // An empty tail (a value ending in a comma) is a path with no fields.
                bool ok = (count == 1 && parts[at].empty()) ? (e.bare = false, true)
                                                             : read_fields(parts, at, e);
                if (!ok)
                    continue;
                e.path = join_commas(parts, at);
                return e;
            }
        }
    }
    // No split gave fields: the whole value is a bare path with zero positions.
    entry.path = value;
    return entry;
}

} // namespace

std::string FormatActFile(const std::string& path, bool maximized)
{
    if (maximized)
        return path + ",M";
    // A name that ends in "," or in "," and a letter ("main.c,v") would be
    // read with its end taken for the state: an empty state follows it.
    const size_t comma = path.rfind(',');
    // "main.c,v" becomes "main.c,v,", which ParseActFile reads back as path "main.c,v" with state
    // 0.
    if (comma != std::string::npos && (comma + 1 == path.size() || comma + 2 == path.size()))
        return path + ",";
    return path;
}

// The state may be any letter, not only 'M'; a single trailing comma is dropped and only the comma
// itself.
void ParseActFile(const std::string& value, std::string& path, char& state)
{
    state = 0;
    path = value;
    size_t comma = value.rfind(',');
    if (comma != std::string::npos && comma + 2 == value.size() &&
        std::isalpha(static_cast<unsigned char>(value[comma + 1]))) {
        state = value[comma + 1];
        path = value.substr(0, comma);
    } else if (comma != std::string::npos && comma + 1 == value.size()) {
        path = value.substr(0, comma);
    }
}

// Upper-case hex without padding, e.g. low 0x1A and high 0x2B give "1A,2B".
std::string FormatFileTime(uint32_t low, uint32_t high)
{
    char text[40];
    std::snprintf(text, sizeof text, "%lX,%lX", static_cast<unsigned long>(low),
                  static_cast<unsigned long>(high));
    return text;
}

// Only spaces at the two ends are trimmed: " 1A,2B " reads, "1A, 2B" does not. low and high are
// left as they were on failure.
bool ParseFileTime(const std::string& value, uint32_t& low, uint32_t& high)
{
    std::string text = value;
    while (!text.empty() && text.front() == ' ')
        text.erase(text.begin());
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    std::vector<std::string> parts = split_commas(text);
    unsigned long long l = 0, h = 0;
    if (parts.size() != 2 || !is_number(parts[0], true, 0xFFFFFFFFull, l) ||
        !is_number(parts[1], true, 0xFFFFFFFFull, h))
        return false;
    low = static_cast<uint32_t>(l);
    high = static_cast<uint32_t>(h);
    return true;
}

// Only "\" counts as a separator, so a path without one gives an empty directory; the result is
// lower case, and so are the directories that ExpandStoredPath builds from it.
std::string WorkspaceDirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : lower(path.substr(0, slash));
}

// With directory "c:\proj", ".\src\a.c" becomes "c:\proj\src\a.c".
std::string ExpandStoredPath(const std::string& workspaceDir, const std::string& entry)
{
    if (!entry.empty() && entry[0] == '.')
        return workspaceDir + entry.substr(1);
    return entry;
}

bool StoredPathRule::Same(const std::string& a, const std::string& b) const
{
    // The size test rejects most pairs before both strings are copied and lowered.
    return a.size() == b.size() && lower(a) == lower(b);
}

const StoredPathRule& SpellingRule()
{
    // A function-local static, built on the first call and shared by every default argument.
    static const StoredPathRule rule;
    return rule;
}

bool ContainsPath(const std::vector<std::string>& list, const std::string& path, const StoredPathRule& rule)
{
    for (const std::string& p : list)
        if (rule.Same(path, p))
            return true;
    return false;
}

void ErasePath(std::vector<std::string>& list, const std::string& path, const StoredPathRule& rule)
{
    // The walk runs from the back, so an erase never shifts an index still to be visited, and
    // every duplicate goes.
    for (size_t i = list.size(); i-- > 0;)
        if (rule.Same(path, list[i]))
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

// With closed {b}, file list {a, b, c} and open {c}, the result is {b, a}: b first from the closed
// list, then a, with c left out as open.
std::vector<std::string> ClosedFilesToWrite(const std::vector<std::string>& closed,
                                            const std::vector<std::string>& fileList,
                                            const std::vector<std::string>& open, const StoredPathRule& rule)
{
    std::vector<std::string> out;
    for (const std::string& c : closed)
        if (ContainsPath(fileList, c, rule) && !ContainsPath(open, c, rule) && !ContainsPath(out, c, rule))
            out.push_back(c);
    for (const std::string& f : fileList)
        if (!ContainsPath(open, f, rule) && !ContainsPath(out, f, rule))
            out.push_back(f);
    return out;
}

int StoredFileBarCode(int barCode, int held)
{
    // The result keeps only the side bits of the current code, plus the hidden bit when held is
    // hidden, or when held carries the mark and the current code is hidden.
    const bool userHidden = BarHidden(held) || ((held & kBarHeldHidden) && BarHidden(barCode));
    return BarSide(barCode) | (userHidden ? kBarHidden : 0);
}

int StoredExecBarCode(int barCode, int held)
{
    return (held & kBarHeldHidden) ? barCode : BarSide(barCode);
}

bool RestoresPosition(bool haveSaveTime, uint64_t saveTime, bool haveFileTime, uint64_t fileTime)
{
    // Equal times count as unchanged; a missing time on either side never restores.
    return haveSaveTime && haveFileTime && fileTime <= saveTime;
}

std::string WithWorkspaceExtension(const std::string& path)
{
    // Any "." counts, even in a folder name: "c:\my.dir\ws" gets no ".wsp".
    return path.find('.') == std::string::npos ? path + ".wsp" : path;
}

bool IsUntitledDocumentName(const std::string& path)
{
    if (path.find_first_of("\\/:") != std::string::npos)
        return false;
    // A name shorter than seven characters fails this compare; "Unknown3" and "unknown" pass, and
    // "unknownx" fails at the digit loop.
    if (lower(path).compare(0, 7, "unknown") != 0)
        return false;
    for (size_t i = 7; i < path.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(path[i])))
            return false;
    return true;
}
