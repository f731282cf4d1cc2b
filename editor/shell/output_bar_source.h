// The output bar for a part that writes into one of its panes.
#pragma once

class COutputBar;

class IOutputBarSource {
public:
    // The output bar, made or shown first when it is not shown.
    virtual COutputBar* ShownOutputBar() = 0;

protected:
    ~IOutputBarSource() = default;
};
