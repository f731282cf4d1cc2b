// The edit control's text core under a random editing session (the input
// is the stream of choices): typing, paste, replacing the selection,
// delete, cut, overwrite, column operations, tab width and word wrap
// changes, "Replace all Tabs", saves, reloads and undo, against a model
// that lays the text out itself. After every step the text with its layout,
// the file lines and display rows, the caret and every saved file are what
// the model says, and each undo gives back the text before its step;
// undoing everything gives the text of the start. A save waits for the
// disk: only an input whose first byte is a multiple of four saves (twice
// at most). A session over a long text (a line of 32 K) takes fewer steps:
// each step's checks read the whole text, and every input stays well under
// a second.
#include "editor/editctl/tests/edit_session.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    edit_session::Choices choices(data, size);
    static const std::string file = fuzz::ScratchFolder() + "/session.txt";
    const int saves = size > 0 && data[0] % 4 == 0 ? 2 : 0;
    edit_session::Session session(choices, file, saves);
    // The texts the steps start from add up to at most this many bytes:
    // 120 steps over a text of a few hundred, a handful over a long line.
    const long kTextBudget = 100000;
    const std::string error = session.Run(120, kTextBudget);
    if (!error.empty())
        std::fprintf(stderr, "%s\n", error.c_str());
    FUZZ_CHECK(error.empty());
    return 0;
}
