#include "platform/gui/window.h"

#include "platform/gui/qt_bridge.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace melvanto::gui {

namespace {

Window*& mainWindow() {
    static Window* window = nullptr;
    return window;
}

} // namespace

class Window::QtWindow : public QWidget {
public:
    QtWindow(const std::string& caption, Size size, const Font& defaultFont)
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
          outerSize(size) {
        setWindowTitle(ToQString(caption));
        resize(outerSize.width, outerSize.height);
        setFont(ToQFont(defaultFont));
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        setPalette(palette);
        setAutoFillBackground(true);
    }

    // Centres the window's outer size on the desktop.
    void centre() {
        const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
        move(desktop.x() + (desktop.width() - outerSize.width) / 2,
             desktop.y() + (desktop.height() - outerSize.height) / 2);
    }

    const Size outerSize;
    Window* owner = nullptr;
    Handler onClose;
    bool shownBefore = false;
    // Until a window manager's frame is known, the client area holds the whole outer size.
    bool framePending = true;
    std::vector<QWidget*> tabOrder;

protected:
    // The platform learns the frame a window manager puts around the window only once it is
    // mapped; the geometry changes that follow let the client area shrink by the frame, so
    // that client and frame together keep the outer size, and centre it again. With no
    // window manager there is no frame, and the client area keeps the whole size.
    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        const QEvent::Type type = event->type();
        if (framePending && isVisible() &&
            (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show))
            fitIntoFrame();
        return handled;
    }

    void fitIntoFrame() {
        const QSize frame = frameGeometry().size() - size();
        if (frame.width() <= 0 && frame.height() <= 0) return;
        framePending = false;
        resize(outerSize.width - frame.width(), outerSize.height - frame.height());
        centre();
    }

    // Tab and Shift+Tab walk our own order, skipping widgets that cannot take the focus.
    bool focusNextPrevChild(bool next) override {
        if (tabOrder.empty()) return QWidget::focusNextPrevChild(next);
        const int count = static_cast<int>(tabOrder.size());
        const auto current = std::find(tabOrder.begin(), tabOrder.end(), focusWidget());
        const int from = current == tabOrder.end() ? (next ? -1 : count)
                                                   : static_cast<int>(current - tabOrder.begin());
        for (int step = 1; step <= count; ++step) {
            const int index = ((from + (next ? step : -step)) % count + count) % count;
            QWidget* candidate = tabOrder[static_cast<size_t>(index)];
            if (candidate->isEnabled() && candidate->isVisibleTo(this)) {
                candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        return false;
    }

    void closeEvent(QCloseEvent* event) override {
        if (onClose) Dispatch(onClose);
        event->accept();
        if (owner->IsMainWindow()) QCoreApplication::quit();
    }
};

Window::Window(const std::string& caption, Size outerSize, const Font& defaultFont)
    : Window(defaultFont, new QtWindow(caption, outerSize, defaultFont)) {}

Window::Window(const Font& defaultFont, QtWindow* qtWindow)
    : Container(this, qtWindow), m_qtWindow(qtWindow), m_defaultFont(defaultFont) {
    m_qtWindow->owner = this;
    if (!mainWindow()) mainWindow() = this;
}

Window::~Window() {
    if (mainWindow() == this) mainWindow() = nullptr;
    delete m_qtWindow;
}

std::string Window::Caption() const {
    return ToAnsi(m_qtWindow->windowTitle());
}

void Window::Show() {
    if (!m_qtWindow->shownBefore) {
        m_qtWindow->shownBefore = true;
        m_qtWindow->centre();
    }
    m_qtWindow->show();
    // The offscreen platform of the tests has no stacking order to change.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) m_qtWindow->raise();
    m_qtWindow->activateWindow();
}

void Window::Hide() {
    m_qtWindow->hide();
}

void Window::Close() {
    m_qtWindow->close();
}

bool Window::IsVisible() const {
    return m_qtWindow->isVisible();
}

bool Window::IsMainWindow() const {
    return mainWindow() == this;
}

void Window::OnClose(Handler handler) {
    m_qtWindow->onClose = std::move(handler);
}

void Window::SetTabOrder(const std::vector<const Widget*>& order) {
    m_qtWindow->tabOrder.clear();
    for (const Widget* widget : order)
        m_qtWindow->tabOrder.push_back(GuiAccess::WidgetOf(*widget));
    // The first of the order has the focus when the window is first activated.
    if (!order.empty()) GuiAccess::WidgetOf(*order.front())->setFocus(Qt::OtherFocusReason);
}

Size Window::ClientSize() const {
    return Size{m_qtWindow->width(), m_qtWindow->height()};
}

Rgb Window::BackgroundColour() const {
    return ToRgb(m_qtWindow->palette().color(QPalette::Window));
}

void Window::Register(Widget* widget) {
    if (!m_widgets.emplace(widget->Name(), widget).second)
        throw std::logic_error("two widgets named '" + widget->Name() + "' in one window");
}

void Window::Unregister(const Widget* widget) {
    auto it = m_widgets.find(widget->Name());
    if (it != m_widgets.end() && it->second == widget) m_widgets.erase(it);
}

Widget* Window::FindWidget(const std::string& name) const {
    auto it = m_widgets.find(name);
    return it == m_widgets.end() ? nullptr : it->second;
}

} // namespace melvanto::gui
