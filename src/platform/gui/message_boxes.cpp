/*
 * Both boxes take the same path. When ModalHooks' observer is set, it gets a description of the
 * box and nothing is shown. Otherwise the dialog is built on the stack and run by runModal, which
 * saves and restores the active window and focus, makes the dialog application-modal and, when a
 * driver is set, lets it act on the shown dialog. ModalHooks is one function-local static shared
 * by the boxes and whatever sets the hooks.
 */
#include "platform/gui/message_boxes.h"

#include "platform/gui/box_clipboard_text.h"
#include "platform/gui/modal_box_hooks.h"
#include "platform/gui/plain_message_dialog.h"
#include "platform/gui/qt_bridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace melvanto::gui {

namespace {

// Gives the active window and the keyboard focus back when a box has been closed.
class FocusKeeper {
public:
    // QPointer turns null if the widget is deleted while the box is open, so the destructor skips
    // it.
    FocusKeeper() : m_active(QApplication::activeWindow()), m_focus(QApplication::focusWidget()) {}
    ~FocusKeeper() {
        if (m_active) m_active->activateWindow();
        if (m_focus) m_focus->setFocus(Qt::OtherFocusReason);
    }
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    QPointer<QWidget> m_active;
    QPointer<QWidget> m_focus;
};

void runModal(QDialog& dialog) {
    FocusKeeper keeper;
    dialog.setWindowModality(Qt::ApplicationModal);
    if (auto driver = ModalHooks().driver) {
        // A zero timer fires once exec has started the dialog's loop; parented to the dialog, it
        // cannot fire after the dialog is gone.
        QTimer::singleShot(0, &dialog, [&dialog, driver] {
            // Let the box be activated and drawn first, as the user would see it.
            QCoreApplication::processEvents();
            driver(&dialog);
            // Rejecting ends exec even when the driver left the box open.
            if (dialog.isVisible()) dialog.reject();
        });
    }
    dialog.exec();
}

// The platform's standard message box with the stop icon. Ctrl+C copies it as text, in
// the plain box's layout.
class FailureMessageBox : public QMessageBox {
public:
    FailureMessageBox(const QString& caption, const QString& text)
        : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok) {
        setTextFormat(Qt::PlainText);
        setDefaultButton(QMessageBox::Ok);
        setEscapeButton(QMessageBox::Ok);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->matches(QKeySequence::Copy)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        QStringList captions;
        for (const QAbstractButton* button : buttons())
            captions << button->text();
        // The clipboard gets the message box's own button texts.
        QGuiApplication::clipboard()->setText(BoxClipboardText(windowTitle(), text(), captions));
        event->accept();
    }
};

bool observed(BoxKind kind, const std::string& caption, BoxIcon icon, const std::string& text) {
    if (!ModalHooks().observer) return false;
    // Copied before the call, so the observer may change the hooks while it runs.
    auto observer = ModalHooks().observer;
    // Both boxes have only the one OK button, so that is always the list.
    observer(ModalBox{kind, caption, icon, text, {"OK"}});
    return true;
}

} // namespace

ModalBoxHooks& ModalHooks() {
    static ModalBoxHooks hooks;
    return hooks;
}

void ShowPlainMessageBox(const std::string& caption, const std::string& text) {
    if (observed(BoxKind::Plain, caption, BoxIcon::None, text)) return;
    PlainMessageDialog dialog(ToQString(caption), ToQString(text));
    runModal(dialog);
}

void ShowFailureBox(const std::string& caption, const std::string& text) {
    if (observed(BoxKind::Failure, caption, BoxIcon::Stop, text)) return;
    FailureMessageBox box(ToQString(caption), ToQString(text));
    runModal(box);
}

} // namespace melvanto::gui
