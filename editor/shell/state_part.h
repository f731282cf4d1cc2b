// The one way the main frame keeps its state: the frame's start, loading
// the settings or a workspace, closing a workspace, saving the settings or
// a workspace and closing the frame go through the parts that the
// workspace controller lists, each reading or writing its own sections in
// the settings place's target. Parts load in the order they were listed
// and save in the reverse order: the option set is listed before the
// parts that read it, so it is read before they load and written after
// they have put their values into it.
#pragma once

// Where the state goes: the program's settings, or a workspace (which
// takes most of the same keys plus its own sections).
enum class StateStore { Settings, Workspace };

class IStatePart {
public:
    // Reads the part's state from the target (the parts listed before it
    // have read theirs).
    virtual void LoadState(StateStore store) = 0;
    // Writes the part's state into the target, and its option keys into
    // the option set, which is written after it.
    virtual void SaveState(StateStore store) = 0;

protected:
    ~IStatePart() = default;
};
