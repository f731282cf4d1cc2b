// Case keeping, number classes, preprocessor conditionals, file reading.
#include "editor/syntax/text_tools.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "editor/syntax/directive_walk.h"
#include "editor/syntax/lexer.h"
#include "editor/syntax/lexical.h"

static bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// A model byte below 'a' counts as upper case. Example: text "hello", model "Wo" gives "Hello" and
// returns 0, because the model is shorter.
int MatchLetterCase(std::string& text, const std::string& model)
{
    const size_t n = std::min(text.size(), model.size());
    for (size_t i = 0; i < n; ++i) {
        if (!IsLetter(text[i]) || !IsLetter(model[i]))
            continue;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        text[i] = static_cast<char>(model[i] < 'a' ? std::toupper(c) : std::tolower(c));
    }
    return model.size() < text.size() ? 0 : 1;
}

// Bytes that are not letters are ignored, so an empty text or "123" counts as both all upper and
// all lower.
bool IsAllUpper(const std::string& text)
{
    for (char c : text)
        if (std::islower(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool IsAllLower(const std::string& text)
{
    for (char c : text)
        if (std::isupper(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Example: " -0x1F" skips to the word "0x1F" and gives 2, "FF " gives 3, "10" gives 1, and "-"
// leaves an empty word and gives 0.
int ClassifyNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '-'))
        ++i;
    size_t end = text.find(' ', i);
    if (end == std::string::npos)
        end = text.size();
    // Only blanks may follow the word, so "12 3" gives 0 because of the "3".
    for (size_t j = end; j < text.size(); ++j)
        if (text[j] != ' ')
            return 0;
    const std::string word = text.substr(i, end - i);
    if (word.empty())
        return 0;
    auto allHex = [](const std::string& w, size_t from) {
        if (from >= w.size())
            return false;
        for (size_t k = from; k < w.size(); ++k)
            if (!std::isxdigit(static_cast<unsigned char>(w[k])))
                return false;
        return true;
    };
    // The prefix needs at least one hex digit behind it: "0x" alone fails the size test and then
    // the hex test on 'x', and gives 0.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'))
        return allHex(word, 2) ? 2 : 0;
    if (!allHex(word, 0))
        return 0;
    // Hex digits without a prefix count as decimal only when all of them are digits; "1F" holds a
    // letter and gives 3.
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 3;
    return 1;
}

namespace {

// A text held whole, for the walk of directive_walk.h: its classes are
// those of one pass over it, made at the first question.
struct WholeText {
    const char* text;
    int length;
    // The text is lexed only on the first ClassAt, so a walk that never asks about comments or
    // strings never pays for it; each search call builds its own.
    std::unique_ptr<CLexRuns> classes;
    char operator[](int pos) const { return text[pos]; }
    LexClass ClassAt(int pos)
    {
        if (!classes)
            classes = std::make_unique<CLexRuns>(text, length);
        return classes->At(pos);
    }
    bool InsideComment(int pos) { return IsLexComment(ClassAt(pos)); }
    bool InsideString(int pos) { return IsLexLiteral(ClassAt(pos)); }
};

} // namespace

int FindNextDirective(const char* text, int length, int pos, int direction)
{
    if (!text)
        return -1;
    // The lexed classes live only for this call and are freed with whole.
    WholeText whole{text, length, nullptr};
    return directive_walk::Next(whole, length, pos, direction);
}

int FindMatchingDirective(int pos, const char* text, int length, const char* target, int direction)
{
    if (!text)
        return -1;
    WholeText whole{text, length, nullptr};
    return directive_walk::Matching(whole, length, pos, target, direction);
}

bool ReadTextFile(const std::string& path, std::string& text)
{
    text.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::string raw;
    char buf[65536];
    size_t n;
    // The whole file is read in 64 KiB chunks before any conversion; a read error or an empty file
    // returns false with text left empty.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        raw.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || raw.empty())
        return false;
    // Line by line: CR LF, LF and CR all end a line; every line gets a CR.
    text.reserve(raw.size() + 1);
    // Example: "a\r\nb\nc" becomes "a\rb\rc\r"; a CR LF pair gives one CR because the LF is
    // skipped.
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\r') {
            text += '\r';
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            text += '\r';
        } else {
            text += c;
        }
    }
    // text is not empty here, since every raw byte or CR LF pair adds at least one byte.
    if (text.back() != '\r')
        text += '\r';
    return true;
}

// The pad also follows the last CR and the first line gets none: "a\rb\r" with count 2 becomes
// "a\r  b\r  ".
void IndentTextLines(std::string& text, int count)
{
    if (count <= 0)
        return;
    std::string out;
    out.reserve(text.size() + 16);
    const std::string pad(static_cast<size_t>(count), ' ');
    for (char c : text) {
        out += c;
        if (c == '\r')
            out += pad;
    }
    text.swap(out);
}

static bool IsIdentifierByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Walks back and forward over identifier bytes from offset. Example: "x = foo_1;" at offset 5 sets
// start 4 and word "foo_1" and returns 5; on -1, start is left untouched.
int WordAtOffset(const char* text, int length, int offset, int& start, std::string& word)
{
    word.clear();
    if (!text || offset < 0 || offset >= length || !IsIdentifierByte(text[offset]))
        return -1;
    int a = offset, b = offset;
    while (a > 0 && IsIdentifierByte(text[a - 1]))
        --a;
    while (b < length && IsIdentifierByte(text[b]))
        ++b;
    start = a;
    word.assign(text + a, text + b);
    return b - a;
}
