// The edit control's text core under a random editing session (the input
// is the stream of choices): typing, paste, delete, cut, overwrite, column
// operations, tab width and word wrap changes and undo, against a plain
// model of the text. After every step the text without its layout equals
// the model and the line count its breaks; undoing everything gives the
// original text.
#include "editor/editctl/tests/edit_session.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    edit_session::Choices choices(data, size);
    static const std::string file = fuzz::ScratchFolder() + "/session.txt";
    edit_session::Session session(choices, file, 2);
    const std::string error = session.Run(120);
    if (!error.empty())
        std::fprintf(stderr, "%s\n", error.c_str());
    FUZZ_CHECK(error.empty());
    return 0;
}
