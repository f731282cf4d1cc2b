// Planting and taking out the flagged breakpoints of the loaded image.
#include "target/quibex/breakpoints.h"

#include <cstdint>

#include "target/seriallink/serlink.h"
#include "target/seriallink/target_image.h"

// Offsets of the flagged bytes, lowest first.
template <typename Each>
static bool for_each_breakpoint(Each each)
{
    const int32_t size = image_size();
    for (int32_t offset = 0; offset < size; offset++) {
        const int flags = image_flags(offset);
        if (flags >= 0 && (flags & IF_BREAK) && !each(offset))
            return false;
    }
    return true;
}

int plant_flagged_breakpoints()
{
    const int32_t address = image_load_address();
    return for_each_breakpoint([address](int32_t offset) {
               ser_link.command_address = address + offset;
               return ser_command(SC_SET_BREAK) == 0;
           })
               ? 0
               : -1;
}

int take_out_breakpoints()
{
    int left = 0;
    for_each_breakpoint([&left](int32_t) {
        left++;
        return true;
    });
    const int state = ser_link.board_state;
    if (left == 0 || (state != BS_MONITOR && state != BS_RESET))
        return left;
    const int32_t address = image_load_address();
    for_each_breakpoint([address, &left](int32_t offset) {
        ser_link.command_address = address + offset;
        if (ser_command(SC_CLEAR_BREAK) != 0)
            return false;
        image_set_flags(offset, 0, IF_BREAK);
        left--;
        return true;
    });
    return left;
}
