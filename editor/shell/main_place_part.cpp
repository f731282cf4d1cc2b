/*
 * Stores the frame's place under [Ovanta] "Main" and hands it back to the host, which parses and
 * applies it.
 */
#include "editor/shell/main_place_part.h"

#include "editor/shell/settings_place.h"

#include "winui/profile.h"

#include "winui/wnd.h"

#include <cstdio>

static const char main_place_section[] = "Ovanta";
static const char main_place_key[] = "Main";

void CMainPlacePart::LoadState(StateStore store)
{
    // The settings load while a workspace is still open only when it
    // closes.
    if (store == StateStore::Settings && !settings_.WorkspacePath().empty())
        return;
    // An absent key reads as an empty string, which the host leaves alone.
    host_.MoveToStoredPlace(settings_.Profile().GetString(main_place_section, main_place_key, ""));
}

void CMainPlacePart::SaveState(StateStore)
{
    // A maximised or minimised window's rectangle is not its restored place, so only "M" is
    // written.
    if (::IsZoomed(frame_.m_hWnd) || ::IsIconic(frame_.m_hWnd)) {
        settings_.WriteString(main_place_section, main_place_key, "M");
        return;
    }
    RECT rc;
    ::GetWindowRect(frame_.m_hWnd, &rc);
    char text[64];
    // For example "100,50,900,650"; 64 bytes hold four longs.
    std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", rc.left, rc.top, rc.right, rc.bottom);
    settings_.WriteString(main_place_section, main_place_key, text);
}
