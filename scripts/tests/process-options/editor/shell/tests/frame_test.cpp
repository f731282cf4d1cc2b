TEST(Frame, TabWidth)
{
    SettingsValues saved = OvantaOptions();
    /* OvantaOptions() = saved; in a comment */
    EXPECT_EQ(TabWidth(), saved.tabWidth);
}
