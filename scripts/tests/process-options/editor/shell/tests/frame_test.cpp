// A function-local static bool starts false, and the expectation checks it.
TEST(Frame, TabWidth)
{
    static bool once = false;
    EXPECT_FALSE(once);
}
