#include "platform/gui/hidden_window_release.h"

#include "platform/gui/qt_bridge.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>

namespace melvanto::gui {

namespace {

// QWidget::destroy, which gives back the native window and the drawing buffers, is open to
// widget classes only; this names it for the watcher.
struct WindowSystemRelease : QWidget {
    using QWidget::destroy;
};

} // namespace

void GuiAccess::TakeWidgets(Window& window) {
    for (auto& [name, widget] : window.m_widgets)
        widget->m_widget = nullptr;
}

class HiddenWindowRelease::Watcher : public QObject {
public:
    Watcher(Window& window, Handler onHidden)
        : m_window(window), m_qtWindow(GuiAccess::AreaOf(window)), m_onHidden(std::move(onHidden)) {
        m_qtWindow->installEventFilter(this);
    }
    ~Watcher() override {
        if (m_qtWindow) m_qtWindow->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A spontaneous hide is the window system's own (minimising): the window comes back.
        if (watched == m_qtWindow && event->type() == QEvent::Hide && !event->spontaneous() &&
            m_qtWindow->isHidden()) {
            Dispatch(m_onHidden);
            // The widgets are still in use while the hide is under way.
            QMetaObject::invokeMethod(
                this, [this] { release(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void release() {
        if (!m_qtWindow || !m_qtWindow->isHidden()) return;
        // The tab order names the widgets that are about to go.
        m_window.SetTabOrder({});
        GuiAccess::TakeWidgets(m_window);
        // The platform widgets inside group boxes go with them.
        qDeleteAll(m_qtWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        void (QWidget::*destroy)(bool, bool) = &WindowSystemRelease::destroy;
        (m_qtWindow.data()->*destroy)(true, true);
    }

    Window& m_window;
    QPointer<QWidget> m_qtWindow;
    Handler m_onHidden;
};

HiddenWindowRelease::HiddenWindowRelease(Window& window, Handler onHidden)
    : m_watcher(std::make_unique<Watcher>(window, std::move(onHidden))) {}

HiddenWindowRelease::~HiddenWindowRelease() = default;

} // namespace melvanto::gui
