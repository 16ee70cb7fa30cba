#pragma once
// For windows that are never shown again once hidden (a replaced song detail window):
// what they hold is given back as soon as they are hidden, so a long session of them does
// not pile up connections, pictures and window-system resources.
//
//     class TexampleForm : public gui::Window {
//         ...
//         gui::HiddenWindowRelease m_release{*this, [this] { letGo(); }};  // the last member
//     };

#include "platform/gui/dispatch.h"
#include "platform/gui/window.h"

#include <memory>

namespace melvanto::gui {

class HiddenWindowRelease {
public:
    // From now on, when the window is hidden (Hide, or closed by the user; not when the
    // window system merely minimises it), `onHidden` runs inside Dispatch, and right after
    // the current event, if the window is still hidden, its widgets give back their
    // platform widgets (a picture in an image box goes with them) and the window its
    // native window and drawing buffers. The window object and its widget objects stay:
    // the window can still be hidden, shown (empty) and destroyed, while using one of its
    // widgets fails with std::logic_error.
    HiddenWindowRelease(Window& window, Handler onHidden);
    // Stops watching: a window being destroyed runs no more of `onHidden`.
    ~HiddenWindowRelease();
    HiddenWindowRelease(const HiddenWindowRelease&) = delete;
    HiddenWindowRelease& operator=(const HiddenWindowRelease&) = delete;

private:
    class Watcher;
    std::unique_ptr<Watcher> m_watcher;
};

} // namespace melvanto::gui
