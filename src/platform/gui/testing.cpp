/*
 * Drives the windowing layer's Qt widgets from tests by sending mouse, key and help events
 * straight to them with QApplication::sendEvent, and reads back what Qt holds: grabbed pixels,
 * frame flags, fonts, list cells, tooltips and the clipboard. Widgets are reached through
 * GuiAccess, so a call on a widget whose window gave its platform widgets back throws
 * std::logic_error. ModalBoxRecorder and ModalBoxDriver each put a hook into ModalHooks when built
 * and put the previous hook back when destroyed, so nested ones must end in reverse order.
 * ShownBox reads the dialog handed to a driver either as a PlainMessageDialog or as a QMessageBox.
 */
#include "platform/gui/testing.h"

#include "platform/gui/modal_box_hooks.h"
#include "platform/gui/plain_message_dialog.h"
#include "platform/gui/qt_bridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <QTreeView>
#include <algorithm>
#include <stdexcept>

namespace melvanto::gui::test {

namespace {

void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // The changing button is always the left one, while `buttons` tells what is held after the
    // event: LeftButton for a press or double-click, NoButton for a release, as a real left click
    // reports it.
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void sendKey(QWidget* target, Key key) {
    // Enter's values are the defaults, so only the other keys are set in the switch; Escape and
    // CtrlC carry the control character a keyboard produces for them.
    int code = Qt::Key_Return;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = QStringLiteral("\r");
    switch (key) {
    case Key::Escape:
        code = Qt::Key_Escape;
        text = QString(QChar(0x1B));
        break;
    case Key::CtrlC:
        code = Qt::Key_C;
        modifiers = Qt::ControlModifier;
        text = QString(QChar(0x03));
        break;
    case Key::Tab:
        code = Qt::Key_Tab;
        text = QStringLiteral("\t");
        break;
    case Key::Enter:
        break;
    }
    // A press handler may destroy the target (closing a window, say); QPointer then reads null and
    // the release is not sent.
    QPointer<QWidget> receiver(target);
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(receiver, &press);
    if (!receiver) return;
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(receiver, &release);
}

PictureBitmap toBitmap(QWidget* widget) {
    // The widget is drawn anew and converted to 3 bytes per pixel; rows are copied one by one
    // because a QImage scan line is padded to a multiple of 4 bytes (width 5 takes 16 bytes for 15
    // bytes of pixels).
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB888);
    PictureBitmap bitmap(image.width(), image.height(), PictureBitmap::Format::Rgb24);
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.constScanLine(y), bitmap.BytesPerRow(), bitmap.Row(y));
    return bitmap;
}

Alignment fromQt(Qt::Alignment alignment) {
    // Vertical bits are dropped so AlignRight|AlignVCenter reads as Right; anything else, a zero
    // included, reads as Left.
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == Qt::AlignHCenter) return Alignment::Centre;
    if (alignment == Qt::AlignRight) return Alignment::Right;
    return Alignment::Left;
}

// A point of the list's viewport that holds no row, or none.
std::optional<QPoint> freePoint(const QTreeView* list) {
    const QWidget* viewport = list->viewport();
    // Tries 2 pixels in from the bottom-right, bottom-left and top-right corners, in that order;
    // in a viewport under 3 pixels wide or high the contains check rejects them.
    const int right = viewport->width() - 2;
    const int bottom = viewport->height() - 2;
    for (QPoint candidate : {QPoint(right, bottom), QPoint(2, bottom), QPoint(right, 2)})
        if (viewport->rect().contains(candidate) && !list->indexAt(candidate).isValid())
            return candidate;
    return std::nullopt;
}

// The cell of a list (std::out_of_range for a row that does not exist).
QModelIndex cellIndex(const QTreeView* list, int row, int column) {
    // Rows and columns outside the model, negative ones included, give an invalid index; the
    // message names only the row.
    const QModelIndex cell = list->model()->index(row, column);
    if (!cell.isValid()) throw std::out_of_range("no list row " + std::to_string(row));
    return cell;
}

// QToolTip::hideText() lets a shown tooltip linger for a moment; a read-back needs it gone.
void hideToolTipNow() {
    // The label Qt uses for tooltips is found by its object name among the top-level widgets and
    // hidden at once.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("qtooltip_label")) widget->hide();
}

} // namespace

void Click(Button& button) {
    QWidget* widget = GuiAccess::WidgetOf(button);
    const QPoint centre = widget->rect().center();
    sendMouse(widget, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, centre, Qt::NoButton);
}

void DoubleClick(ListView& list, std::optional<int> row) {
    auto* view = static_cast<QTreeView*>(GuiAccess::WidgetOf(list));
    if (!view->window()->isVisible())
        throw std::logic_error("double-click in a list whose window is not shown");
    QWidget* viewport = view->viewport();
    QPoint at;
    if (row) {
        // The row's first column is scrolled into view so its centre is a point on the viewport;
        // the single click there selects the row before the double-click.
        const QModelIndex cell = cellIndex(view, *row, 0);
        view->scrollTo(cell);
        at = view->visualRect(cell).center();
        sendMouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
    } else {
        const std::optional<QPoint> free = freePoint(view);
        if (!free) throw std::logic_error("the list has no free area to double-click");
        // No click precedes the double-click here, so the selection is cleared by hand.
        view->clearSelection();
        at = *free;
    }
    // Press, release, double-click, release: the order Qt receives for a real double-click.
    sendMouse(viewport, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void PressKey(Widget& widget, Key key) {
    sendKey(GuiAccess::WidgetOf(widget), key);
}

void Focus(Widget& widget) {
    GuiAccess::WidgetOf(widget)->setFocus(Qt::OtherFocusReason);
}

std::string FocusedWidgetName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : std::string();
}

void ProcessEvents() {
    // Twice: what the first round runs (a paint) may queue more (its failure report).
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void PostToLoop(Handler handler) {
    // A queued call on the application object runs only when the loop next handles posted events,
    // wrapped in Dispatch like a window's close handler.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handler = std::move(handler)] { Dispatch(handler); },
        Qt::QueuedConnection);
}

PictureBitmap Grab(const Widget& widget) {
    return toBitmap(GuiAccess::WidgetOf(widget));
}

PictureBitmap Grab(const Window& window) {
    return toBitmap(GuiAccess::AreaOf(window));
}

FrameTraits Frame(const Window& window) {
    const QWidget* widget = GuiAccess::AreaOf(window);
    const Qt::WindowFlags flags = widget->windowFlags();
    FrameTraits traits;
    // A QtWindow sets no size limits and no fixed-size hint, so it reads sizeable; its flags carry
    // the system menu and close box but no minimise or maximise box.
    traits.sizeable = widget->minimumSize() != widget->maximumSize() &&
                      !(flags & Qt::MSWindowsFixedSizeDialogHint);
    traits.systemMenu = flags.testFlag(Qt::WindowSystemMenuHint);
    traits.closeBox = flags.testFlag(Qt::WindowCloseButtonHint);
    traits.minimizeBox = flags.testFlag(Qt::WindowMinimizeButtonHint);
    traits.maximizeBox = flags.testFlag(Qt::WindowMaximizeButtonHint);
    return traits;
}

unsigned long long NativeWindowId(const Window& window) {
    // winId() creates the native window if there is none yet.
    return GuiAccess::AreaOf(window)->winId();
}

Point Position(const Window& window) {
    // For a top-level widget pos() is the top-left of the frame, not of the client area.
    const QPoint at = GuiAccess::AreaOf(window)->pos();
    return Point{at.x(), at.y()};
}

Rect DesktopArea() {
    // The primary screen's area less panels, the same rectangle QtWindow::centre uses.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return Rect{area.x(), area.y(), area.width(), area.height()};
}

std::u16string ResolvedFontFamily(const Font& font) {
    return QFontInfo(ToQFont(font)).family().toStdU16String();
}

std::vector<std::u16string> FamiliesDrawing(const Font& font, const std::string& text) {
    // One line with no width limit takes the whole text; its glyph runs are split by the font that
    // draws each part, so fallback fonts appear as runs of their own.
    QTextLayout layout(ToQString(text), ToQFont(font));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<std::u16string> families;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        // A font file may spell its family otherwise than the font database does.
        QString family = run.rawFont().familyName();
        // Any case-insensitive match takes the database's spelling; with several matches the last
        // one wins.
        for (const QString& installed : QFontDatabase::families())
            if (installed.compare(family, Qt::CaseInsensitive) == 0) family = installed;
        families.push_back(family.toStdU16String());
    }
    // Several runs can share a family, so repeats are removed after sorting.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

bool FamilyInstalled(const std::u16string& family) {
    return QFontDatabase::hasFamily(QString::fromStdU16String(family));
}

int TextWidth(const Widget& widget, const std::string& text) {
    return QFontMetrics(GuiAccess::WidgetOf(widget)->font()).horizontalAdvance(ToQString(text));
}

bool FamilyCoversChinese(const std::u16string& family) {
    return QFontDatabase::writingSystems(QString::fromStdU16String(family))
        .contains(QFontDatabase::SimplifiedChinese);
}

Alignment CellAlignment(const ListView& list, int row, int column) {
    const auto* view = static_cast<const QTreeView*>(GuiAccess::WidgetOf(list));
    // A cell without alignment data converts to 0, which reads as Left.
    return fromQt(Qt::Alignment(cellIndex(view, row, column).data(Qt::TextAlignmentRole).toInt()));
}

std::string CellToolTip(ListView& list, int row, int column) {
    auto* view = static_cast<QTreeView*>(GuiAccess::WidgetOf(list));
    if (!view->window()->isVisible())
        throw std::logic_error("a tooltip in a list whose window is not shown");
    const QModelIndex cell = cellIndex(view, row, column);
    view->scrollTo(cell);
    const QPoint at = view->visualRect(cell).center();
    // A tooltip left from an earlier read must not be taken for this cell's; it is hidden again
    // afterwards so later grabs and reads do not meet it.
    hideToolTipNow();
    // The help event a resting mouse would produce, sent to the viewport with the cell centre and
    // its global point; QToolTip::isVisible afterwards tells whether the list showed one.
    QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    const std::string tip = QToolTip::isVisible() ? ToAnsi(QToolTip::text()) : std::string();
    hideToolTipNow();
    return tip;
}

std::string ClipboardText() {
    return ToAnsi(QGuiApplication::clipboard()->text());
}

void SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(ToQString(text));
}

// ---- Modal boxes ----------------------------------------------------------------------

ModalBoxRecorder::ModalBoxRecorder(std::function<void(const ModalBox&)> onBox)
    : m_onBox(std::move(onBox)), m_previous(ModalHooks().observer) {
    // The previous observer is not called, so only the innermost recorder records; the box is
    // stored before the callback runs, so the callback already finds it in Boxes().
    ModalHooks().observer = [this](const ModalBox& box) {
        m_boxes.push_back(box);
        if (m_onBox) m_onBox(box);
    };
}

ModalBoxRecorder::~ModalBoxRecorder() {
    ModalHooks().observer = std::move(m_previous);
}

ModalBoxDriver::ModalBoxDriver(std::function<void(ShownBox&)> driver)
    : m_previous(ModalHooks().driver) {
    // ShownBox holds only the dialog pointer, for the length of the driver call.
    ModalHooks().driver = [driver = std::move(driver)](QWidget* dialog) {
        ShownBox box(dialog);
        driver(box);
    };
}

ModalBoxDriver::~ModalBoxDriver() {
    ModalHooks().driver = std::move(m_previous);
}

namespace {

const PlainMessageDialog* plainDialog(const QWidget* dialog) {
    return dynamic_cast<const PlainMessageDialog*>(dialog);
}

const QMessageBox* messageBox(const QWidget* dialog) {
    return dynamic_cast<const QMessageBox*>(dialog);
}

} // namespace

BoxKind ShownBox::Kind() const {
    // Every dialog that is not a PlainMessageDialog, a QMessageBox included, counts as Failure.
    return plainDialog(m_dialog) ? BoxKind::Plain : BoxKind::Failure;
}

std::string ShownBox::Caption() const {
    return ToAnsi(m_dialog->windowTitle());
}

BoxIcon ShownBox::Icon() const {
    const QMessageBox* box = messageBox(m_dialog);
    // Only the Critical icon maps to Stop; every other icon, and a dialog that is no QMessageBox,
    // reads None.
    return box && box->icon() == QMessageBox::Critical ? BoxIcon::Stop : BoxIcon::None;
}

std::string ShownBox::ShownText() const {
    if (const PlainMessageDialog* dialog = plainDialog(m_dialog))
        return ToAnsi(dialog->Document().toPlainText());
    // A QMessageBox's text is read from its child label named qt_msgbox_label; empty when there is
    // none.
    const auto* label = m_dialog->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return label ? ToAnsi(label->text()) : std::string();
}

std::string ShownBox::UnderlinedText() const {
    const PlainMessageDialog* dialog = plainDialog(m_dialog);
    if (!dialog) return {};
    QString underlined;
    // Fragments are runs of one character format, so underlined runs are joined in document order
    // with no separator.
    for (QTextBlock block = dialog->Document().begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontUnderline()) underlined += it.fragment().text();
    return ToAnsi(underlined);
}

std::vector<std::string> ShownBox::Buttons() const {
    std::vector<std::string> captions;
    // Buttons of nested children count too, in the order findChildren returns them.
    for (const QAbstractButton* button : m_dialog->findChildren<QAbstractButton*>())
        captions.push_back(ToAnsi(button->text()));
    return captions;
}

std::string ShownBox::DefaultButton() const {
    // The first default push button found; empty when none is default.
    for (const QPushButton* button : m_dialog->findChildren<QPushButton*>())
        if (button->isDefault()) return ToAnsi(button->text());
    return {};
}

bool ShownBox::IsResizable() const {
    // The same size test Frame uses, without the fixed-size hint.
    return m_dialog->minimumSize() != m_dialog->maximumSize();
}

Size ShownBox::OuterSize() const {
    return Size{m_dialog->width(), m_dialog->height()};
}

Point ShownBox::Position() const {
    return Point{m_dialog->x(), m_dialog->y()};
}

bool ShownBox::IsOpen() const {
    return m_dialog->isVisible();
}

void ShownBox::PressKey(Key key) {
    // Keys go to the widget focused inside the dialog, or to the dialog itself when nothing in it
    // has the focus.
    QWidget* focus = m_dialog->focusWidget();
    sendKey(focus ? focus : m_dialog, key);
}

void ShownBox::CloseFromTitleBar() {
    // close() sends the close event the title bar's close box would send; the dialog's closeEvent
    // may still refuse it.
    m_dialog->close();
}

} // namespace melvanto::gui::test
