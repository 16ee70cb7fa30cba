/*
 * Joins a box's caption, message and button captions into sections between dashed dividers for the
 * clipboard, with "&" taken out of the button captions only.
 */
#include "platform/gui/box_clipboard_text.h"

namespace melvanto::gui {

QString BoxClipboardText(const QString& caption, const QString& message,
                         const QStringList& buttonCaptions) {
    const QString divider = QString(27, u'-') + u'\n';
    QString buttons;
    for (const QString& button : buttonCaptions)
        buttons += QString(button).remove(u'&') + QStringLiteral("   ");
    return divider + caption + u'\n' + divider + message + u'\n' + divider + buttons + u'\n' +
           divider;
}

} // namespace melvanto::gui
