#include "editor/editctl/layout_debt.h"

#include <algorithm>

void CLayoutDebt::Add(int plain)
{
    auto it = std::lower_bound(starts_.begin(), starts_.end(), plain);
    if (it == starts_.end() || *it != plain)
        starts_.insert(it, plain);
}

void CLayoutDebt::Paid(int from, int to)
{
    auto first = std::lower_bound(starts_.begin(), starts_.end(), from);
    auto last = std::lower_bound(first, starts_.end(), to);
    starts_.erase(first, last);
}

void CLayoutDebt::Edited(int at, int removed, int inserted)
{
    for (int& q : starts_) {
        // Text inserted right at a position may have gone into the row in
        // front of it: the position stays with its character.
        if (q < at || (q == at && removed > 0))
            continue;
        if (q >= at + removed)
            q += inserted - removed;
        else
            q = at + inserted;
    }
    // Positions that met keep one place.
    starts_.erase(std::unique(starts_.begin(), starts_.end()), starts_.end());
}
