#include "platform/gui/list_view.h"

#include "platform/gui/qt_bridge.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>
#include <stdexcept>

namespace melvanto::gui {

namespace {

// A header that draws an empty section from the last column to the list's edge, as a
// native report view does, instead of letting the background show there.
class FilledHeader : public QHeaderView {
public:
    explicit FilledHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QHeaderView::paintEvent(event);
        const int end = length() - offset();
        const int width = viewport()->width();
        if (end >= width) return;
        QPainter painter(viewport());
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(end, 0, width - end, viewport()->height());
        option.position = QStyleOptionHeader::End;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
};

// Shows the whole text of a cell that is cut as its tooltip; a cell shown whole has none.
class CellTipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QStyle* style = view->style();
        // The style draws the text inside the text rectangle less a margin on either side.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, view);
        if (cell.fontMetrics.horizontalAdvance(cell.text) > text.width() - 2 * margin)
            QToolTip::showText(event->globalPos(), cell.text, view->viewport(), option.rect);
        else
            QToolTip::hideText();
        return true;
    }
};

// A row: its cells take their alignment from their column, so a row stores only its texts.
class RowItem : public QTreeWidgetItem {
public:
    explicit RowItem(const std::vector<Qt::Alignment>& alignments) : m_alignments(alignments) {
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    }

    QVariant data(int column, int role) const override {
        if (role == Qt::TextAlignmentRole && column >= 0 &&
            column < static_cast<int>(m_alignments.size()))
            return static_cast<int>(m_alignments[static_cast<size_t>(column)]);
        return QTreeWidgetItem::data(column, role);
    }

private:
    const std::vector<Qt::Alignment>& m_alignments;
};

} // namespace

class ListView::QtListView : public QTreeWidget {
public:
    QtListView(const std::vector<ListColumn>& columns, QWidget* parent) : QTreeWidget(parent) {
        setFrameShape(QFrame::NoFrame);
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setUniformRowHeights(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setAllColumnsShowFocus(true);
        setSortingEnabled(false);
        setHeader(new FilledHeader(this));
        setItemDelegate(new CellTipDelegate(this));
        header()->setSectionsClickable(false);
        header()->setSectionsMovable(false);
        header()->setStretchLastSection(false);

        setColumnCount(static_cast<int>(columns.size()));
        QTreeWidgetItem* headerItem = this->headerItem();
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            const ListColumn& column = columns[static_cast<size_t>(i)];
            headerItem->setText(i, ToQString(column.caption));
            headerItem->setTextAlignment(i, ToQtAlignment(column.alignment) | Qt::AlignVCenter);
            setColumnWidth(i, column.width);
            cellAlignments.push_back(ToQtAlignment(column.alignment) | Qt::AlignVCenter);
        }
    }

    Handler onDoubleClick;
    std::vector<Qt::Alignment> cellAlignments; // outlives the rows: they refer to it

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QTreeWidget::mouseDoubleClickEvent(event);
        if (onDoubleClick) Dispatch(onDoubleClick);
    }
};

ListView::ListView(Container& parent, std::string name, Rect rect, const Font& font,
                   const std::vector<ListColumn>& columns)
    : Widget(parent, std::move(name), new QtListView(columns, GuiAccess::AreaOf(parent)), rect,
             font) {}

void ListView::Clear() {
    qtList()->clear();
}

namespace {

std::unique_ptr<QTreeWidgetItem> makeRow(const QTreeWidget& list,
                                         const std::vector<Qt::Alignment>& alignments,
                                         const std::vector<std::string>& cells) {
    if (static_cast<int>(cells.size()) != list.columnCount())
        throw std::invalid_argument("a list row needs one cell per column");
    auto item = std::make_unique<RowItem>(alignments);
    for (int i = 0; i < list.columnCount(); ++i)
        item->setText(i, ToQString(cells[static_cast<size_t>(i)]));
    return item;
}

} // namespace

void ListView::AddRow(const std::vector<std::string>& cells) {
    QtListView* list = qtList();
    list->addTopLevelItem(makeRow(*list, list->cellAlignments, cells).release());
}

// The rows made so far, owned here until the list takes them.
// The list is taken at the start, so that ending the batch cannot fail.
struct ListView::RowBatch::Rows {
    QtListView* list;
    std::vector<std::unique_ptr<QTreeWidgetItem>> items;
};

ListView::RowBatch::RowBatch(ListView& list) : m_rows(std::make_unique<Rows>(list.qtList())) {}

ListView::RowBatch::~RowBatch() {
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(m_rows->items.size()));
    for (std::unique_ptr<QTreeWidgetItem>& item : m_rows->items)
        items.append(item.release());
    // One insertion: the view lays its rows out once, not once per row.
    if (!items.isEmpty()) m_rows->list->addTopLevelItems(items);
}

void ListView::RowBatch::Add(const std::vector<std::string>& cells) {
    m_rows->items.push_back(makeRow(*m_rows->list, m_rows->list->cellAlignments, cells));
}

int ListView::RowCount() const {
    return qtList()->topLevelItemCount();
}

std::vector<std::string> ListView::Row(int index) const {
    const QtListView* list = qtList();
    const QTreeWidgetItem* item = index >= 0 ? list->topLevelItem(index) : nullptr;
    if (!item) throw std::out_of_range("no list row " + std::to_string(index));
    std::vector<std::string> cells;
    for (int i = 0; i < list->columnCount(); ++i)
        cells.push_back(ToAnsi(item->text(i)));
    return cells;
}

std::optional<int> ListView::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = qtList()->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    return qtList()->indexOfTopLevelItem(selected.front());
}

void ListView::OnDoubleClick(Handler handler) {
    qtList()->onDoubleClick = std::move(handler);
}

std::vector<ListColumn> ListView::Columns() const {
    const QtListView* list = qtList();
    std::vector<ListColumn> columns;
    for (int i = 0; i < list->columnCount(); ++i) {
        const Qt::Alignment align =
            Qt::Alignment(list->headerItem()->textAlignment(i)) & Qt::AlignHorizontal_Mask;
        const Alignment alignment = align == Qt::AlignHCenter ? Alignment::Centre
                                    : align == Qt::AlignRight ? Alignment::Right
                                                              : Alignment::Left;
        columns.push_back(
            ListColumn{ToAnsi(list->headerItem()->text(i)), list->columnWidth(i), alignment});
    }
    return columns;
}

ListView::QtListView* ListView::qtList() const {
    return static_cast<QtListView*>(GuiAccess::WidgetOf(*this));
}

} // namespace melvanto::gui
