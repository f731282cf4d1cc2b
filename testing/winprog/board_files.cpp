/*
 * Reads the simulated board's state from files and scripts its faults through a control file. File
 * and port locations come from environment variables, with the working folder or the caller's
 * fallback used when a variable is unset. Memory reads take slices of one dump file, with RAM at
 * offset 0 and flash at 0x10000.
 */
#include "testing/winprog/board_files.h"

#include "testing/winprog/program_session.h"

#include <windows.h>

#include <cstdlib>

static int port_of(const char* variable, int fallback)
{
    const char* port = std::getenv(variable);
    // Only an unset variable gives the fallback; a set value that is not a number reads as 0.
    return port ? std::atoi(port) : fallback;
}

int SerialToolPort(int fallback)
{
    return port_of("SERIAL_TOOL_PORT", fallback);
}

int SerialBoardPort(int fallback)
{
    return port_of("SERIAL_BOARD_PORT", fallback);
}

// The board's memory: where with_board.sh keeps it, else in the working
// folder.
static std::string dump_path()
{
    const char* path = std::getenv("SERIAL_BOARD_DUMP");
    return path && *path ? path : WorkingFolder() + "\\com_board.bin";
}

static std::vector<uint8_t> dump_part(int offset, int count)
{
    const std::string dump = read_file(dump_path());
    std::vector<uint8_t> out;
    // Stops at count or at the end of the dump, so a read past its end, or of a missing dump,
    // gives fewer bytes or none.
    for (int i = 0; i < count && offset + i < static_cast<int>(dump.size()); i++)
        out.push_back(static_cast<uint8_t>(dump[offset + i]));
    return out;
}

std::vector<uint8_t> BoardRam(int address, int count)
{
    return dump_part(address, count);
}

std::vector<uint8_t> BoardFlash(int address, int count)
{
    // Flash address 0 is dump byte 0x10000 (65536).
    return dump_part(0x10000 + address, count);
}

std::string BoardViolations()
{
    const char* path = std::getenv("SERIAL_BOARD_VIOLATIONS");
    return path && *path ? read_file(path) : std::string();
}

void BoardControl(const std::string& lines)
{
    const std::string folder = WorkingFolder();
    const std::string temp = folder + "\\com_board.ctl.tmp";
    const std::string control = folder + "\\com_board.ctl";
    // The lines are written under a temporary name and then renamed over the control file, so the
    // board never reads a half-written script.
    write_file(temp, lines);
    MoveFileExA(temp.c_str(), control.c_str(), MOVEFILE_REPLACE_EXISTING);
    // The board reads the file within 50 ms and removes it.
    WaitUntil([&] { return GetFileAttributesA(control.c_str()) == INVALID_FILE_ATTRIBUTES; }, 5000);
}
