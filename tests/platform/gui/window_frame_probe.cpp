// Shows two windows with the outer sizes of the program's windows on the X display that
// DISPLAY names, prints their X window ids, one a line, and runs until it is ended.
// window_manager_test looks at them from outside with xwininfo and xprop.

#include "platform/gui/application.h"
#include "platform/gui/testing.h"
#include "platform/gui/window.h"

#include <cstdio>
#include <cstdlib>

using namespace melvanto::gui;

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    Application platform(argc, argv);
    const Font sans{u"MS Sans Serif", 11};
    Window search("Melvanto", {567, 514}, sans);
    Window detail("detail", {564, 448}, sans);
    for (Window* window : {&search, &detail}) {
        window->Show();
        std::printf("%llu\n", test::NativeWindowId(*window));
    }
    std::fflush(stdout);
    return RunMessageLoop();
}
