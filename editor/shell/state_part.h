// The one way a part of the main frame keeps its state: the frame's start,
// loading the settings or a workspace, saving them and closing the frame go
// through the parts that the workspace controller lists, in the order they
// were listed, each reading or writing its own sections in the settings
// place's target. Loading comes after the option set is read; saving comes
// before the option set is written, so that a part whose keys the option
// set holds puts its values into it.
#pragma once

// Where the state goes: the program's settings, or a workspace (which
// takes most of the same keys plus its own sections).
enum class StateStore { Settings, Workspace };

class IStatePart {
public:
    // Reads the part's state from the target (the option set is read
    // already).
    virtual void LoadState(StateStore store) = 0;
    // Writes the part's state into the target, and its option keys into
    // the option set, which is written next.
    virtual void SaveState(StateStore store) = 0;

protected:
    ~IStatePart() = default;
};
