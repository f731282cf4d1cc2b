// The page is built in pieces and written through the safe file writer.
#include "editor/syntax/html_export.h"

#include <algorithm>
#include <cstdio>

#include "common/safe_file.h"
#include "editor/editctl/plain_attrs.h"
#include "editor/syntax/syntax_colorizer.h"

static std::string HexColour(uint32_t colour)
{
    // Six hex digits and the terminator fit in 8 bytes; the low byte is written first, so
    // 0x00332211 becomes "112233".
    char buf[8];
    std::snprintf(buf, sizeof buf, "%2.2X%2.2X%2.2X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return buf;
}

std::string HtmlColorTags(const CColorEditCore& core, uint8_t attr, uint32_t& lastText, uint32_t& lastBack)
{
    std::string out;
    const uint32_t text = core.GetColor(attr);
    const uint32_t back = core.GetBkColor(attr >> 4);
    // Tags are written only when a colour differs from the last one written, so a run in the same
    // colours adds nothing.
    if (text != lastText) {
        out += "<font color=\"#" + HexColour(text) + "\">";
        lastText = text;
    }
    if (back != lastBack) {
        out += "<span style=\"background-color: #" + HexColour(back) + "\">";
        lastBack = back;
    }
    return out;
}

void AppendHtmlText(std::string& out, const char* text, int length, int tabWidth, int& column)
{
    // A width below 1 would divide by zero at the first tab.
    if (tabWidth < 1)
        tabWidth = 1;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // A CR ends the line: an LF is written and the column restarts at 0, skipping the shared
        // increment at the bottom of the loop.
        case '\r':
            out += '\n';
            column = 0;
            continue;
        case '\t': {
            // Blanks up to the tab stop, counted in the file's columns.
            const int blanks = tabWidth - column % tabWidth;
            // Example: with width 4 at column 6, a tab writes 2 blanks and leaves the column at 8.
            out.append(static_cast<size_t>(blanks), ' ');
            column += blanks;
            continue;
        }
        default: out += c; break;
        }
        ++column;
    }
}

namespace {
// Collects the page and hands it to the writer in large pieces.
struct PageWriter {
    safe_file file;
    std::string buffer;
    // Turns false at the first failed write and stays so; later flushes then only drop the buffer.
    bool ok = true;
    void Flush()
    {
        if (ok && !buffer.empty())
            ok = safe_file_write(&file, buffer.data(), buffer.size());
        // The buffer is emptied even after a failure, so a failed export does not keep growing it.
        buffer.clear();
    }
    void MaybeFlush()
    {
        if (buffer.size() >= (1u << 16))
            Flush();
    }
};

// Runs of equal attributes of the plain characters [from, to), each with
// its tags (colours on), or the whole stretch with the tags of one
// attribute. column is the file column of the character at from.
void WriteRuns(PageWriter& w, const CColorEditCore& core, int from, int to, bool coloured, uint8_t plainAttr,
               uint32_t& lastText, uint32_t& lastBack, int& column)
{
    const CPlainText plain = core.Plain();
    const int tabWidth = core.GetTabWidth();
    // Uncoloured, the tags of plainAttr are written once for the whole stretch.
    if (!coloured)
        w.buffer += HtmlColorTags(core, plainAttr, lastText, lastBack);
    // Text and attributes are read 64 K characters at a time, so a large document is never copied
    // whole.
    for (int at = from; at < to; at += 0x10000) {
        const int stop = std::min(to, at + 0x10000);
        const std::string text = plain.Slice(PlainPos(at), PlainPos(stop));
        const int n = static_cast<int>(text.size());
        if (!coloured) {
            AppendHtmlText(w.buffer, text.data(), n, tabWidth, column);
            w.MaybeFlush();
            continue;
        }
        const std::vector<uint8_t> attr = GetPlainAttrs(core, at, stop);
        // Only characters that have both a byte of text and an attribute are written.
        const int have = std::min(n, static_cast<int>(attr.size()));
        for (int i = 0; i < have;) {
            // j runs to the first character whose attribute differs, so each run gets one set of
            // tags and one escape pass.
            int j = i + 1;
            while (j < have && attr[static_cast<size_t>(j)] == attr[static_cast<size_t>(i)])
                ++j;
            w.buffer += HtmlColorTags(core, attr[static_cast<size_t>(i)], lastText, lastBack);
            AppendHtmlText(w.buffer, text.data() + i, j - i, tabWidth, column);
            w.MaybeFlush();
            i = j;
        }
    }
}
} // namespace

bool ExportHtml(CColorEditCore& core, const CSyntaxTemplate* tmpl, bool coloured, const std::string& path,
                bool withLineNumbers, const std::string& fontFace, std::string* why)
{
    const int length = core.GetTextLength();
    // Colouring the whole text first makes the attributes that WriteRuns reads current for every
    // character.
    if (coloured && length > 0)
        ColorizeRange(core, tmpl, 0, length);

    PageWriter w;
    // A failed open leaves nothing to discard; only the reason is reported.
    if (!safe_file_open(&w.file, path, true)) {
        if (why)
            *why = safe_file_why(&w.file);
        return false;
    }
    // The title is the part after the last backslash, or after the last slash when there is no
    // backslash.
    size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos)
        slash = path.find_last_of('/');
    const std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string titleText;
    int titleColumn = 0;
    // The title is escaped like the text; titleColumn only serves any tabs in the title.
    AppendHtmlText(titleText, title.data(), static_cast<int>(title.size()), core.GetTabWidth(), titleColumn);

    w.buffer += "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<html><head>"
                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                "<meta http-equiv=\"Content-Language\" content=\"de\">"
                "<meta name=\"GENERATOR\" content=\"Ovanta 3.6\"><title>\r";
    w.buffer += titleText;
    w.buffer += "</title></head><body bgcolor=\"#" + HexColour(core.m_crBackground) +
                "\" leftmargin=\"0\" topmargin=\"0\"><pre><font face=\"" + fontFace + "\" size=\"2\">";

    uint32_t lastText = kHtmlPageStart, lastBack = kHtmlPageStart;
    // The file's own characters: no tab fill, no soft breaks.
    const int plainLength = length > 0 ? core.Plain().Length() : 0;
    if (!withLineNumbers) {
        int column = 0;
        // The uncoloured page uses the attribute of the first plain character for all the text.
        if (plainLength > 0)
            WriteRuns(w, core, 0, plainLength, coloured, GetPlainAttrs(core, 0, 1).at(0), lastText, lastBack,
                      column);
    } else {
        // The lines of the file are numbered, however they are wrapped.
        const int lines = core.FileLineCount();
        const char* format = lines < 100 ? "%2.2d" : lines < 1000 ? "%3.3d" : "%4.4d";
        for (FileLine line(0); line.Value() < lines; ++line) {
            // Resetting the last colours makes each line write its tags again after the number's
            // colours.
            lastText = lastBack = kHtmlLineStart;
            char number[16];
            std::snprintf(number, sizeof number, format, line.Value() + 1);
            w.buffer += HtmlColorTags(core, 0xEE, lastText, lastBack);
            w.buffer += number;
            int column = 0;
            // Each file line's start and end become plain positions and the column restarts at 0,
            // so tabs line up per line; uncoloured, attribute 0 is used.
            WriteRuns(w, core, core.PlainAt(core.FileLineStart(line)).Value(),
                      core.PlainAt(core.FileLineEnd(line)).Value(), coloured, 0, lastText, lastBack, column);
            w.buffer += '\r';
            w.MaybeFlush();
        }
    }
    w.buffer += "</font></pre></body>\n</html>\n";
    // The final flush writes what is left; a failure shows only through ok.
    w.Flush();
    if (!w.ok) {
        if (why)
            *why = safe_file_why(&w.file);
        // On a failed write the temporary is discarded instead of committed.
        safe_file_discard(&w.file);
        return false;
    }
    // Commit makes the written page the file; its failure is reported the same way as a failed
    // write.
    if (!safe_file_commit(&w.file)) {
        if (why)
            *why = safe_file_why(&w.file);
        return false;
    }
    return true;
}
