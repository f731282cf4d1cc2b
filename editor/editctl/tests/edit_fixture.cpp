/*
 * Translates both ways between the tests' readable notation and the model's bytes, and checks a
 * text model after an edit by recounting its bytes: the zeroed tail up to the capacity, line
 * breaks, tab fill and the counts the store keeps. A scratch folder is named after the running
 * test.
 */
#include "edit_fixture.h"

#include "testing/kit/test_kit.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

// Each notation character becomes exactly one byte, so an offset in the notation is an offset in
// the text; for example "a>." gives 'a', a tab and a fill byte, and Show maps these back.
std::string Raw(const std::string& notation)
{
    std::string raw;
    for (char c : notation) {
        switch (c) {
        case '>': raw += '\t'; break;
        case '.': raw += '\x01'; break;
        case '~': raw += '\x02'; break;
        case '/': raw += '\r'; break;
        default: raw += c; break;
        }
    }
    return raw;
}

std::string Show(const uint8_t* bytes, int length)
{
    std::string out;
    for (int i = 0; i < length; ++i) {
        switch (bytes[i]) {
        case 9: out += '>'; break;
        case 1: out += '.'; break;
        case 2: out += '~'; break;
        case 13: out += '/'; break;
        default: out += static_cast<char>(bytes[i]); break;
        }
    }
    return out;
}

std::string EditTest::Attrs() const
{
    std::string out;
    for (int i = 0; i < state.length; ++i)
        out += static_cast<char>('0' + state.Attr()[i]);
    return out;
}

void EditTest::ExpectModelIntact() const
{
    ASSERT_NE(state.Text(), nullptr);
    // Strictly below the capacity, so at least one zero byte always follows the text.
    ASSERT_LT(static_cast<uint32_t>(state.length), state.capacity);
    EXPECT_EQ(state.capacity % 0x10000, 0u);
    for (uint32_t i = static_cast<uint32_t>(state.length); i < state.capacity; ++i) {
        if (state.Text()[i] || state.Attr()[i]) {
            ADD_FAILURE() << "non-zero byte behind the text at " << i;
            break;
        }
    }
    int breaks = 0;
    for (int i = 0; i < state.length; ++i) {
        uint8_t b = state.Text()[i];
        // Byte 2 ends a row only while a wrap width is set; with text present, the line count is
        // these breaks plus one.
        breaks += b == 13 || (b == 2 && state.wrapWidth);
        EXPECT_NE(b, 10) << "LF in the text at " << i;
        if (b == 1) {
            // Walks back over the run of fill bytes, stopping at offset 0, so the byte reached
            // must be the tab that owns them.
            int k = i;
            while (k > 0 && state.Text()[k] == 1)
                --k;
            EXPECT_EQ(state.Text()[k], 9) << "fill byte without its tab at " << i;
        }
    }
    if (state.length > 0) {
        EXPECT_EQ(state.lineCount, static_cast<uint32_t>(breaks + 1));
    }
    // The counts the store keeps: plain bytes (no fill, no soft breaks)
    // before a few offsets, and tabs.
    for (int at : {state.length / 3, state.length / 2, state.length}) {
        int plain = 0, tabs = 0;
        for (int i = 0; i < at; ++i) {
            // A soft break is left out of the plain count even when no wrap width is set.
            plain += state.Text()[i] != 1 && state.Text()[i] != 2;
            tabs += state.Text()[i] == 9;
        }
        EXPECT_EQ(state.store.Plain(at), plain) << "plain bytes before " << at;
        EXPECT_EQ(state.store.Tabs(0, at), tabs) << "tabs before " << at;
    }
    // Every tab is followed by fill up to its tab stop.
    int tw = core.GetTabWidth();
    int col = 0;
    for (int i = 0; i < state.length; ++i) {
        uint8_t b = state.Text()[i];
        if (b == 13 || (b == 2 && state.wrapWidth)) {
            col = 0;
        } else if (b == 9) {
            // For a tab width of 4 and a tab at column 1, n is 3: the tab and two fill bytes, as
            // in "a>..b".
            int n = tw - col % tw, k = 1;
            while (i + k < state.length && state.Text()[i + k] == 1)
                ++k;
            EXPECT_EQ(k, n) << "tab at " << i << " occupies " << k << " bytes, not " << n;
            col += k;
            // Skips the fill bytes; the loop's increment then moves past them.
            i += k - 1;
        } else {
            ++col;
        }
    }
}

std::string TempDir()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised test suite names contain '/', which would otherwise nest the folder.
    for (char& c : name)
        if (c == '/')
            c = '_';
    return host_path(test_folder(name));
}
