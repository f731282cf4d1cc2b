/*
 * Checks the shared text helpers against fixed cases: ASCII-only case folding and prefix matching,
 * lower-casing, base names with either separator, hex digits compared with snprintf's, and the run
 * time string as SOURCE_DATE_EPOCH sets it or fails to.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct NocaseCase {
    const char* a;
    const char* b;
    bool equal;
    const char* rest_of_a_after_b;  // null: b is no prefix of a
};

class TextNocase : public testing::TestWithParam<NocaseCase> {};

TEST_P(TextNocase, ComparesAsciiLettersWithoutCase)
{
    const NocaseCase& c = GetParam();
    EXPECT_EQ(text_equal_nocase(c.a, c.b), c.equal);
    const char* rest = text_prefix_nocase(c.a, c.b);
    if (!c.rest_of_a_after_b)
        EXPECT_EQ(rest, nullptr);
    else
        EXPECT_STREQ(rest, c.rest_of_a_after_b);
}

// text_equal_nocase holds only when text_prefix_nocase leaves an empty rest. "[" and "{" differ by
// 0x20 like a letter pair, yet stay unequal because only A to Z is folded; bytes above 0x7f pass
// through unfolded.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextNocase,
    testing::Values(NocaseCase{"", "", true, ""}, NocaseCase{"ABC.obj", "abc.OBJ", true, ""},
                    NocaseCase{"abc", "abcd", false, nullptr}, NocaseCase{"abcd", "ABC", false, "d"},
                    NocaseCase{".Segment code", ".segment ", false, "code"},
                    NocaseCase{"[", "{", false, nullptr},  // not letters: 0x5b and 0x7b differ
                    NocaseCase{"\xc4", "\xe4", false, nullptr}));

TEST(Text, LowerAndBaseName)
{
    EXPECT_EQ(text_lower("Mixed-CASE_1.S51\xc4"), "mixed-case_1.s51\xc4");
    EXPECT_EQ(text_lower_char('Z'), 'z');
    EXPECT_EQ(text_lower_char('@'), '@');
    EXPECT_STREQ(text_base_name("a\\b/c.obj"), "c.obj");
    EXPECT_STREQ(text_base_name("c:\\dir\\x"), "x");
    EXPECT_STREQ(text_base_name("plain"), "plain");
    EXPECT_STREQ(text_base_name("dir/"), "");
}

// Hex digits as "%0*x" writes them (the printf family is the reference).
TEST(Text, PutHexWritesPrintfDigits)
{
    // Zero still gives one digit; a value wider than digits, such as 0x1234567 with 2, prints in
    // full, since digits is only a minimum.
    const uint32_t values[] = {0, 1, 0xf, 0x10, 0xabc, 0xffff, 0x10000, 0x1234567, 0x80000000u, 0xffffffffu};
    for (uint32_t v : values) {
        for (int digits : {1, 2, 4, 8}) {
            char expected[16], got[16];
            std::snprintf(expected, sizeof expected, "%0*x", digits, static_cast<unsigned>(v));
            // No terminating null is written, so the string is built from the returned end.
            char* end = text_put_hex(got, v, digits);
            EXPECT_EQ(std::string(got, static_cast<size_t>(end - got)), expected) << v << " " << digits;
        }
    }
}

// On Windows a null value is passed as an empty value; elsewhere null removes the variable.
static void set_epoch(const char* value)
{
#ifdef _WIN32
    std::string s = std::string("SOURCE_DATE_EPOCH=") + (value ? value : "");
    _putenv(s.c_str());
#else
    if (value)
        setenv("SOURCE_DATE_EPOCH", value, 1);
    else
        unsetenv("SOURCE_DATE_EPOCH");
#endif
}

TEST(Text, RunTimeFollowsSourceDateEpoch)
{
    set_epoch("0");
    EXPECT_EQ(text_run_time(), "Thu Jan  1 00:00:00 1970\n");
    set_epoch("1796684700");
    EXPECT_EQ(text_run_time(), "Mon Dec  7 23:05:00 2026\n");
    set_epoch("951782400");  // a leap day
    EXPECT_EQ(text_run_time(), "Tue Feb 29 00:00:00 2000\n");
    set_epoch("253402300799");  // the last second with a four-digit year
    EXPECT_EQ(text_run_time(), "Fri Dec 31 23:59:59 9999\n");
    set_epoch("not a number");
    // A value that is no number falls back to the clock, so only the length is fixed.
    EXPECT_EQ(text_run_time().size(), 25u);
    // Values that give no valid date are ignored: the time is the clock's.
    const std::string now_year = text_run_time().substr(20);
    // One second past the limit, a value past long long's range, a sign, a leading blank, trailing
    // letters and an exponent: each must fail the digit-only parse.
    for (const char* bad : {"253402300800", "99999999999999999999999", "-5", "+5", " 5", "12abc", "1e9"}) {
        set_epoch(bad);
        std::string t = text_run_time();
        EXPECT_EQ(t.size(), 25u) << bad;
        EXPECT_EQ(t.substr(20), now_year) << bad;
    }
    set_epoch(nullptr);
    EXPECT_EQ(text_run_time().size(), 25u);
}

} // namespace
