// Settings file and command line of Drenna.
#include "target/drenna/drenna_settings.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "target/termui/ser_settings.h"
#include "target/termui/settings_file.h"
#include "common/os.h"
#include "winui/msgbox.h"
#include "winui/profile.h"
#include "winui/recentfiles.h"

// Accepts a name only if the text from its last dot is ".hex" or ".bin", in any case: "A.HEX"
// passes, while "prog.hex.txt" and a name with no dot fail.
static bool has_image_extension(const char* arg)
{
    const char* dot = std::strrchr(arg, '.');
    return dot && (strcasecmp(dot, ".hex") == 0 || strcasecmp(dot, ".bin") == 0);
}

static void show_usage()
{
    winui::ShowMessageBox(nullptr,
                          "Parameters:\n-i:        Inverse\n-cNR:      COM NR\n-bBAUD:    Baudrate "
                          "BAUD\nFNAME.BIN  Binary file to download\nFNAME.HEX  Hex file to "
                          "download\n",
                          "Drenna - Parameters", MB_OK);
}

// Loads the settings file beside the program, then lets each argument override it. Returns 1 after
// the usage box for "-?" or an unknown argument, else 0.
int read_settings(int argc, char** argv)
{
    SerSettings& s = ser_settings;
    s.ini_path = ser_settings_path(ser_program_path());
    if (!ser_settings_read_file(s.ini_path))
        ser_settings_tell_unread("Drenna");
    // Clearing first leaves the file empty unless an argument names one.
    s.file.clear();
    const std::vector<bool> held = os_arguments_held_each(argc);
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (!held[static_cast<size_t>(i)]) {
            // "?" or a look-alike stands in the name: it would download no
            // file or another one.
            winui::ShowMessageBox(nullptr, os_unheld_name_text(arg).c_str(), "Drenna", MB_OK | MB_ICONSTOP);
            continue;
        }
        if (strcasecmp(arg, "-i") == 0) {
            s.inverse = 1;
        } else if (std::strcmp(arg, "-?") == 0) {
            show_usage();
            return 1;
        } else if (strncasecmp(arg, "-c", 2) == 0) {
            // "-c3" gives port_index 2; a missing or non-numeric number gives -1.
            s.port_index = std::atoi(arg + 2) - 1;
        } else if (strncasecmp(arg, "-b", 2) == 0) {
            // "-b" with no digits gives a rate of 0.
            s.baud_rate = std::atol(arg + 2);
        } else if (arg[0] != '-' && has_image_extension(arg)) {
            // A later image argument replaces an earlier one.
            s.file = arg;
        } else {
            show_usage();
            return 1;
        }
    }

    // Runs after every override, so the check sees the final port.
    ser_settings_check_port();
    return 0;
}

bool write_settings(const winui::CRecentFileList* recent)
{
    // Writes the recent-file list into the profile at the given path, and still reports success
    // when there is no list.
    return ser_settings_write([recent](const std::string& copy) {
        if (recent)
            recent->WriteList(winui::CProfile(copy));
        return true;
    });
}
