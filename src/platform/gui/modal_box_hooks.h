#pragma once
// The seam through which tests observe or drive the modal boxes. The boxes only look at
// these hooks; what sets them (testing.h) lives in the test driver library, which the
// program does not link.

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace melvanto::gui {

enum class BoxKind { Plain, Failure };
enum class BoxIcon { None, Stop };

// A box as ShowPlainMessageBox or ShowFailureBox was asked to show it (the text as given,
// "&" markers included).
struct ModalBox {
    BoxKind kind = BoxKind::Plain;
    std::string caption;
    BoxIcon icon = BoxIcon::None;
    std::string text;
    std::vector<std::string> buttons;
};

struct ModalBoxHooks {
    // Set: boxes are handed to it instead of being shown.
    std::function<void(const ModalBox&)> observer;
    // Set: runs inside each real box (the dialog) once it is shown.
    std::function<void(QWidget* dialog)> driver;
};

ModalBoxHooks& ModalHooks();

} // namespace melvanto::gui
