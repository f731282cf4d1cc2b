// Replaying a recorded keyboard macro file, which a tool whose program is
// a "*.mcr" file does.
#pragma once

class IMacroPlayer {
public:
    // Replays a "*.mcr" file into the active editor (a suspended playback
    // continues, path then unused); 1 when it replayed or suspended, 0 when
    // there was nothing to do.
    virtual int PlayKeyboardMacro(const char* path) = 0;

protected:
    ~IMacroPlayer() = default;
};
