// Settings file and command line of Quibex.
#include "target/quibex/quibex_settings.h"

#include <cstring>

#include "target/termui/ser_settings.h"
#include "target/termui/settings_file.h"

// Reads the serial settings file found from the program's path, telling the user when it cannot be
// read. It then clears s.file, sets inverse when any argument is -i, and checks the port; writing
// goes through ser_settings_write.
void read_settings(int argc, char** argv)
{
    SerSettings& s = ser_settings;
    s.ini_path = ser_settings_path(ser_program_path());
    if (!ser_settings_read_file(s.ini_path))
        ser_settings_tell_unread("Quibex");
    s.file.clear();
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "-i") == 0)
            s.inverse = 1;
    ser_settings_check_port();
}

bool write_settings()
{
    return ser_settings_write();
}
