// The C formatter over a text (the input, with its first byte as the tab
// width): it only adds line ends and blanks and takes away blanks and tabs
// outside string and character literals, keeps every literal byte for byte,
// and a refused run leaves the text as it was.
#include "editor/syntax/c_formatter.h"
#include "fuzz/fuzz_support.h"

namespace {
std::string Kept(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r' && c != ' ' && c != '\t')
            out += c;
    return out;
}

// The bytes of the string and character literals, in order, each literal
// followed by a NUL. Comments hide quotes; a literal runs from its quote to
// the same quote, a backslash takes the next byte along, and a backslash
// before a line end carries the literal on into the next line (any other
// line end ends it).
std::string Literals(const std::string& t)
{
    std::string out;
    const size_t n = t.size();
    auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
    for (size_t i = 0; i < n;) {
        if (t[i] == '/' && i + 1 < n && t[i + 1] == '/') {
            while (i < n && !lineEnd(t[i]))
                ++i;
        } else if (t[i] == '/' && i + 1 < n && t[i + 1] == '*') {
            const size_t close = t.find("*/", i + 2);
            i = close == std::string::npos ? n : close + 2;
        } else if (t[i] == '"' || t[i] == '\'') {
            const char quote = t[i];
            out += t[i++];
            while (i < n && t[i] != quote && !lineEnd(t[i])) {
                if (t[i] == '\\' && i + 1 < n) {
                    out += t[i++];
                    if (t[i] == '\r' && i + 1 < n && t[i + 1] == '\n')
                        out += t[i++];
                }
                out += t[i++];
            }
            if (i < n && t[i] == quote)
                out += t[i++];
            out += '\0';
        } else {
            ++i;
        }
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int tabWidth = 1 + data[0] % 16;
    const std::string before(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string text = before;
    const align_result result = AlignCSyntax(text, tabWidth, nullptr);
    if (result != ALIGN_DONE)
        FUZZ_CHECK(text == before);
    else {
        FUZZ_CHECK(Kept(text) == Kept(before));
        FUZZ_CHECK(Literals(text) == Literals(before));
    }
    return 0;
}
