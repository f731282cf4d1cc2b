/*
 * Reads the records of a "macro.txt" and runs the actualize pass that rewrites the value after
 * each macro name in a text. ParseTextMacros first turns every line end into a single CR, then
 * walks the "$macro" and "$endmacro" blocks. PlanActualize edits a string copy and records each
 * replacement. ActualizeDocument runs that plan on the document's own characters and then replays
 * the edits on the document in the same order. The positions recorded by the plan therefore match
 * the document as each earlier edit leaves it.
 */
#include "editor/shell/text_macros.h"

#include "editor/editctl/text_document.h"

#include <algorithm>
#include <cstring>

std::vector<TextMacro> ParseTextMacros(std::string content)
{
    std::vector<TextMacro> macros;
    // With any CR in the content, LFs are dropped, so "a\r\nb" becomes "a\rb". Without one, each
    // LF becomes a CR, so "a\nb" also gives "a\rb". After this, CR is the only line end the search
    // below looks for.
    if (content.find('\r') != std::string::npos)
        content.erase(std::remove(content.begin(), content.end(), '\n'), content.end());
    else
        std::replace(content.begin(), content.end(), '\n', '\r');

    size_t pos = 0;
    while (macros.size() < static_cast<size_t>(kMaxTextMacros)) {
        size_t start = content.find("$macro", pos);
        if (start == std::string::npos)
            break;
        // Adds 7 to skip the six characters of "$macro" and the one separating character; min
        // keeps the index inside the string when "$macro" ends the content.
        size_t name = std::min(start + 7, content.size());
        while (name < content.size() && (content[name] == ' ' || content[name] == '\t'))
            ++name;
        size_t nameEnd = content.find('\r', name);
        if (nameEnd == std::string::npos)
            break;
        TextMacro m;
        m.name = content.substr(name, std::min<size_t>(nameEnd - name, kMaxTextMacroName));
        size_t textStart = nameEnd + 1;
        size_t end = content.find("$endmacro", textStart);
        if (end == std::string::npos)
            break;
        // The line break before "$endmacro" is not part of the text.
        size_t textEnd = end > textStart ? end - 1 : textStart;
        // When "$endmacro" directly follows the name line, end equals textStart, so textEnd is
        // textStart and the text is empty.
        m.text = content.substr(textStart, textEnd - textStart);
        macros.push_back(m);
        // The search resumes after the "$endmacro" line. If that line has no CR, reading stops,
        // but the macro just pushed stays in the list.
        size_t lineEnd = content.find('\r', end);
        if (lineEnd == std::string::npos)
            break;
        pos = lineEnd + 1;
    }
    return macros;
}

std::vector<ActualizeEdit> PlanActualize(std::string& text, const std::vector<ActualizeKey>& keys)
{
    std::vector<ActualizeEdit> edits;
    // Which characters of text a replacement put there ('i') and which
    // came from the document (0). A later key is not searched in inserted text:
    // a value that holds a later key would otherwise multiply its hits, and
    // a few such macros grow the text without bound.
    std::string inserted(text.size(), '\0');
    for (const ActualizeKey& k : keys) {
        if (k.key.empty() || k.value.empty())
            continue;
        size_t pos = 0;
        while ((pos = text.find(k.key, pos)) != std::string::npos) {
            const size_t after = pos + k.key.size();
            // A hit whose key characters overlap any inserted character is skipped, and the search
            // moves on by one character.
            if (std::memchr(inserted.data() + pos, 'i', after - pos)) {
                ++pos;
                continue;
            }
            size_t lineEnd = text.find_first_of("\r\n", after);
            if (lineEnd == std::string::npos)
                lineEnd = text.size();
            // Replaces no more than the rest of the line. Example: key "Rev", value "=7", text
            // "Rev=3x\r": after is 3, the rest of the line "=3x" has 3 characters, min(3, 2) is 2,
            // and the text becomes "Rev=7x\r".
            const size_t length = std::min(lineEnd - after, k.value.size());
            edits.push_back(ActualizeEdit{static_cast<int>(after), static_cast<int>(length), k.value});
            text.replace(after, length, k.value);
            // Keeps the marker string the same length as text by making the same replacement with
            // 'i' characters, so positions in the two strings stay aligned.
            inserted.replace(after, length, k.value.size(), 'i');
            pos = after + k.value.size();
        }
    }
    return edits;
}

int ActualizeDocument(CTextDocument& text, const std::vector<ActualizeKey>& keys)
{
    // With no keys or no buffers, the document is left untouched and 0 is returned.
    if (keys.empty() || !text.State().HasBuffers())
        return 0;
    const CPlainText plain = text.Plain();
    std::string characters = plain.Slice(PlainPos(0), plain.End());
    int made = 0;
    // All replacements form one undo step. made counts only those that ReplacePlain reports as
    // done.
    text.BeginUndoStep();
    for (const ActualizeEdit& e : PlanActualize(characters, keys))
        made += text.ReplacePlain(PlainPos(e.position), e.length, e.value) ? 1 : 0;
    text.EndUndoStep();
    return made;
}
