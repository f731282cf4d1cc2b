/*
 * Keeps one profile object pointed at the right file. TargetHome aims it at the open workspace, or
 * at the profile file when none is open, and a ScopedSettingsTarget aims it elsewhere for a scope
 * and then back. The guarded writers check the target before touching the profile. Each file whose
 * write the profile reports as failed is noted once in failedWrites_.
 */
#include "editor/shell/settings_place.h"

#include "winui/profile.h"

#include <algorithm>

CSettingsPlace::CSettingsPlace(winui::CProfile& profile, std::string profilePath)
    : profile_(profile), profilePath_(std::move(profilePath))
{
    // The target starts at the profile file, since no workspace is open yet.
    profile_.SetPath(profilePath_);
}

void CSettingsPlace::SetProfilePath(const std::string& path)
{
    profilePath_ = path;
    // A profile already held is held at its new path too, before the target is reset.
    if (profileHeld_)
        profile_.Hold(profilePath_);
    TargetHome();
}

void CSettingsPlace::HoldProfile()
{
    profileHeld_ = true;
    profile_.Hold(profilePath_);
}

void CSettingsPlace::SetWorkspacePath(const std::string& path)
{
    workspacePath_ = path;
    TargetHome();
}

const std::string& CSettingsPlace::Target() const
{
    return profile_.Path();
}

void CSettingsPlace::SetTarget(const std::string& path)
{
    profile_.SetPath(path);
}

void CSettingsPlace::TargetHome()
{
    profile_.SetPath(workspacePath_.empty() ? profilePath_ : workspacePath_);
}

bool CSettingsPlace::TargetAllowed() const
{
    const std::string& target = Target();
    // While the profile is held, no guarded write reaches its file, even with no workspace open.
    // Any target other than the profile file or the open workspace is refused as well.
    if (profileHeld_ && target == profilePath_)
        return false;
    return target == profilePath_ || (!workspacePath_.empty() && target == workspacePath_);
}

BOOL CSettingsPlace::Checked(BOOL written)
{
    // Only a failed write is recorded, and a file already in the list is not added again.
    if (!written && std::find(failedWrites_.begin(), failedWrites_.end(), Target()) == failedWrites_.end())
        failedWrites_.push_back(Target());
    return written;
}

BOOL CSettingsPlace::WriteString(const char* section, const char* key, const char* value)
{
    if (!TargetAllowed())
        return FALSE;
    if (!key)
        return Checked(profile_.DeleteSection(section));
    if (!value)
        return Checked(profile_.DeleteKey(section, key));
    // A value the profile cannot store is refused whatever the file.
    if (!winui::CProfile::Storable(value))
        return FALSE;
    return Checked(profile_.WriteString(section, key, value));
}

BOOL CSettingsPlace::WriteInt(const char* section, const char* key, int value)
{
    if (!TargetAllowed())
        return FALSE;
    return Checked(profile_.WriteInt(section, key, value));
}

int CSettingsPlace::ProfileInt(const char* section, const char* key, int def)
{
    // The target is aimed at the profile file for this one read and restored when the guard ends,
    // even while a workspace is open.
    ScopedSettingsTarget profileFile(*this, profilePath_);
    return profile_.GetInt(section, key, def);
}

ScopedSettingsTarget::ScopedSettingsTarget(ISettingsPlace& place, const std::string& path)
    : place_(place), previous_(place.Target())
{
    place_.SetTarget(path);
}

ScopedSettingsTarget::~ScopedSettingsTarget()
{
    place_.SetTarget(previous_);
}
