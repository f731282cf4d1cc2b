// ClampToWorkArea: a window place read back from a settings file, kept
// where a user can reach it.
//   MonitorFromRect, GetMonitorInfoA (rcWork)
#pragma once

#include <windows.h>

#include <cstdint>

namespace winui {

// The place itself when it lies inside the work area of the monitor nearest
// to it; otherwise shrunk to fit that work area and moved into it (a place
// written on a monitor that is gone, or edited by hand).
RECT ClampToWorkArea(const RECT& place);
// The same for a place given by its corner and size, as some settings keep
// it; any values, however far off the screens, are taken without overflow.
RECT ClampToWorkArea(int64_t left, int64_t top, int64_t width, int64_t height);

} // namespace winui
