/*
 * Checks the message box hook. A live winui::ScriptedMessageBoxes answers winui::ShowMessageBox
 * from its queue of scripted results, in order, and records each call's text, caption and type.
 * Boxes without a scripted answer take their default button. The hook ends with the object, and
 * the same script also answers the boxes report_error shows.
 */
#include "winui/msgbox.h"

#include "common/report_error.h"

#include <gtest/gtest.h>

TEST(MsgBoxHook, ScriptedAnswersAreGivenInOrderAndCallsRecorded)
{
    winui::ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    boxes.Answer(IDCANCEL);
    EXPECT_EQ(winui::ShowMessageBox(nullptr, "Save changes?", "Ovanta", MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(winui::ShowMessageBox(nullptr, "Really?", "Ovanta", MB_OKCANCEL), IDCANCEL);
    // Only two answers were scripted, so this third box takes its default button, IDOK for MB_OK.
    EXPECT_EQ(winui::ShowMessageBox(nullptr, "Done", "Ovanta", MB_OK), IDOK);
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[0].text, "Save changes?");
    EXPECT_EQ(boxes.Calls()[0].caption, "Ovanta");
    EXPECT_EQ(boxes.Calls()[0].type, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(boxes.Calls()[2].text, "Done");
}

// A box nobody answered takes the button Enter presses in it, never one the
// box does not have.
TEST(MsgBoxHook, AnUnansweredBoxTakesItsDefaultButton)
{
    winui::ScriptedMessageBoxes boxes;
    EXPECT_EQ(winui::ShowMessageBox(nullptr, "q", "c", MB_YESNO), IDYES);
    // MB_DEFBUTTON2 picks the second button: IDNO of Yes/No and IDCANCEL of OK/Cancel. Without it,
    // the first button is taken.
    EXPECT_EQ(winui::ShowMessageBox(nullptr, "q", "c", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(winui::ShowMessageBox(nullptr, "q", "c", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(winui::ShowMessageBox(nullptr, "q", "c", MB_RETRYCANCEL), IDRETRY);
}

TEST(MsgBoxHook, HookIsRemovedWithTheScript)
{
    int seen = 0;
    {
        winui::ScriptedMessageBoxes boxes;
    }
    // Set after the script is gone, this hook must be the one that answers, and exactly once; it
    // is cleared again afterward.
    winui::SetMessageBoxHook([&](const winui::MessageBoxCall&) {
        ++seen;
        return IDNO;
    });
    EXPECT_EQ(winui::ShowMessageBox(nullptr, "q", "c", MB_YESNO), IDNO);
    winui::SetMessageBoxHook(nullptr);
    EXPECT_EQ(seen, 1);
}

TEST(MsgBoxHook, ScriptedBoxesAlsoAnswerTheReporter)
{
    {
        winui::ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        // The message is formatted printf-style, and the code appears in the caption.
        EXPECT_EQ(report_error(2, "port %s busy", "COM2"), IDOK);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "port COM2 busy");
        EXPECT_EQ(boxes.Calls()[0].caption, "Error (Code 2)");
        EXPECT_EQ(boxes.Calls()[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    }
    // Without a script the reporter's hook is gone as well: a hook of the
    // reporter's own set now is the one that answers.
    static int seen;
    // Static so that the lambda needs no capture and can convert to the plain function pointer
    // report_error_set_box_hook takes.
    seen = 0;
    report_error_set_box_hook([](void*, const char*, const char*, unsigned) {
        ++seen;
        return IDCANCEL;
    });
    EXPECT_EQ(report_error(0, "x"), IDCANCEL);
    report_error_set_box_hook(nullptr);
    EXPECT_EQ(seen, 1);
}
