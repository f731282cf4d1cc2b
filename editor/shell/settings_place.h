// Where Ovanta's settings live: the profile file beside the program, the
// open workspace and how closing treats it, and the file that reads and
// writes go to now (the target). Writes land only while the target is the
// profile file or the open workspace; a write meant for another file goes
// through a ScopedSettingsTarget, which points the place back on every
// path out of its scope. The application owns the one place and hands it
// to what keeps settings; tests make their own on files of their own.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace winui {
class CProfile;
}

class ISettingsPlace {
public:
    // "ovanta.ini" beside the program.
    virtual const std::string& ProfilePath() const = 0;
    // The open workspace's file; empty while none is open. Setting it
    // points reads and writes at it (at the profile file when empty).
    virtual const std::string& WorkspacePath() const = 0;
    virtual void SetWorkspacePath(const std::string& path) = 0;
    // How closing treats the open workspace: 0 asks, 1 saves it, 2 leaves
    // it as it is (the two end commands).
    virtual int WorkspaceSaveMode() const = 0;
    virtual void SetWorkspaceSaveMode(int mode) = 0;

    // The file reads and writes go to now.
    virtual const std::string& Target() const = 0;
    // The profile on the target, for reading (and for the writers of
    // sections that check the target themselves).
    virtual winui::CProfile& Profile() = 0;
    // Guarded writes: only while the target is the profile file or the
    // open workspace; otherwise FALSE and nothing written. A null key
    // removes the section, a null value the key.
    virtual BOOL WriteString(const char* section, const char* key, const char* value) = 0;
    virtual BOOL WriteInt(const char* section, const char* key, int value) = 0;
    // A value of the profile file itself, whatever the target.
    virtual int ProfileInt(const char* section, const char* key, int def) = 0;
    // The files a guarded write went to and failed for (a read-only file,
    // a folder that cannot be written), each once, since they were last
    // cleared; a write refused for its target or its value is none of
    // them. A save clears them first and tells the user of what it finds
    // afterwards.
    virtual const std::vector<std::string>& FailedWrites() const = 0;
    virtual void ClearFailedWrites() = 0;
    // The profile file was there but could not be read when the program
    // started (another program held it): the values in force are defaults,
    // not the user's, so nothing is written to that file in this run, not
    // even by writers that do not go through the guarded ones.
    virtual bool ProfileHeld() const = 0;
    virtual void HoldProfile() = 0;

protected:
    ~ISettingsPlace() = default;

private:
    friend class ScopedSettingsTarget;
    virtual void SetTarget(const std::string& path) = 0;
};

// The place over a profile object: the application's, or a test's.
class CSettingsPlace final : public ISettingsPlace {
public:
    CSettingsPlace(winui::CProfile& profile, std::string profilePath);
    // The application learns the profile's path when it starts.
    void SetProfilePath(const std::string& path);

    const std::string& ProfilePath() const override { return profilePath_; }
    const std::string& WorkspacePath() const override { return workspacePath_; }
    void SetWorkspacePath(const std::string& path) override;
    int WorkspaceSaveMode() const override { return saveMode_; }
    void SetWorkspaceSaveMode(int mode) override { saveMode_ = mode; }
    const std::string& Target() const override;
    winui::CProfile& Profile() override { return profile_; }
    BOOL WriteString(const char* section, const char* key, const char* value) override;
    BOOL WriteInt(const char* section, const char* key, int value) override;
    int ProfileInt(const char* section, const char* key, int def) override;
    const std::vector<std::string>& FailedWrites() const override { return failedWrites_; }
    void ClearFailedWrites() override { failedWrites_.clear(); }
    bool ProfileHeld() const override { return profileHeld_; }
    void HoldProfile() override;

private:
    // Only a ScopedSettingsTarget points the target elsewhere, so that it
    // cannot stay switched.
    void SetTarget(const std::string& path) override;
    // The target at the open workspace, or at the profile file.
    void TargetHome();
    bool TargetAllowed() const;
    // Notes the target when a write that the file should have taken failed.
    BOOL Checked(BOOL written);

    winui::CProfile& profile_;
    std::string profilePath_;
    std::string workspacePath_;
    int saveMode_ = 0;
    std::vector<std::string> failedWrites_;
    bool profileHeld_ = false;
};

// The path for a writer that opens the file itself: empty (nothing is
// written) for the held profile file.
inline std::string WritablePath(const ISettingsPlace& place, const std::string& path)
{
    return place.ProfileHeld() && path == place.ProfilePath() ? std::string() : path;
}

// Points the place's target at a file for the life of the object and back
// where it was at its end: what is written in between goes to that file.
class ScopedSettingsTarget {
public:
    ScopedSettingsTarget(ISettingsPlace& place, const std::string& path);
    ~ScopedSettingsTarget();
    ScopedSettingsTarget(const ScopedSettingsTarget&) = delete;
    ScopedSettingsTarget& operator=(const ScopedSettingsTarget&) = delete;

private:
    ISettingsPlace& place_;
    std::string previous_;
};

// A target for the call when a path is given, else the target as it is.
using OptionalSettingsTarget = std::optional<ScopedSettingsTarget>;
inline void TargetFor(OptionalSettingsTarget& target, ISettingsPlace& place, const char* path)
{
    if (path)
        target.emplace(place, path);
}
