// The one way a part of the main frame keeps its state: saving the
// settings, saving a workspace and closing the frame go through the parts
// that the workspace controller lists, in the order they were listed, each
// writing its own sections into the profile target.
#pragma once

// Where the state goes: the program's settings, or a workspace (which
// takes most of the same keys plus its own sections).
enum class StateStore { Settings, Workspace };

class IStatePart {
public:
    // Writes the part's state into the profile target.
    virtual void SaveState(StateStore store) = 0;

protected:
    ~IStatePart() = default;
};
