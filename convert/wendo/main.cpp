#include "convert/wendo/wendo.h"

#include "common/os.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    // A name the system's code page cannot hold reaches argv with "?" or a
    // look-alike in its place: it would name no file, or another one.
    std::string unheld;
    if (!os_arguments_held(&unheld)) {
        std::fprintf(stderr, "wendo: %s\n", os_unheld_name_text(unheld).c_str());
        return -1;
    }
    return wendo_main(argc, argv);
}
