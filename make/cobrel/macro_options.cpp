/*
 * Picks options out of a makefile macro value and reads numbers from them. find_option_word scans
 * blank-separated words for one that starts with a prefix. extract_option cuts that word out and
 * returns the rest of it behind the prefix. read_number parses C-style or hexadecimal digits,
 * capping the value.
 */
#include "make/cobrel/macro_options.h"

#include "make/cobrel/make_model.h"

#include "common/text.h"

// True when the word begins with the prefix, without regard to case.
static bool begins_with_nocase(const std::string& text, size_t at, size_t end,
                               const std::string& prefix)
{
    if (end - at < prefix.size())
        return false;
    for (size_t k = 0; k < prefix.size(); ++k)
        if (text_lower_char(text[at + k]) != text_lower_char(prefix[k]))
            return false;
    return true;
}

size_t find_option_word(const std::string& value, const std::string& prefix, bool whole_word,
                        size_t* word_end)
{
    size_t at = 0;
    while (at < value.size()) {
        // Blanks are skipped first; when only blanks remain, end equals at, the test below fails
        // and the loop ends.
        while (at < value.size() && is_blank(value[at]))
            ++at;
        size_t end = at;
        while (end < value.size() && !is_blank(value[end]))
            ++end;
        if (end > at && begins_with_nocase(value, at, end, prefix) &&
            (!whole_word || end - at == prefix.size())) {
            *word_end = end;
            return at;
        }
        at = end;
    }
    return std::string::npos;
}

bool extract_option(std::string& value, const std::string& prefix, bool whole_word,
                    std::string* argument)
{
    size_t end = 0;
    const size_t at = find_option_word(value, prefix, whole_word, &end);
    if (at == std::string::npos)
        return false;
    // Example: in "-O -g2 -x" with prefix "-g" the word spans 3..6, cut backs up to 2, the
    // argument is "2" and the value becomes "-O -x".
    size_t cut = at;
    while (cut > 0 && is_blank(value[cut - 1]))
        --cut;
    *argument = copy_trimmed(value.substr(at + prefix.size(), end - at - prefix.size()));
    value = copy_trimmed(value.substr(0, cut) + value.substr(end));
    return true;
}

static int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // 99 is not a digit in any base, so the loops below stop on it.
    return 99;
}

bool read_number(const std::string& text, size_t* pos, bool hex, long long* value)
{
    size_t i = *pos;
    int base = hex ? 16 : 10;
    if (!hex && i < text.size() && text[i] == '0') {
        if (i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
            digit_value(text[i + 2]) < 16) {
            base = 16;
            i += 2;
        } else {
            // The leading 0 is left in place and read as an octal digit, so "0" alone gives 0 and
            // "017" gives 15, while "0x1F" skips the "0x" and gives 31.
            base = 8;
        }
    }
    const long long too_large = 0x7FFFFFFFLL + 1;
    long long v = 0;
    size_t start = i;
    while (i < text.size() && digit_value(text[i]) < base) {
        v = v * base + digit_value(text[i]);
        // Capping at each step keeps v*base+digit far below the long long limit, however many
        // digits follow.
        if (v > too_large)
            v = too_large;
        ++i;
    }
    if (i == start)
        return false;
    *pos = i;
    *value = v;
    return true;
}
