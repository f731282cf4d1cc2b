/*
 * Stores the 32-entry colour table as integer keys "color0" to "color31" in the section
 * "ColorTable", through a profile interface. Loading checks only "color0" to decide whether a
 * table was saved; if none was, it uses the built-in table with entries 15 and 31 from the caller.
 */
#include "editor/editctl/color_table.h"

#include <cstdio>

const uint32_t kDefaultColorTable[kColorTableSize] = {
    0x000000, 0xFF0000, 0xC43ECD, 0x0000FF, 0x009200, 0x928F00, 0x000095, 0x00D2E0,
    0x00FFFF, 0xFFFFFF, 0xFF0000, 0xFF0000, 0xFF0000, 0x000000, 0x00FFFF, 0,
    0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x009200, 0x928F00, 0x000095, 0x00D2E0,
    0x00FFFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFF0000, 0xC0C0C0, 0,
};

static const char kSection[] = "ColorTable";

static void color_key(char (&key)[16], int index)
{
    std::snprintf(key, sizeof key, "color%d", index);
}

void LoadColorTable(ColorTable& table, CProfileAccess& profile, uint32_t highlightText, uint32_t highlight)
{
    char key[16];
    color_key(key, 0);
    // Without "color0", no other key is read, even if some of them exist.
    if (profile.GetInt(kSection, key, -1) == -1) {
        for (int i = 0; i < kColorTableSize; ++i)
            table[i] = kDefaultColorTable[i];
        table[15] = highlightText;
        table[31] = highlight;
        return;
    }
    for (int i = 0; i < kColorTableSize; ++i) {
        color_key(key, i);
        // Entries missing from a saved table load as black for text colours (0-15) and white for
        // backgrounds (16-31).
        table[i] = static_cast<uint32_t>(profile.GetInt(kSection, key, i < 16 ? 0 : 0xFFFFFF));
    }
}

void SaveColorTable(const ColorTable& table, CProfileAccess& profile)
{
    char key[16];
    for (int i = 0; i < kColorTableSize; ++i) {
        color_key(key, i);
        profile.WriteInt(kSection, key, static_cast<int>(table[i]));
    }
}
