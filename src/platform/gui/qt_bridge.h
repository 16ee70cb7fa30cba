#pragma once
// Inside the windowing layer only: conversions between our types and Qt's, and access to
// the Qt widgets behind the handles.

#include "platform/gui/colour.h"
#include "platform/gui/font.h"
#include "platform/gui/geometry.h"
#include "platform/gui/widget.h"
#include "platform/gui/window.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <exception>
#include <stdexcept>
#include <string>

namespace melvanto::gui {

// ANSI byte strings to the platform's text and back, through the ANSI code page.
QString ToQString(const std::string& ansi);
std::string ToAnsi(const QString& text);

QFont ToQFont(const Font& font);
QColor ToQColor(Rgb rgb);
Rgb ToRgb(const QColor& colour);
Qt::Alignment ToQtAlignment(Alignment alignment);

// Hands a failure met where no failure may leave (a paint) to the dispatch, right after
// the current event.
void PostFailure(std::exception_ptr failure);

class GuiAccess {
public:
    // std::logic_error once the widget's window gave its platform widgets back.
    static QWidget* WidgetOf(const Widget& widget) {
        if (!widget.m_widget)
            throw std::logic_error("widget '" + widget.m_name + "' left with its hidden window");
        return widget.m_widget;
    }
    static QWidget* AreaOf(const Container& container) { return container.m_area; }
    // Leaves every widget of the window without its platform widget (which the caller
    // then deletes).
    static void TakeWidgets(Window& window);
};

} // namespace melvanto::gui
