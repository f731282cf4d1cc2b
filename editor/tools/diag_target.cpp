/*
 * Finds which open document a diagnostic's file name means, then selects the named place in that
 * document's editor. FindDocument folds both sides before comparing, and SelectTarget clamps the
 * place into the text before sizing the selection.
 */
#include "editor/tools/diag_target.h"

#include "editor/editctl/edit_core.h"

#include <algorithm>
#include <cctype>

namespace diag {

namespace {

// Lower case with backslashes, so "Src/A.c" and "src\a.c" compare equal.
std::string Folded(std::string text)
{
    for (char& c : text) {
        if (c == '/')
            c = '\\';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string FileNamePart(const std::string& path)
{
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int FindDocument(const std::string& name, const std::vector<std::string>& paths, bool fullPath,
                 const std::string& shortName)
{
    std::string wanted = Folded(name);
    std::string wantedShort = Folded(shortName);
    // Without fullPath, "c:\x\a.c" matches any open "a.c", and the earliest match in the list
    // wins.
    if (!fullPath)
        wanted = FileNamePart(wanted);
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string path = Folded(paths[i]);
        if (fullPath) {
            if (path == wanted || (!wantedShort.empty() && path == wantedShort))
                return static_cast<int>(i);
        } else if (FileNamePart(path) == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

FilePlace SelectTarget(CColorEditCore& editor, FilePlace place, int length)
{
    const FileLine last(editor.FileLineCount() - 1);
    place.line = std::clamp(place.line, FileLine(0), last);
    place.column = std::max(place.column, 0);
    const int start = editor.OffsetAt(place);
    // The length counts plain characters: fill and soft breaks inside the
    // selection are passed over, and a soft break behind its last character
    // is not taken in.
    const PlainPos from = editor.PlainAt(start);
    // A negative length runs to the line end, and zero leaves an empty selection at start.
    const int end = length < 0  ? editor.FileLineEnd(place.line)
                    : length > 0 ? editor.OffsetBehind(from + length)
                                 : start;
    // Taking the larger of end and start keeps the selection from running backwards.
    editor.SetSel(start, std::max(end, start), true, true);
    return editor.PlaceAt(start);
}

} // namespace diag
