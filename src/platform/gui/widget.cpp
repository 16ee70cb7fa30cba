#include "platform/gui/widget.h"

#include "platform/gui/qt_bridge.h"
#include "platform/gui/window.h"

#include <QPalette>

namespace melvanto::gui {

Widget::Widget(Container& parent, std::string name, QWidget* widget, Rect rect, const Font& font)
    : m_window(parent.OwnerWindow()), m_name(std::move(name)), m_widget(widget), m_font(font) {
    try {
        m_window.Register(this);
    } catch (...) {
        delete widget;
        throw;
    }
    m_widget->setObjectName(QString::fromStdString(m_name));
    m_widget->setGeometry(rect.left, rect.top, rect.width, rect.height);
    m_widget->setFont(ToQFont(font));
    // The font colour is the text colour of every kind of widget, in active and inactive
    // windows; a disabled widget keeps the style's greyed text, so it looks disabled.
    QPalette palette = m_widget->palette();
    const QColor colour = ToQColor(Resolve(font.colour));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, colour);
    m_widget->setPalette(palette);
}

Widget::~Widget() {
    m_window.Unregister(this);
}

Rect Widget::Geometry() const {
    const QRect rect = GuiAccess::WidgetOf(*this)->geometry();
    return Rect{rect.x(), rect.y(), rect.width(), rect.height()};
}

Rgb Widget::TextColour() const {
    return ToRgb(
        GuiAccess::WidgetOf(*this)->palette().color(QPalette::Active, QPalette::WindowText));
}

bool Widget::IsEnabled() const {
    return GuiAccess::WidgetOf(*this)->isEnabled();
}

} // namespace melvanto::gui
