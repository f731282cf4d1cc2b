/*
 * Builds the HTML project reference page from a template and the open documents' texts.
 * BuildProjectHtml strips the template's line ends and splits it at its first "<hr>". The part
 * before is the head, filled once: the project name goes in, and a per-file section between two
 * "<!--prjinfo-->" marks is repeated for each document. The part after is the block, filled once
 * per function. Collect parses every document's functions, calls and marked comments, gathers
 * declarations from all documents in one map, and sorts the functions by NameLess. FillBlock fills
 * the block's $ markers for one function, and WriteProjectHtml reads the template file, builds the
 * page and writes it.
 */
#include "editor/browser/project_reference.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "common/safe_file.h"
#include "editor/symbols/code_walk.h"
#include "editor/symbols/symbol_info.h"
#include "editor/symbols/text_cleanup.h"
#include "editor/symbols/c_functions.h"
#include "editor/syntax/lex_map.h"
#include "editor/syntax/lexer.h"
#include "editor/symbols/variable_scan.h"

namespace {

const char* const kBuiltInLines[] = {
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">",
    "<html>",
    "<head>",
    "<meta http-equiv=\"Content-Type\"",
    "content=\"text/html; charset=iso-8859-1\">",
    "<meta name=\"GENERATOR\" content=\"suite51 project reference\">",
    "<title>Funktion</title>",
    "</head>",
    "<body bgcolor=\"#C0C0C0\">",
    "<p>&nbsp;</p>",
    "<p align=\"left\"><a name=\"Project\"><font color=\"#FF0000\" size=\"5\"",
    "face=\"Arial\">Projekt</font></a><font color=\"#FF0000\" size=\"5\"",
    "face=\"Arial\">-Functionsreference</font></p>",
    "<hr>",
    "<blockquote>",
    "<p><font color=\"#008000\" size=\"4\" face=\"Arial\"><strong>$f</strong></font></p>",
    "</blockquote>",
    "<blockquote>",
    "<table border=\"0\">",
    "<tr><td width=\"100\"><font size=\"2\" face=\"Arial\"><u>implemented in:</u> </font></td>",
    "<td>&nbsp</td><td><font size=\"2\" face=\"Arial\"><strong>$s</strong></font></td>",
    "</tr><tr><td>&nbsp</td><td>&nbsp</td><td>&nbsp</td></tr><tr>",
    "<td><font size=\"2\" face=\"Arial\"><u>declared in:</u></font></td>",
    "<td>&nbsp</td>",
    "<td><font size=\"2\"><strong>$h</strong></font></td></tr>",
    "</table>",
    "</blockquote>",
    "<blockquote>",
    "</blockquote>",
    "<blockquote>",
    "<p><font size=\"2\" face=\"Arial\"><u>called by:</u></font></p>",
    "</blockquote>",
    "<blockquote>",
    "<ul>",
    "<li><font size=\"2\" face=\"Arial\">$r</font></li>",
    "</ul>",
    "</blockquote>",
    "<blockquote>",
    "<p><font size=\"2\" face=\"Arial\"><u>calls:</u></font></p>",
    "</blockquote>",
    "<blockquote>",
    "<ul>",
    // The font element is closed here so that the page is well formed.
    "<li><font size=\"2\" face=\"Arial\">$c</font></li>",
    "</ul>",
    "</blockquote>",
    "<blockquote>",
    "<p><font size=\"2\" face=\"Arial\"><u>Prototype:</u> </font></p>",
    "</blockquote>",
    "<blockquote>",
    "<blockquote>",
    "<pre><font size=\"2\" face=\"Courier\"><strong>$p</strong></font></pre>",
    "</blockquote>",
    "<p><font size=\"2\" face=\"Arial\"><u>Description:</u></font></p>",
    "<blockquote>",
    "<pre><font color=\"#008000\" size=\"3\" face=\"Courier\">$d*</font></pre>",
    "</blockquote>",
    "</blockquote>",
    "</body>",
};

// One function as the page lists it, built by Collect and read by FillBlock.
struct FunctionEntry {
    std::string name;
    // The path after its last separator, used as the link text for "$s".
    std::string fileName;
    // The file of the first declaration record found in any document; when empty, "$h" shows
    // "implicit".
    std::string declFile;
    std::string path;
    // Names from CollectCalls. An entry starting with "+" is shown greyed without the "+", and it
    // never matches a name when callers are searched.
    std::vector<std::string> calls;
    // The function record's name text, which "$p" shows as the prototype.
    std::string prototype;
    // Zero-based; FillBlock shows firstLine + 1 as the line number.
    int firstLine = 0;
    int lastLine = 0;
    // One text per description marker, in the same order as the marker string.
    std::vector<std::string> descriptions;
};

std::string AfterLastSlash(const std::string& path)
{
    // Either separator counts: "C:\\a\\b.c" gives "b.c", and a path without one comes back whole.
    size_t s = path.find_last_of("\\/");
    return s == std::string::npos ? path : path.substr(s + 1);
}

// A document's file name: the title without the modified mark (the text from
// the byte before the last "*"), without what follows a CR, after the last
// backslash.
std::string DocumentFileName(const std::string& title)
{
    std::string t = title;
    // Example: "C:\\src\\a.c *" loses " *" (cut from the blank before the star) and then yields
    // "a.c". A star at position 0 empties the title.
    size_t star = t.rfind('*');
    if (star != std::string::npos)
        t.erase(star == 0 ? 0 : star - 1);
    size_t cr = t.find('\r');
    if (cr != std::string::npos)
        t.erase(cr);
    size_t bs = t.rfind('\\');
    return bs == std::string::npos ? t : t.substr(bs + 1);
}

void ReplaceAll(std::string& s, const std::string& what, const std::string& with)
{
    // The search resumes after the inserted text, so a replacement that contains what (such as
    // "$f" to "x$f") is not replaced again.
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size()))
        s.replace(p, what.size(), with);
}

// Page text must not be taken for markup: "<" in a prototype or comment
// would otherwise swallow what follows it.
std::string Escape(const std::string& s)
{
    std::string out;
    // '&' is escaped as well, so a literal "&lt;" in the source shows as written rather than as
    // "<".
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// Blanks before a CR removed, runs of CRs made one, each CR (with an LF
// after it) made "<br>".
std::string HtmlLines(const std::string& text)
{
    // Escaping comes first, so the "<br>" added below is not escaped.
    std::string s = Escape(text);
    // Each pass removes one blank before a CR, so "a   \r" ends up as "a\r".
    for (size_t p; (p = s.find(" \r")) != std::string::npos;)
        s.erase(p, 1);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            // Example: "a\r\n\r\nb" becomes "a<br>b". An LF with no CR before it stays as it is.
            while (i + 1 < s.size() && (s[i + 1] == '\r' || s[i + 1] == '\n'))
                ++i;
            out += "<br>";
        } else {
            out += s[i];
        }
    }
    return out;
}

// Names compared byte by byte with bit 0x40 of each byte cleared; a prefix
// comes first.
bool NameLess(const std::string& a, const std::string& b)
{
    // Example: 'B' (0x42) becomes 0x02 and 'a' (0x61) becomes 0x21, so "Beta" sorts before
    // "alpha". Digits (0x30 to 0x39) are unchanged.
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]) & ~0x40u;
        unsigned char y = static_cast<unsigned char>(b[i]) & ~0x40u;
        if (x != y)
            return x < y;
    }
    // When one name is a prefix of the other, the shorter comes first: "get" sorts before "getx".
    return a.size() < b.size();
}

size_t LineStart(const std::string& text, int line)
{
    char end = text.find('\r') != std::string::npos ? '\r' : '\n';
    size_t p = 0;
    for (int i = 0; i < line; ++i) {
        size_t q = text.find(end, p);
        if (q == std::string::npos)
            return text.size();
        p = q + 1;
    }
    return p;
}

size_t LineEnd(const std::string& text, size_t from)
{
    size_t e = text.find_first_of("\r\n", from);
    return e == std::string::npos ? text.size() : e;
}

std::string Indent(const std::string& text, int levels)
{
    // Example: "a\rb\r" at level 1 becomes "  a\r  b\r". No pad follows a final CR.
    std::string pad(static_cast<size_t>(levels) * 2, ' ');
    std::string out = pad;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\r' && i + 1 < text.size())
            out += pad;
    }
    return out;
}

// The scanner state before pos, from the state the classes keep near it.
LexState StateBefore(const std::string& text, const CLexRuns& classes, size_t pos)
{
    // The scan starts from the state kept at an earlier offset and runs to pos with a callback
    // that does nothing, so only the returned state is used.
    const std::pair<int, LexState> kept = classes.KeptStateBefore(static_cast<int>(pos));
    const char* t = text.c_str();
    return LexScan(t + kept.first, t + pos, t + text.size(), kept.second, [](const char*, LexClass) {});
}

// A comment that starts at start (the scanner's state s past its first
// byte): where its text ends (the "*" of "*/", or the line end) and where
// the scan goes on; false for a block comment that is not closed.
bool CommentEnd(const std::string& text, size_t start, LexClass cls, LexState& s, size_t& end, size_t& next)
{
    const char* t = text.c_str();
    // The scan steps from the byte after start until the state is back in code, or until the text
    // ends.
    size_t q = start + 1;
    while (q < text.size() && s.cls != kLexCode)
        LexStep(s, t + q++, t + text.size());
    // For a line comment the stepping is ignored: both the text end and the resume point are the
    // line end.
    if (cls == kLexLineComment) {
        end = LineEnd(text, start);
        next = end;
        return true;
    }
    if (s.cls != kLexCode)
        return false;
    end = q - 2;
    next = q;
    return true;
}

// "{" minus "}" in code in [0, pos].
int BraceLevel(const std::string& text, const CLexRuns& classes, size_t pos)
{
    // Only braces the classes mark as code are counted, starting from the text's start on every
    // call. A result of 1 means Description indents the comment by two blanks.
    int level = 0;
    for (size_t i = 0; i <= pos && i < text.size(); ++i)
        if ((text[i] == '{' || text[i] == '}') && classes.At(static_cast<int>(i)) == kLexCode)
            level += text[i] == '{' ? 1 : -1;
    return level;
}

// The comments of a function marked by marker behind their "//" or "/*",
// found by the scanner from the end of the function before: classes are
// those of the whole text.
std::string Description(const std::string& text, const CLexRuns& classes, const FunctionEntry& f, char marker,
                        bool indent)
{
    const char* buf = text.c_str();
    size_t firstStart = LineStart(text, f.firstLine);
    size_t areaEnd = LineStart(text, f.lastLine);
    size_t from = 0;
    // The area runs from the last '}' outside a comment before the function's first line (or from
    // 0) to the start of its last line. It covers comments above the header and inside the body,
    // but not those on the line of the closing brace.
    for (size_t p = firstStart; p-- > 0;)
        if (text[p] == '}' && !classes.InsideComment(static_cast<int>(p))) {
            from = p;
            break;
        }
    std::string out;
    LexState s = StateBefore(text, classes, from);
    for (size_t p = from; p < areaEnd;) {
        // A comment opens only when the state before the step was code, so "//" inside a block
        // comment or string does not start a new one.
        const bool inCode = s.cls == kLexCode;
        const LexClass cls = LexStep(s, buf + p, buf + text.size());
        if (!inCode || !IsLexComment(cls)) {
            ++p;
            continue;
        }
        const size_t start = p;
        size_t end = 0, next = 0;
        // An unclosed block comment, or one reaching the last line, ends the walk; a line comment
        // there is still taken.
        if (!CommentEnd(text, start, cls, s, end, next) || (cls == kLexBlockComment && end >= areaEnd))
            break;
        if (start + 2 < text.size() && text[start + 2] == marker) {
            std::string part =
                "   " + (start + 3 < end ? text.substr(start + 3, end - start - 3) : std::string()) + "\r";
            if (indent) {
                const int level = BraceLevel(text, classes, start);
                if (level > 0)
                    part = Indent(part, level);
            }
            out += part;
        }
        // Past the comment, its line end included for a line comment.
        s = StateBefore(text, classes, next);
        p = next;
    }
    return out;
}

// The item around the first marker: from the nearest "<" before it that
// opens a t..., p... or l... tag to the first ">" after it, within 1000
// bytes. False when there is none.
bool FindItem(const std::string& block, const std::string& marker, size_t& begin, size_t& end)
{
    // Only the first occurrence of the marker is used. In the built-in "<li><font
    // ...>$r</font></li>", the backward search passes "<font" and takes "<li". The first ">" after
    // "$r" closes "</font>", so the item ends there and "</li>" stays after the copies. A '<'
    // followed by '/' never starts an item.
    size_t at = block.find(marker);
    if (at == std::string::npos)
        return false;
    size_t low = at > 1000 ? at - 1000 : 0;
    size_t b = std::string::npos;
    for (size_t p = at; p-- > low;) {
        if (block[p] == '<' && p + 1 < block.size() && std::strchr("tTpPlL", block[p + 1])) {
            b = p;
            break;
        }
    }
    size_t e = block.find('>', at);
    if (b == std::string::npos || e == std::string::npos || e - at > 1000)
        return false;
    begin = b;
    end = e + 1;
    return true;
}

void FillList(std::string& block, const std::string& marker, const std::vector<std::string>& values,
              const std::string& none)
{
    size_t b, e;
    // Without the marker, the block stays as it is.
    if (!FindItem(block, marker, b, e))
        return;
    std::string item = block.substr(b, e - b);
    std::string copies;
    // With no values, a single copy holding none stands for the list.
    if (values.empty()) {
        copies = item;
        ReplaceAll(copies, marker, none);
    }
    // Values A, B come out as B's copy followed by A's.
    for (const std::string& v : values) {
        std::string copy = item;
        ReplaceAll(copy, marker, v);
        copies = copy + copies; // in front of the earlier ones
    }
    block.replace(b, e - b, copies);
}

// A file's path as the target of a link: the bytes a link reads apart
// (the "#" of a place in the page, the "?" of a query, the "%" of an
// escape, the quote that ends the attribute) are escaped, so that a path
// holding them ("C:\\proj #2\\a.c") still names its file.
std::string FileLinkTarget(const std::string& path)
{
    std::string target;
    // Example: "C:\\proj #2\\a.c" becomes "C:\\proj %232\\a.c".
    for (char c : path) {
        switch (c) {
        case '#': target += "%23"; break;
        case '%': target += "%25"; break;
        case '?': target += "%3F"; break;
        case '"': target += "%22"; break;
        default: target += c;
        }
    }
    return target;
}

std::string Link(const std::string& name)
{
    // Points at the anchor FillBlock places before each function's name, so the link resolves only
    // for names that are on the page.
    return "<a href=\"#" + name + "\">" + name + "</a>";
}

std::string FillBlock(const std::string& blockTemplate, const FunctionEntry& f,
                      const std::vector<FunctionEntry>& all, unsigned options, const std::string& markers)
{
    std::string block = blockTemplate;
    // The anchor goes right after the nearest "<p>" or "<P>" before the first "$f". In the
    // built-in block that is the paragraph holding the name. Without such a tag, it goes two bytes
    // in.
    size_t first = block.find("$f");
    if (first != std::string::npos) {
        size_t at = std::string::npos;
        for (size_t p = first; p-- > 0;)
            if (p + 3 <= block.size() && block[p] == '<' && (block[p + 1] == 'p' || block[p + 1] == 'P') &&
                block[p + 2] == '>') {
                at = p + 3;
                break;
            }
        if (at == std::string::npos)
            at = std::min<size_t>(2, block.size());
        // Closed at once: an open anchor would swallow the links that follow.
        block.insert(at, "<a name=\"" + f.name + "\"></a>");
    }
    // This runs first, so a "$f" inside text inserted later is left as written.
    ReplaceAll(block, "$f", f.name);
    ReplaceAll(block, "$p", HtmlLines(f.prototype));
    std::string s = "<a href=\" file://" + FileLinkTarget(f.path) + "\">" + f.fileName + "</a>";
    // Example: firstLine 9 shows as "  (10)".
    if (options & kReferenceLineNumbers)
        s += "  (" + std::to_string(f.firstLine + 1) + ")";
    ReplaceAll(block, "$s", s);
    ReplaceAll(block, "$h",
               f.declFile.empty() ? std::string("<font color=\"#800000\">implicit</font>")
                                  : "<a href=\" file://" + FileLinkTarget(f.declFile) + "\">" +
                                        AfterLastSlash(f.declFile) + "</a>");
    std::vector<std::string> calls;
    for (const std::string& c : f.calls) {
        // A "+" entry is greyed, a name of a function on the page becomes a link, and any other
        // name stays plain text.
        if (!c.empty() && c[0] == '+')
            calls.push_back("<font color=\"#808080\"><em>" + c.substr(1) + "</em></font>");
        else if (std::any_of(all.begin(), all.end(), [&](const FunctionEntry& g) { return g.name == c; }))
            calls.push_back(Link(c));
        else
            calls.push_back(c);
    }
    FillList(block, "$c", calls, "no more functions!");
    std::vector<std::string> callers;
    // A caller is each function whose calls hold exactly f.name, so "+"-prefixed entries never
    // match. A function that calls itself lists itself.
    for (const FunctionEntry& g : all)
        if (std::find(g.calls.begin(), g.calls.end(), f.name) != g.calls.end())
            callers.push_back(Link(g.name));
    FillList(block, "$r", callers,
             "<font color=\"#FF0000\">This function isn't called by any other! (indirect call or interrupt?)</font>");
    // descriptions[i] belongs to markers[i], and only the first remaining "$d" plus marker is
    // replaced. A template holding "$d*" twice yields markers "**", which fill both occurrences in
    // turn.
    for (size_t i = 0; i < markers.size() && i < f.descriptions.size(); ++i) {
        std::string m = std::string("$d") + markers[i];
        size_t p = block.find(m);
        if (p != std::string::npos)
            block.replace(p, m.size(), HtmlLines(f.descriptions[i]));
    }
    return block;
}

// The per-file template filled for one document.
std::string FillFileInfo(const std::string& tmpl, const ReferenceDocument& doc)
{
    std::string out = tmpl;
    const std::string name = DocumentFileName(doc.title);
    const char* text = doc.text.c_str();
    // As in Collect, the document model's classes, with the pass carried on past them.
    const CLexRuns classes = ClassesGoneOn(text, static_cast<int>(doc.text.size()), doc.classes.CopyClasses());
    size_t p = 0;
    while ((p = out.find('$', p)) != std::string::npos) {
        size_t k = p + 1;
        // The key is identifier bytes and ':', so "$Version:" gives the key "Version:".
        while (k < out.size() && (IsIdentChar(out[k]) || out[k] == ':'))
            ++k;
        std::string key = out.substr(p + 1, k - p - 1);
        // A '$' followed by no key is kept.
        if (key.empty()) {
            ++p;
            continue;
        }
        std::string with;
        if (key == "f") {
            with = name;
        } else {
            // The key's first occurrence in the document is used only if it lies in a comment;
            // otherwise "$key" is replaced by nothing. Example: "// Version: 2.1" gives " 2.1".
            size_t hit = doc.text.find(key);
            if (hit != std::string::npos && classes.InsideComment(static_cast<int>(hit))) {
                size_t from = hit + key.size();
                LexState s = StateBefore(doc.text, classes, hit);
                const LexClass cls = LexStep(s, text + hit, text + doc.text.size());
                size_t end = 0, next = 0;
                if (!CommentEnd(doc.text, hit, cls, s, end, next))
                    end = doc.text.size();
                if (end < from)
                    end = from;
                // A '$' in the comment ends the value early.
                size_t dollar = doc.text.find('$', from);
                if (dollar != std::string::npos && dollar < end)
                    end = dollar;
                with = Escape(doc.text.substr(from, end - from));
            }
        }
        out.replace(p, k - p, with);
        // Skipping the inserted text keeps a '$' inside it from being expanded.
        p += with.size();
    }
    return out;
}

std::string FillHead(std::string head, const std::vector<ReferenceDocument>& docs, const std::string& workspace)
{
    std::string prj;
    if (!workspace.empty()) {
        // Example: "C:\\work\\suite.wsp" gives "suite". The cut is at the first '.' anywhere in
        // the path, and an empty workspace gives "".
        prj = workspace.substr(0, workspace.find('.'));
        prj = prj.substr(prj.rfind('\\') == std::string::npos ? 0 : prj.rfind('\\') + 1);
    }
    ReplaceAll(head, "$prj", prj);
    const std::string mark = "<!--prjinfo-->";
    size_t a = head.find(mark);
    size_t b = a == std::string::npos ? a : head.find(mark, a + mark.size());
    // Without two marks, the head is returned with only "$prj" replaced.
    if (b == std::string::npos)
        return head;
    std::string perFile = head.substr(a + mark.size(), b - a - mark.size());
    std::string out = head.substr(0, a);
    // The section between the marks is repeated once per document, in order; the text outside them
    // appears once.
    for (const ReferenceDocument& d : docs)
        out += FillFileInfo(perFile, d);
    return out + head.substr(b + mark.size());
}

std::vector<FunctionEntry> Collect(const std::vector<ReferenceDocument>& docs, unsigned options,
                                   const std::string& markers, std::vector<std::string>& texts)
{
    struct Found {
        size_t doc;
        FunctionEntry entry;
    };
    std::vector<Found> found;
    // A single map collects the declarations of every document, so a function defined in one
    // document can take its declaration file from another, such as a header among them.
    CSymbolMap declarations(kKindDeclaration);
    texts.clear();
    for (size_t i = 0; i < docs.size(); ++i) {
        // The documents' own characters (no layout bytes), as the browser
        // hands them over.
        const std::string& text = docs[i].text;
        texts.push_back(text);
        // Its classes: its model's, the pass gone on past them.
        const CLexRuns classes =
            ClassesGoneOn(text.c_str(), static_cast<int>(text.size()), docs[i].classes.CopyClasses());
        const CLexMap lex(text.c_str(), text.size(), classes);
        CSymbolMap functions;
        ParseCFunctions(text.c_str(), text.size(), functions, DocumentId(), docs[i].path, nullptr, &lex);
        const std::string fileName = DocumentFileName(docs[i].title);
        ScanFunctionDeclarations(ScanText{text.c_str(), text.size(), fileName, nullptr, &lex}, 0, text.size(),
                                 declarations);
        for (const auto& entry : functions)
            for (const auto& rec : entry.second) {
                FunctionEntry f;
                f.name = entry.first;
                f.firstLine = rec->firstLine;
                f.lastLine = rec->lastLine;
                f.prototype = rec->name.value_or("");
                f.path = docs[i].path;
                f.fileName = AfterLastSlash(f.path);
                // Calls are collected from the first block FindNextBlock finds from the function's
                // first line. If it finds none, the function has no calls.
                size_t pos = LineStart(text, f.firstLine), end = 0;
                if (FindNextBlock(text.c_str(), text.size(), pos, end))
                    CollectCalls(text.c_str(), pos, end, (options & kReferenceMultipleCalls) != 0, f.calls, classes);
                for (char m : markers)
                    f.descriptions.push_back(
                        Description(text, classes, f, m, (options & kReferenceIndentComments) != 0));
                found.push_back({i, std::move(f)});
            }
    }
    std::vector<FunctionEntry> out;
    for (Found& f : found) {
        // The first declaration record under the name supplies the file.
        const CSymbolList* decl = declarations.Lookup(f.entry.name);
        if (decl && !decl->empty())
            f.entry.declFile = (*decl)[0].file.value_or("");
        out.push_back(std::move(f.entry));
    }
    // The stable sort keeps functions whose names compare equal in document order.
    std::stable_sort(out.begin(), out.end(),
                     [](const FunctionEntry& a, const FunctionEntry& b) { return NameLess(a.name, b.name); });
    return out;
}

} // namespace

const std::string& BuiltInReferenceTemplate()
{
    // Built once, on the first call. The lines are joined with CR LF, and "</html>" ends the text
    // without a line end.
    static const std::string text = [] {
        std::string t;
        for (const char* line : kBuiltInLines)
            t += std::string(line) + "\r\n";
        return t + "</html>";
    }();
    return text;
}

std::string ProjectHtmlPath(const std::string& workspacePath, const std::string& folder)
{
    // Example: "C:\\proj\\a.wsp" gives "C:\\proj\\project.htm", and a workspace with no separator
    // gives "./project.htm". The separator found is reused.
    if (!workspacePath.empty()) {
        size_t s = workspacePath.find_last_of("\\/");
        std::string dir = s == std::string::npos ? std::string(".") : workspacePath.substr(0, s);
        return dir + (s != std::string::npos ? workspacePath[s] : '/') + "project.htm";
    }
    if (folder.empty())
        return "project.htm";
    char last = folder.back();
    // Example: folder "out" gives "out/project.htm", and "C:\\out" gives "C:\\out\\project.htm".
    return folder + (last == '\\' || last == '/' ? "" : (folder.find('\\') != std::string::npos ? "\\" : "/")) +
           "project.htm";
}

bool BuildProjectHtml(const std::string& templateText, unsigned options, const std::vector<ReferenceDocument>& documents,
                      const std::string& workspacePath, std::string& page)
{
    std::string tmpl = templateText.empty() ? BuiltInReferenceTemplate() : templateText;
    // With line ends removed, tags and markers split across lines still match.
    tmpl.erase(std::remove_if(tmpl.begin(), tmpl.end(), [](char c) { return c == '\r' || c == '\n'; }), tmpl.end());
    // Only "<hr>" and "<HR>" are recognised; a template with neither fails.
    size_t hr = tmpl.find("<hr>");
    if (hr == std::string::npos)
        hr = tmpl.find("<HR>");
    if (hr == std::string::npos)
        return false;
    page = FillHead(tmpl.substr(0, hr), documents, workspacePath);
    // The block starts with "<hr>", so each function gets its own rule.
    std::string block = tmpl.substr(hr);
    // The page's closing is appended at the end, so a closing in the block is cut. Only these two
    // spellings, with no blank between the tags, are found.
    for (const char* tail : {"</body></html>", "</BODY></HTML>"}) {
        size_t t = block.find(tail);
        if (t != std::string::npos) {
            block.erase(t);
            break;
        }
    }
    std::string markers;
    // "$d*" gives marker '*'. "$d " and a "$d" at the block's end give none. After a marker the
    // search resumes past it.
    for (size_t p = block.find("$d"); p != std::string::npos; p = block.find("$d", p + 2))
        if (p + 2 < block.size() && block[p + 2] != ' ') {
            markers += block[p + 2];
            ++p;
        }
    std::vector<std::string> texts;
    std::vector<FunctionEntry> functions = Collect(documents, options, markers, texts);
    // A list of links to every named function, placed before the blocks.
    if (options & kReferenceIndex) {
        page += "<hr><blockquote>";
        for (const FunctionEntry& f : functions)
            if (!f.name.empty())
                page += "<li><font size=\"2\" face=\"Arial\"><a href=\"#" + f.name + "\">" + f.name +
                        "</a></font></li>\n";
        page += "</blockquote>\n";
    }
    for (const FunctionEntry& f : functions)
        page += FillBlock(block, f, functions, options, markers);
    page += "</body>\r\n</html>\r\n";
    return true;
}

project_html_result WriteProjectHtml(const std::string& templatePath, unsigned options,
                                     const std::vector<ReferenceDocument>& documents,
                                     const std::string& workspacePath, const std::string& outputPath,
                                     std::string* why)
{
    std::string tmpl;
    // An empty path selects the built-in template.
    if (!templatePath.empty()) {
        std::ifstream f(templatePath, std::ios::binary);
        if (!f) {
            if (why)
                *why = "cannot read the template '" + templatePath + "'";
            return PROJECT_HTML_NO_TEMPLATE;
        }
        tmpl.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        if (tmpl.empty())
            tmpl = " "; // an empty file is a template without "<hr>", not the built-in one
    }
    std::string page;
    // The build fails only when the template has no "<hr>".
    if (!BuildProjectHtml(tmpl, options, documents, workspacePath, page)) {
        if (why)
            *why = "the template has no <hr>";
        return PROJECT_HTML_NO_RULE;
    }
    if (!safe_file_write_all(outputPath, page.data(), page.size(), true, why))
        return PROJECT_HTML_WRITE_FAILED;
    return PROJECT_HTML_OK;
}
