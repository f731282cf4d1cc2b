/*
 * Builds the frame's accelerator table from the shortcut table and hands it to the application;
 * start_ records whether the start table is in use.
 */
#include "editor/shell/frame_accelerators.h"

#include "editor/shell/frame_services.h"
#include "editor/shell/shortcut_table.h"

#include <cstring>

void CFrameAccelerators::UseStartTable()
{
    ACCEL start[kStartTableCount];
    std::memcpy(start, &Shortcuts().lead[0], sizeof start);
    Use(CreateAcceleratorTableA(start, kStartTableCount), true);
}

void CFrameAccelerators::DocumentOpened()
{
    if (start_)
        UseShortcutTable();
}

void CFrameAccelerators::ShortcutsChanged()
{
    // While the start table is in use, a changed shortcut table waits for the next DocumentOpened.
    if (!start_)
        UseShortcutTable();
}

void CFrameAccelerators::UseShortcutTable()
{
    int count = CountAccelEntries();
    ACCEL entries[kMaxAccelEntries];
    std::memcpy(entries, Shortcuts().table, sizeof(ACCEL) * static_cast<size_t>(count));
    // With no entries, the frame and the application get no table at all.
    Use(count > 0 ? CreateAcceleratorTableA(entries, count) : nullptr, false);
}

void CFrameAccelerators::Use(HACCEL table, bool start)
{
    application_.SetAccelerators(table);
    frameTable_ = table;
    start_ = start;
}
