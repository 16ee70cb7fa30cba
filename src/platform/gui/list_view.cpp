/*
 * Builds a report-view list on a QTreeView. QtListView owns a RowModel that keeps cells as
 * std::string and converts them only when data() is asked for them. FilledHeader paints the strip
 * past the last column, and CellTipDelegate shows cut cells whole as tooltips. Every ListView
 * method reaches the QtListView through GuiAccess::WidgetOf and works on its model. Columns are
 * fixed when the list is made. RowBatch collects checked rows and appends them all in one
 * insertion from its destructor.
 */
#include "platform/gui/list_view.h"

#include "platform/gui/qt_bridge.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>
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
        // The right edge of the last section in viewport coordinates. For example, sections
        // totalling 300 px scrolled by 50 give end 250, and in a 400 px viewport a 150 px strip is
        // filled.
        const int end = length() - offset();
        const int width = viewport()->width();
        // Nothing to fill when the sections reach or pass the edge.
        if (end >= width) return;
        QPainter painter(viewport());
        QStyleOptionHeader option;
        // Takes the header's own state, so the strip looks like one of its sections.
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
        // Other help events, such as What's This, keep the base behaviour.
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QStyle* style = view->style();
        // The style draws the text inside the text rectangle less a margin on either side.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, view);
        // For example, text 120 px wide in a 118 px rectangle with a margin of 3 has 112 px, so it
        // shows a tip.
        if (cell.fontMetrics.horizontalAdvance(cell.text) > text.width() - 2 * margin)
            QToolTip::showText(event->globalPos(), cell.text, view->viewport(), option.rect);
        else
            QToolTip::hideText();
        // The event counts as handled either way, so the view adds no tooltip of its own.
        return true;
    }
};

// The rows of a list: its cells as the ANSI text they were given, turned into the view's
// text only when a cell is drawn or asked for. Cells take their alignment from their
// column, so a row stores only its texts.
class RowModel : public QAbstractTableModel {
public:
    // Captions are converted once here; every alignment also gets vertical centring.
    RowModel(const std::vector<ListColumn>& columns, QObject* parent)
        : QAbstractTableModel(parent) {
        for (const ListColumn& column : columns) {
            m_captions.push_back(ToQString(column.caption));
            m_alignments.push_back(ToQtAlignment(column.alignment) | Qt::AlignVCenter);
        }
    }

    int rowCount(const QModelIndex& parent) const override {
        // A valid parent gets no rows, so the tree view shows a flat list.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_captions.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        // Converted on every call; nothing caches the QString.
        if (role == Qt::DisplayRole) return ToQString(Cell(index.row(), index.column()));
        if (role == Qt::TextAlignmentRole) return alignment(index.column());
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Only the horizontal header has captions, and only for existing columns.
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount({})) return {};
        if (role == Qt::DisplayRole) return m_captions[static_cast<size_t>(section)];
        if (role == Qt::TextAlignmentRole) return alignment(section);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        // There is no ItemIsEditable, and NeverHasChildren means the view never looks for
        // children.
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }

    // No bounds check: Row checks the index, and columns come from columnCount.
    const std::string& Cell(int row, int column) const {
        return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    const QString& Caption(int column) const { return m_captions[static_cast<size_t>(column)]; }
    Qt::Alignment Alignment(int column) const { return m_alignments[static_cast<size_t>(column)]; }

    // A row with one cell per column (std::invalid_argument otherwise).
    std::vector<std::string> CheckedRow(std::vector<std::string> cells) const {
        // The check comes before any model change, so a rejected row leaves the list as it was.
        if (cells.size() != m_captions.size())
            throw std::invalid_argument("a list row needs one cell per column");
        return cells;
    }

    void Clear() {
        if (m_rows.empty()) return;
        // The reset also drops the selection, so no row is selected afterwards.
        beginResetModel();
        m_rows.clear();
        endResetModel();
    }

    // One insertion: the view lays its rows out once, not once per row.
    void Append(std::vector<std::vector<std::string>> rows) {
        if (rows.empty()) return;
        const int first = static_cast<int>(m_rows.size());
        // The range is inclusive: with 5 rows, appending 3 announces rows 5 to 7.
        beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
        m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()),
                      std::make_move_iterator(rows.end()));
        endInsertRows();
    }

private:
    // The view reads TextAlignmentRole as an int, so the flags are handed back in that form.
    QVariant alignment(int column) const {
        return static_cast<int>(m_alignments[static_cast<size_t>(column)]);
    }

    // m_captions and m_alignments are parallel and indexed by column. Every row in m_rows has
    // exactly m_captions.size() cells, which CheckedRow enforces.
    std::vector<QString> m_captions;
    std::vector<Qt::Alignment> m_alignments;
    std::vector<std::vector<std::string>> m_rows;
};

} // namespace

class ListView::QtListView : public QTreeView {
public:
    QtListView(const std::vector<ListColumn>& columns, QWidget* parent)
        : QTreeView(parent), rows(new RowModel(columns, this)) {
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
        setModel(rows);
        header()->setSectionsClickable(false);
        header()->setSectionsMovable(false);
        // Without stretching, the space past the last column is left to FilledHeader.
        header()->setStretchLastSection(false);
        // This comes after setModel, once the header has its sections.
        for (int i = 0; i < static_cast<int>(columns.size()); ++i)
            setColumnWidth(i, columns[static_cast<size_t>(i)].width);
    }

    // Left empty, a double-click runs nothing here.
    Handler onDoubleClick;
    RowModel* rows;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        // The base handler runs first, so the selection already reflects the click.
        QTreeView::mouseDoubleClickEvent(event);
        if (onDoubleClick) Dispatch(onDoubleClick);
    }
};

ListView::ListView(Container& parent, std::string name, Rect rect, const Font& font,
                   const std::vector<ListColumn>& columns)
    : Widget(parent, std::move(name), new QtListView(columns, GuiAccess::AreaOf(parent)), rect,
             font) {}

void ListView::Clear() {
    qtList()->rows->Clear();
}

void ListView::AddRow(const std::vector<std::string>& cells) {
    RowModel* rows = qtList()->rows;
    // CheckedRow throws before Append, so a bad row adds nothing.
    rows->Append({rows->CheckedRow(cells)});
}

// The rows made so far, kept here until the list takes them.
// The list is taken at the start, so that ending the batch cannot fail.
struct ListView::RowBatch::Rows {
    // Taken when the batch starts, so the destructor needs no lookup that could fail.
    RowModel* model;
    std::vector<std::vector<std::string>> rows;
};

ListView::RowBatch::RowBatch(ListView& list)
    : m_rows(std::make_unique<Rows>(Rows{list.qtList()->rows, {}})) {}

ListView::RowBatch::~RowBatch() {
    // Also runs while an exception unwinds; an empty batch appends nothing, and every row was
    // checked by Add.
    m_rows->model->Append(std::move(m_rows->rows));
}

void ListView::RowBatch::Add(std::vector<std::string> cells) {
    // A rejected row throws before the push, so the rows before it stay in the batch.
    m_rows->rows.push_back(m_rows->model->CheckedRow(std::move(cells)));
}

int ListView::RowCount() const {
    return qtList()->rows->rowCount({});
}

std::vector<std::string> ListView::Row(int index) const {
    const RowModel* rows = qtList()->rows;
    if (index < 0 || index >= rows->rowCount({}))
        throw std::out_of_range("no list row " + std::to_string(index));
    std::vector<std::string> cells;
    for (int i = 0; i < rows->columnCount({}); ++i)
        cells.push_back(rows->Cell(index, i));
    return cells;
}

std::optional<int> ListView::SelectedRow() const {
    // With single selection this holds at most one row.
    const QModelIndexList selected = qtList()->selectionModel()->selectedRows();
    if (selected.isEmpty()) return std::nullopt;
    return selected.front().row();
}

void ListView::OnDoubleClick(Handler handler) {
    qtList()->onDoubleClick = std::move(handler);
}

std::vector<ListColumn> ListView::Columns() const {
    const QtListView* list = qtList();
    const RowModel* rows = list->rows;
    std::vector<ListColumn> columns;
    for (int i = 0; i < rows->columnCount({}); ++i) {
        // Masks off the vertical centring the model added.
        const Qt::Alignment align = rows->Alignment(i) & Qt::AlignHorizontal_Mask;
        // Any other horizontal flag reads as Left.
        const Alignment alignment = align == Qt::AlignHCenter ? Alignment::Centre
                                    : align == Qt::AlignRight ? Alignment::Right
                                                              : Alignment::Left;
        // The width comes from the view, so it reflects any resizing since construction; the
        // caption goes back through ToAnsi.
        columns.push_back(ListColumn{ToAnsi(rows->Caption(i)), list->columnWidth(i), alignment});
    }
    return columns;
}

ListView::QtListView* ListView::qtList() const {
    // The cast holds because the constructor always creates a QtListView.
    return static_cast<QtListView*>(GuiAccess::WidgetOf(*this));
}

} // namespace melvanto::gui
