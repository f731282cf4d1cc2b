// What the edit control reads of its owner's settings: the clicks before a
// drag selects, copying a mouse selection, keeping pasted text selected.
// Whoever makes a control hands it an IColorEditSettings
// (CColorEdit::SetSettings); the control asks it each time it uses a
// setting, so that a setting changed by its owner reaches every control at
// once, and two controls with different owners each behave by their own.
#pragma once

struct ColorEditSettings {
    int noClicks = 2;       // "noClicks": clicks before a drag selects (2 or 3)
    int autoCopy = 0;       // "AutoCopy": a finished mouse selection is copied
    int selAfterPaste = 0;  // "SelAfterPaste": pasted or filled text stays selected
};

class IColorEditSettings {
public:
    virtual ColorEditSettings ControlSettings() = 0;

protected:
    ~IColorEditSettings() = default;
};
