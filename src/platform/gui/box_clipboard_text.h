#pragma once
// Inside the windowing layer only: what Ctrl+C in a modal box puts on the clipboard.

#include <QString>
#include <QStringList>

namespace melvanto::gui {

// A divider of 27 "-", the caption, the divider, the message as given, the divider, each
// button caption without "&" followed by three spaces, the divider; every line ends in
// "\n", the platform's own line break, so the text pastes cleanly here.
QString BoxClipboardText(const QString& caption, const QString& message,
                         const QStringList& buttonCaptions);

} // namespace melvanto::gui
