// File lines, display rows and file places on a laid-out text: the oracle
// reads the notation itself (line ends '/', soft breaks '~', fill '.').
#include <string>
#include <vector>

#include "edit_fixture.h"

namespace {

// Offsets where each file line starts in a notation text (CRs only).
std::vector<int> LineStarts(const std::string& raw)
{
    std::vector<int> starts{0};
    for (size_t i = 0; i < raw.size(); ++i)
        if (raw[i] == '\r')
            starts.push_back(static_cast<int>(i + 1));
    return starts;
}

struct LinesCase {
    const char* name;
    const char* text;
};

const LinesCase kLinesCases[] = {
    {"unwrapped", "ab/cd/"},
    {"soft_breaks_inside_lines", "abc~def/gh~ij~kl/m"},
    {"tabs_with_fill", ">...a~b/>...c"},
    {"empty_lines", "//a~b//"},
    {"empty", ""},
};

class FileLinesTable : public EditTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(FileLinesTable, LinesCountLineEndsOnly)
{
    const std::string raw = Raw(GetParam().text);
    Put(GetParam().text, 0);
    const std::vector<int> starts = LineStarts(raw);
    ASSERT_EQ(core.FileLineCount(), static_cast<int>(starts.size()));
    for (size_t n = 0; n < starts.size(); ++n) {
        const FileLine line(static_cast<int>(n));
        const int end = n + 1 < starts.size() ? starts[n + 1] - 1 : static_cast<int>(raw.size());
        EXPECT_EQ(core.FileLineStart(line), starts[n]) << n;
        EXPECT_EQ(core.FileLineEnd(line), end) << n;
        std::string own;
        for (int i = starts[n]; i < end; ++i)
            if (raw[i] != 1 && raw[i] != 2)
                own += raw[i];
        EXPECT_EQ(core.FileLineText(line), own) << n;
        for (int i = starts[n]; i <= end; ++i)
            EXPECT_EQ(core.FileLineAt(i), line) << i;
    }
    // Lines beyond the text name the last one.
    const FileLine last(static_cast<int>(starts.size()) - 1);
    EXPECT_EQ(core.FileLineStart(last + 5), core.FileLineStart(last));
    EXPECT_EQ(core.FileLineEnd(last + 5), static_cast<int>(raw.size()));
}

INSTANTIATE_TEST_SUITE_P(Texts, FileLinesTable, ::testing::ValuesIn(kLinesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, PlacesCountTheFilesOwnBytes)
{
    // "ab\tc" (tab width 4) + a soft break inside the second line.
    Put("ab>.c/defg~hij");
    struct Case {
        int offset;
        int line, column;
    };
    // The soft break has no column of its own.
    const Case cases[] = {{0, 0, 0}, {2, 0, 2}, {4, 0, 3}, {5, 0, 4}, {6, 1, 0},
                          {10, 1, 4}, {11, 1, 4}, {12, 1, 5}, {14, 1, 7}};
    for (const Case& c : cases) {
        const FilePlace p = core.PlaceAt(c.offset);
        EXPECT_EQ(p.line.Value(), c.line) << c.offset;
        EXPECT_EQ(p.column, c.column) << c.offset;
    }
    EXPECT_EQ(core.OffsetAt(FilePlace{FileLine(0), 3}), 4);   // before 'c'
    EXPECT_EQ(core.OffsetAt(FilePlace{FileLine(1), 4}), 11);  // 'h', behind the soft break
    EXPECT_EQ(core.OffsetAt(FilePlace{FileLine(1), 99}), 14); // the line end
    EXPECT_EQ(core.OffsetAt(FilePlace{FileLine(0), 99}), 5);  // in front of the CR
}

TEST_F(EditTest, PlacesSurviveANewLayout)
{
    Put("alpha beta gamma delta/epsilon");
    const int g = static_cast<int>(std::string("alpha beta ").size());
    const FilePlace before = core.PlaceAt(g);
    core.SetWordWrap(8, true);
    const int after = core.OffsetAt(before);
    EXPECT_EQ(state.At(after), 'g');
    EXPECT_EQ(core.PlaceAt(after), before);
    EXPECT_EQ(core.FileLineAt(core.FileLineStart(FileLine(1))).Value(), 1);
    EXPECT_EQ(core.FileLineText(FileLine(1)), "epsilon");
    EXPECT_GT(core.RowCount(), core.FileLineCount());
    EXPECT_EQ(core.FileLineOfRow(DisplayRow(core.RowCount() - 1)), FileLine(1));
    EXPECT_EQ(core.RowStart(core.FirstRowOf(FileLine(1))), core.FileLineStart(FileLine(1)));
}

TEST_F(EditTest, SelectedFileLines)
{
    struct Case {
        int start, end;
        int first, last;
    };
    // "abc~def/ghi/jkl": lines start at 0, 8, 12.
    const Case cases[] = {
        {1, 1, 0, 0},   // a caret
        {1, 5, 0, 0},   // over a soft break: still one file line
        {0, 8, 0, 0},   // ends at the next line's start: that line is not taken
        {0, 9, 0, 1},
        {8, 12, 1, 1},
        {2, 14, 0, 2},
        {12, 12, 2, 2}, // a caret at a line start takes that line
    };
    for (const Case& c : cases) {
        Put("abc~def/ghi/jkl", c.start, c.end);
        const FileLineRange r = core.SelectedFileLines();
        EXPECT_EQ(r.first.Value(), c.first) << c.start << "-" << c.end;
        EXPECT_EQ(r.last.Value(), c.last) << c.start << "-" << c.end;
    }
}

} // namespace
