// Planting, taking out and releasing the flagged breakpoints of the loaded
// image.
#include "target/quibex/breakpoints.h"

#include <cstdio>

#include "target/seriallink/serlink.h"
#include "target/seriallink/target_image.h"

// Offsets of the flagged bytes, lowest first.
template <typename Each>
static bool for_each_breakpoint(Each each)
{
    const int32_t size = image_size();
    for (int32_t offset = 0; offset < size; offset++) {
        const int flags = image_flags(offset);
        if (flags >= 0 && (flags & IF_BREAK) && !each(offset, flags))
            return false;
    }
    return true;
}

int plant_flagged_breakpoints()
{
    const int32_t address = image_load_address();
    return for_each_breakpoint([address](int32_t offset, int) {
               ser_link.command_address = address + offset;
               return ser_command(SC_SET_BREAK) == 0;
           })
               ? 0
               : -1;
}

std::vector<int32_t> planted_breakpoints()
{
    std::vector<int32_t> planted;
    const int32_t address = image_load_address();
    for_each_breakpoint([&](int32_t offset, int flags) {
        if (!(flags & IF_LIFTED))
            planted.push_back(address + offset);
        return true;
    });
    return planted;
}

std::string breakpoint_addresses(const std::vector<int32_t>& addresses)
{
    std::string text;
    for (int32_t address : addresses) {
        char item[16];
        std::snprintf(item, sizeof item, "$%04x", static_cast<unsigned>(address));
        text += (text.empty() ? "" : ", ") + std::string(item);
    }
    return text;
}

// Whether the board may answer its monitor: it is not known to run or
// step the program.
static bool board_may_answer()
{
    const int state = ser_link.board_state;
    return state == BS_MONITOR || state == BS_RESET || state == BS_ERROR;
}

int take_out_breakpoints()
{
    const int32_t address = image_load_address();
    const bool writable = board_may_answer();
    for_each_breakpoint([address, writable](int32_t offset, int flags) {
        // A lifted breakpoint's bytes are the program's own already.
        if (!(flags & IF_LIFTED)) {
            if (!writable)
                return false;
            ser_link.command_address = address + offset;
            if (ser_command(SC_CLEAR_BREAK) != 0)
                return false;
        }
        image_set_flags(offset, 0, IF_BREAK | IF_LIFTED);
        return true;
    });
    return static_cast<int>(planted_breakpoints().size());
}

// Stops the program: the board reports where it stopped and is in its
// monitor again. False when it did not come back within two seconds.
static bool stop_program()
{
    if (ser_command(SC_STOP) != 0)
        return false;
    for (int i = 0; i < 40 && ser_link.board_state != BS_MONITOR; i++)
        ser_sleep(50);
    return ser_link.board_state == BS_MONITOR;
}

int release_breakpoints(BreakpointUser& user)
{
    const std::vector<int32_t> planted = planted_breakpoints();
    const int state = ser_link.board_state;
    if (!planted.empty() && state != BS_MONITOR && state != BS_RESET) {
        const std::string question = "Breakpoints are planted in the board's RAM at Adr. " +
                                     breakpoint_addresses(planted) +
                                     ", and the board is not in its monitor (state \"" +
                                     board_state_name(state) + "\").\nStop the program and take them out?";
        if (!user.Ask(question)) {
            user.Tell("Breakpoints remain in the board's RAM at Adr. " + breakpoint_addresses(planted) + ".");
            return static_cast<int>(planted.size());
        }
        // A board that does not come back is still tried: one in its
        // monitor that only missed a report answers the writes.
        stop_program();
    }
    const int left = take_out_breakpoints();
    if (left > 0)
        user.Tell("The board does not answer: breakpoints remain in its RAM at Adr. " +
                  breakpoint_addresses(planted_breakpoints()) + ".");
    return left;
}
