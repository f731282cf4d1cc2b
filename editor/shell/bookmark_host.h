// What the bookmark commands need of the main frame besides its window:
// the active view and whether its commands are usable now (no print
// preview), and the main tool bar, whose bookmark button changes its
// picture and beside which the bookmark bar docks.
#pragma once

class COvantaView;

namespace winui {
class CToolBar;
} // namespace winui

class IBookmarkHost {
public:
    virtual COvantaView* ActiveOvantaView() = 0;
    virtual bool ViewUsable() = 0;
    virtual winui::CToolBar& MainToolBar() = 0;

protected:
    ~IBookmarkHost() = default;
};
