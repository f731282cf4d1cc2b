#include "winui/work_area.h"

#include <algorithm>

namespace winui {

static LONG to_long(int64_t v)
{
    return static_cast<LONG>(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX));
}

RECT ClampToWorkArea(int64_t left, int64_t top, int64_t width, int64_t height)
{
    // Settings files may hold any numbers: sizes and sums are worked out in
    // 64 bits, so a place far beyond the screens keeps its size.
    const RECT probe{to_long(left), to_long(top), to_long(left + width), to_long(top + height)};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(MonitorFromRect(&probe, MONITOR_DEFAULTTONEAREST), &info))
        return probe;
    const RECT& work = info.rcWork;
    const int64_t w = std::min<int64_t>(std::max<int64_t>(width, 0), work.right - work.left);
    const int64_t h = std::min<int64_t>(std::max<int64_t>(height, 0), work.bottom - work.top);
    const int64_t x = std::min<int64_t>(std::max<int64_t>(left, work.left), work.right - w);
    const int64_t y = std::min<int64_t>(std::max<int64_t>(top, work.top), work.bottom - h);
    return RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + w), static_cast<LONG>(y + h)};
}

RECT ClampToWorkArea(const RECT& place)
{
    return ClampToWorkArea(place.left, place.top, int64_t{place.right} - place.left,
                           int64_t{place.bottom} - place.top);
}

} // namespace winui
