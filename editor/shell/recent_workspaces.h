// CRecentWorkspaceList: the workspaces opened last, kept in the profile's
// section "RecentProjectList" (keys "Project1" to "Project8") and shown in
// the popup "Last opened Workspaces" of the "File" menu under the commands
// ID_RECENT_WORKSPACE_FIRST to ID_RECENT_WORKSPACE_LAST.
#pragma once

#include "editor/shell/resource.h"
#include "editor/shell/settings_place.h"

#include "winui/profile.h"
#include "winui/recentfiles.h"

#include <cstdio>

class CRecentWorkspaceList : public winui::CRecentFileList {
public:
    // The list's commands are counted from ID_RECENT_WORKSPACE_FIRST; the
    // class library counts from its own first recent-file id.
    // The list is written through the place's guarded writers, so that a
    // write the file refuses is noted for the user and none goes to a
    // profile file that could not be read.
    explicit CRecentWorkspaceList(ISettingsPlace& place)
        : winui::CRecentFileList(static_cast<UINT>(ID_RECENT_WORKSPACE_FIRST) - winui::ID_FILE_MRU_FILE1,
                                 "RecentProjectList", "Project%d", 8, 30),
          place_(place)
    {
    }

    void WriteList(const winui::CProfile& profile) const override
    {
        if (profile.Path() != place_.Target())
            return;
        for (int i = 0; i < size_; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, entryFormat_.c_str(), i + 1);
            place_.WriteString(section_.c_str(), key,
                               i < GetCount() ? names_[static_cast<size_t>(i)].c_str() : nullptr);
        }
    }

    // The popup "Last opened Workspaces" in a menu about to be shown (the
    // "File" menu): greyed while the list is empty. Its entries are the
    // class library's update of the popup's first item.
    void UpdatePopupEntry(HMENU menu) const
    {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            HMENU popup = GetSubMenu(menu, i);
            const UINT first = popup ? GetMenuItemID(popup, 0) : 0;
            if (first >= ID_RECENT_WORKSPACE_FIRST && first <= ID_RECENT_WORKSPACE_LAST)
                EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (GetCount() == 0 ? MF_GRAYED : MF_ENABLED));
        }
    }

private:
    ISettingsPlace& place_;
};
