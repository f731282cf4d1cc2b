// Expressions: precedence, radixes, character constants, bit addresses,
// relocatable results and errors.
#include "asm/tests/asm_fixture.h"

#include "asm/formel.h"
#include "asm/segment.h"
#include "asm/symbol.h"

using namespace morrin;

namespace {

// One row of the evaluation table. `CaseTable` checks the return value and the value left in the
// output for every row. It checks the exact message text when `message` is non-empty, and only
// otherwise checks where the text pointer stopped.
struct expr_case {
    const char* text;
    int result;            // 1 constant, 0 relocatable, -1 error
    // Checked on every row, errors included: each error row expects 0 although `CaseTable` seeds
    // the output with 12345, so a failed evaluation must still write 0.
    int32_t value;
    const char* message;   // expected error text, "" for none
    // Compared with `EXPECT_STREQ`, so "" means the pointer must end on the terminating NUL. "1,2"
    // must stop at the comma and leave ",2" to the caller.
    const char* rest;      // text left after the expression
};

// Rows run in order, each after a fresh `SetUp`. An error row expects exactly one line, "Error: "
// plus its message, and nothing else in `messages`.
const expr_case cases[] = {
    // precedence and associativity
    {"2+3*4", 1, 14, "", ""},
    {"1<<4|1", 1, 17, "", ""},
    {"10-4-3", 1, 3, "", ""},
    {"(2+3)*4", 1, 20, "", ""},
    {"-2*3", 1, -6, "", ""},
    {"100/7%3", 1, 2, "", ""},
    {"1||0&&0", 1, 1, "", ""},
    {"3&5^1", 1, 0, "", ""},         // & binds tighter than ^: 3 & 5 = 1, 1 ^ 1 = 0
    {"1|2^3", 1, 1, "", ""},         // ^ before |: 2 ^ 3 = 1, 1 | 1 = 1
    {"1+2==3", 1, 1, "", ""},
    {"5>3==1", 1, 1, "", ""},
    {"2<=2", 1, 1, "", ""},
    {"2>=3", 1, 0, "", ""},
    {"2!=3", 1, 1, "", ""},
    {"!0", 1, 1, "", ""},
    {"!7", 1, 0, "", ""},
    {"~0", 1, -1, "", ""},
    {"- -5", 1, 5, "", ""},
    {" 1 + 2 ", 1, 3, "", ""},
    // radixes
    {"$2F", 1, 0x2f, "", ""},
    {"0x1f", 1, 31, "", ""},
    {"0XfF", 1, 255, "", ""},
    {"%1010", 1, 10, "", ""},
    {"0FFh", 1, 255, "", ""},
    {"0ffH", 1, 255, "", ""},
    {"101b", 1, 5, "", ""},
    {"17q", 1, 15, "", ""},
    {"17o", 1, 15, "", ""},
    {"99", 1, 99, "", ""},
    {"99d", 1, 99, "", ""},
    {"0", 1, 0, "", ""},
    {"007", 1, 7, "", ""},
    {"0b", 1, 0, "", ""},
    {"5%3", 1, 2, "", ""},
    {"0FFFFFFFFh", 1, -1, "", ""},
    // character constants
    {"'A'", 1, 0x41, "", ""},
    {"'AB'", 1, 0x4142, "", ""},
    {"'ABCD'", 1, 0x41424344, "", ""},
    {"'ABCDE'", -1, 0, "missing operand", ""},
    // bit addresses
    {"$2F.3", 1, 0x7b, "", ""},
    {"20h.0", 1, 0, "", ""},
    {"0E0h.7", 1, 0xe7, "", ""},
    {"80h.1", 1, 0x81, "", ""},
    {"30h.1", -1, 0, "location not bit addressable", ""},
    {"81h.1", -1, 0, "location not bit addressable", ""},
    {"20h.8", -1, 0, "bit number out of range (0..7)", ""},
    // defined overflow: computed on 32 bits
    {"7FFFFFFFh+1", 1, INT32_MIN, "", ""},
    {"80000000h/-1", 1, INT32_MIN, "", ""},
    {"80000000h%-1", 1, 0, "", ""},
    {"-8>>1", 1, -4, "", ""},
    {"-1<<31", 1, INT32_MIN, "", ""},
    // shift counts are taken modulo 32 (their low five bits)
    {"1<<32", 1, 1, "", ""},
    {"1<<33", 1, 2, "", ""},
    {"1<<-1", 1, INT32_MIN, "", ""},
    {"8>>32", 1, 8, "", ""},
    {"8>>35", 1, 1, "", ""},
    {"-8>>40", 1, -1, "", ""},
    {"-8>>33", 1, -4, "", ""},
    {"-1>>-1", 1, -1, "", ""},
    // numbers that do not fit 32 bits
    {"4294967296", -1, 0, "number too large", ""},
    {"12345678901", -1, 0, "number too large", ""},
    {"1FFFFFFFFh", -1, 0, "number too large", ""},
    {"$123456789", -1, 0, "number too large", ""},
    {"%111111111111111111111111111111111", -1, 0, "number too large", ""},
    {"4294967295", 1, -1, "", ""},
    {"65536*65536", 1, 0, "", ""},
    // where expressions end
    {"1,2", 1, 1, "", ",2"},
    {"5#", 1, 5, "", "#"},
    // errors
    {"1 2", -1, 0, "expression syntax", ""},
    {"(1+2", -1, 0, "expected ')'", ""},
    {"1+", -1, 0, "missing operand", ""},
    {"", -1, 0, "missing operand", ""},
    {"*3", -1, 0, "missing operand", ""},
    {"4/0", -1, 0, "division by 0 in expression", ""},
    {"4%0", -1, 0, "division by 0 in expression", ""},
    {"1=1", 1, 1, "", "=1"},   // a single '=' is no token: the caller sees it
    {"12ab", -1, 0, "missing operand", ""},
    {"((((((((((((((((((((1))))))))))))))))))))", -1, 0, "expression too nested or recursive", ""},
    {"(((((((((((((((((((1)))))))))))))))))))", 1, 1, "", ""},
};

// An empty subclass, so these tests share `AsmTest`'s `messages`, `assemble`, `object` and `SetUp`
// under a name of their own.
class Expressions : public AsmTest {};

TEST_F(Expressions, CaseTable)
{
    for (const expr_case& c : cases) {
        // Resets the fixture per row; without it, messages and symbols from earlier rows would
        // carry into later ones. gtest has already run `SetUp` once before the body.
        SetUp();
        const char* p = c.text;
        // A sentinel: no row expects 12345, so a call that never writes its output fails on the
        // value check.
        int32_t v = 12345;
        int r = evaluate_expression(&p, &v);
        EXPECT_EQ(r, c.result) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        // With an expected error the pointer position is left unchecked, since the table gives no
        // rest for those rows.
        if (*c.message) {
            EXPECT_EQ(messages, std::string("Error: ") + c.message + "\n") << c.text;
        } else {
            EXPECT_EQ(messages, "") << c.text;
            EXPECT_STREQ(p, c.rest) << c.text;
        }
    }
}

// Segment one holds 4 reserved bytes, `l1` at 4, a 1-byte nop, 10h more reserved bytes and `l2` at
// 4+1+10h = 15h; `l3` opens segment two.
TEST_F(Expressions, LabelsAndRelocatableResults)
{
    assemble("  .segment one\n"
             "  .ds.b 4\n"
             "l1: nop\n"
             "  .ds.b 10h\n"
             "l2: nop\n"
             "  .segment two\n"
             "l3: nop\n");
    ASSERT_EQ(messages, "");
    struct {
        const char* text;
        int result;
        int32_t value;
        // The value of `expr_token_count` after the call. A difference of two labels in one
        // segment folds to a single constant token. Results that stay relocatable keep more, e.g.
        // 3 for "l1+1" and 2 for "-l1".
        int tokens;
    } label_cases[] = {
        {"l2-l1", 1, 0x11, 1},
        {"(l2-l1)*2", 1, 0x22, 1},
        {"l3-l1", 0, 0, 3},
        {"l1+1", 0, 0, 3},
        {"fwd-fwd", 0, 0, 3},
        {"one", 0, 0, 1},
        {"-l1", 0, 0, 2},
        {"l1.3", 0, 0, 3},
    };
    for (const auto& c : label_cases) {
        const char* p = c.text;
        // Seeded with 99 because every relocatable row expects 0: a non-constant result writes 0,
        // and the token count carries the expression instead.
        int32_t v = 99;
        // "l2-l1" is 15h-4 = 11h and "(l2-l1)*2" is 22h. "l3-l1" spans two segments, and `fwd` is
        // never defined, so "fwd-fwd" cannot fold; both stay relocatable with result 0.
        EXPECT_EQ(evaluate_expression(&p, &v), c.result) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(expr_token_count, c.tokens) << c.text;
    }
    // A name first seen in an expression becomes a referenced label.
    symbol* fwd = find_symbol("fwd", true);
    ASSERT_NE(fwd, nullptr);
    EXPECT_EQ(fwd->kind, SYM_LABEL);
    // The flags must equal `LABEL_REFERENCED` exactly, with no other bit set by merely being named
    // in an expression.
    EXPECT_EQ(fwd->flags, static_cast<uint32_t>(LABEL_REFERENCED));
    EXPECT_EQ(messages, "");
}

TEST_F(Expressions, ConstantsAndTextSymbols)
{
    // `k` is set to 3 and then redefined from its own value to 4. `t` uses `lab`, which is defined
    // only later, so `t` is kept as the text "lab+k" and expanded where `mov a,#t` uses it.
    assemble("  .segment code\n"
             "k = 3\n"
             "k = k+1\n"
             "t = lab+k\n"
             "  mov a,#t\n"
             "lab: nop\n");
    EXPECT_EQ(messages, "");
    symbol* t = find_symbol("t", true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, SYM_TEXT);
    EXPECT_STREQ(t->text, "lab+k");
    EXPECT_EQ(find_symbol("k", true)->value, 4);
    std::string obj = object();
    EXPECT_NE(obj.find("ref byte #0:5 @0:1 @0:2 4 +\r\n"), std::string::npos) << obj;
}

TEST_F(Expressions, EverySymbolIsFoundAgainWhileTheIndexGrows)
{
    // Enough names for the name index to grow several times: each one keeps
    // its value, and after a reset none of them is left.
    const int count = 20000;
    std::string source = "  .segment code\n";
    // Defines `c0` to `c19999`, each equal to its own number.
    for (int i = 0; i < count; ++i)
        source += "c" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    // The `&0FFh` keeps the immediate in range (19999 & 255 = 31), so the line adds no warning and
    // `messages` stays empty.
    source += "  mov a,#c19999&0FFh\n";
    assemble(source);
    EXPECT_EQ(messages, "");
    for (int i = 0; i < count; ++i) {
        symbol* s = find_symbol(("c" + std::to_string(i)).c_str(), true);
        ASSERT_NE(s, nullptr) << i;
        // `ASSERT` stops at the first lost name instead of reporting thousands of failures.
        ASSERT_EQ(s->value, i) << i;
    }
    // After the reset none of the names is found, not even the first or the last defined.
    symbol_reset();
    EXPECT_EQ(find_symbol("c0", true), nullptr);
    EXPECT_EQ(find_symbol("c19999", true), nullptr);
}

TEST_F(Expressions, TooManyTokensEndsTheRun)
{
    // Eight names pass; the second source adds a ninth and ends the run.
    assemble("  .segment code\n  .dc.l a+b+c+d+e+f+g+h\n");
    EXPECT_EQ(messages, "");
    // The first run's state must not carry into the second one.
    SetUp();
    int code = assemble("  .segment code\n  .dc.l a+b+c+d+e+f+g+h+i\n");
    EXPECT_EQ(code, -1);
    // The quoted line starts at its first non-blank character and is cut after 20 characters,
    // ".dc.l a+b+c+d+e+f+g+", then followed by "... ".
    EXPECT_EQ(messages, "prog.s51 2: Error: expression too complicated ('.dc.l a+b+c+d+e+f+g+... ')\n");
}

} // namespace
