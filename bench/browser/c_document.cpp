/*
 * Turns the installed corpora into CR-only texts and repeats them, in a fixed order, into one C
 * document of a requested size, with a generated table and lookup function after each text over
 * 20000 bytes.
 */
#include "c_document.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "real_sources.h"

namespace fs = std::filesystem;

std::vector<std::string> ReadCorpusTexts()
{
    std::vector<fs::path> paths;
    for (const RealSource& source : RealSources())
        paths.push_back(source.file);
    // Sorted so the order does not depend on how the folders list their files.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> texts;
    for (const fs::path& p : paths) {
        std::ifstream in(p, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string text;
        text.reserve(bytes.size());
        // A CR LF pair becomes one CR, because the CR is dropped and the LF turned into CR; bytes
        // 0, 1 and 2 are dropped.
        for (char c : bytes)
            if (c == '\n')
                text.push_back('\r');
            else if (c != '\r' && c != 0 && c != 1 && c != 2)
                text.push_back(c);
        // The added CR starts the next file on a line of its own even when this one lacks a final
        // line end.
        if (!text.empty())
            texts.push_back(text + "\r");
    }
    return texts;
}

namespace {

// A table of the kind big C files hold (an initializer with a brace per
// row) and a function after it.
std::string Table(int number)
{
    std::string t = "static const struct entry table" + std::to_string(number) + "[] = {\r";
    for (int row = 0; row < 500; ++row)
        t += "    { " + std::to_string(row) + ", \"name" + std::to_string(row) + "\", { 1, 2 } },\r";
    t += "};\rint lookup" + std::to_string(number) + "(int key)\r{\r    return table" + std::to_string(number) +
        "[key].id;\r}\r";
    return t;
}

} // namespace

std::string MakeCDocument(const std::vector<std::string>& texts, size_t bytes)
{
    std::string doc;
    doc.reserve(bytes + (1 << 20));
    int tables = 0;
    // With no texts the document stays empty instead of looping forever.
    while (doc.size() < bytes && !texts.empty())
        for (const std::string& t : texts) {
            doc += t;
            if (doc.size() >= bytes)
                break;
            // Each table takes the next number, so its names never clash with an earlier table's.
            if (t.size() > 20000)
                doc += Table(tables++);
        }
    return doc;
}
