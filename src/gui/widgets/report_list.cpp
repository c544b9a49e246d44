#include "gui/widgets/report_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace tavlon::gui {

namespace {

constexpr int kCellInset = 2;         // pixels between a cell's edges and its text
constexpr int kColumnFontHeight = 14; // pixels; the face's own widths stand for a width of 8
constexpr int kDataRole = Qt::UserRole;

// Gives every row the same height; the list draws the rows itself.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {0, rowHeight};
    }

    int rowHeight = 0;
};

} // namespace

CReportList::CReportList(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new RowHeightDelegate(this));

    QHeaderView* head = header();
    head->setStretchLastSection(false);
    head->setSectionsMovable(false);
    head->setSectionsClickable(true);
    head->setSortIndicatorShown(false);
    head->setMinimumSectionSize(4);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(head, &QHeaderView::sectionClicked, this, &CReportList::headerClicked);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowActivated(index.row()); });
    UpdateRowHeight();
}

int CReportList::InsertColumn(const QString& title, double widthFraction) {
    const int column = static_cast<int>(columns_.size());
    columns_.push_back({std::clamp(widthFraction, 0.0, 1.0), QFont(), false});
    setColumnCount(column + 1);
    headerItem()->setText(column, title);
    ApplyColumnWidths();
    return column;
}

void CReportList::SetColumnFont(int column, const QString& faceName) {
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        return;
    QFont font(faceName);
    // Windows makes this font 14 high and 8 wide on average; Qt has no average width, and the
    // program's faces are near 8 wide at this height.
    font.setPixelSize(kColumnFontHeight);
    columns_[static_cast<size_t>(column)].font = font;
    columns_[static_cast<size_t>(column)].ownFont = true;
    UpdateRowHeight();
}

QFont CReportList::ColumnFont(int column) const {
    if (column >= 0 && column < static_cast<int>(columns_.size()) &&
        columns_[static_cast<size_t>(column)].ownFont)
        return columns_[static_cast<size_t>(column)].font;
    return font();
}

int CReportList::AddRow(const QStringList& cells, const QVariant& data) {
    auto* item = new QTreeWidgetItem(cells);
    item->setData(0, kDataRole, data);
    addTopLevelItem(item);
    return indexOfTopLevelItem(item);
}

int CReportList::RowCount() const {
    return topLevelItemCount();
}

QString CReportList::Cell(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void CReportList::SetCell(int row, int column, const QString& text) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setText(column, text);
}

QVariant CReportList::RowData(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, kDataRole) : QVariant();
}

void CReportList::RemoveRow(int row) {
    delete takeTopLevelItem(row);
}

void CReportList::Clear() {
    clear();
}

int CReportList::FocusRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void CReportList::SelectRow(int row) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString CReportList::ShownText(int row, int column) const {
    const int width = CellTextRect(QRect(0, 0, header()->sectionSize(column), 1)).width();
    return QFontMetrics(ColumnFont(column)).elidedText(Cell(row, column), Qt::ElideRight, width);
}

void CReportList::SortRows(const std::function<bool(const QVariant&, const QVariant&)>& less) {
    QTreeWidgetItem* current = currentItem();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QList<QTreeWidgetItem*> rows = invisibleRootItem()->takeChildren();
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return less(a->data(0, kDataRole), b->data(0, kDataRole));
    });
    addTopLevelItems(rows);
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
}

void CReportList::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const bool selected = selectionModel()->isSelected(index);
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
                                       : hasFocus() ? QPalette::Active
                                                    : QPalette::Inactive;
    const QPalette& pal = palette();
    const QRect row = option.rect;

    painter->save();
    painter->fillRect(row, pal.color(group, selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(pal.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    for (int column = 0; column < columnCount(); ++column) {
        if (header()->isSectionHidden(column))
            continue;
        const QRect cell(header()->sectionViewportPosition(column), row.top(),
                         header()->sectionSize(column), row.height());
        if (cell.isEmpty())
            continue;
        painter->setClipRect(cell);
        painter->setFont(ColumnFont(column));
        painter->drawText(CellTextRect(cell), Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute,
                          ShownText(index.row(), column));
    }
    painter->setClipping(false);

    if (hasFocus() && currentIndex().isValid() && currentIndex().row() == index.row()) {
        QPen pen(painter->pen().color());
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(row.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

bool CReportList::viewportEvent(QEvent* event) {
    // The client width changes with the list's size and when the vertical scroll bar comes
    // or goes; both reach the viewport.
    if (event->type() == QEvent::Resize)
        ApplyColumnWidths();
    return QTreeWidget::viewportEvent(event);
}

void CReportList::focusInEvent(QFocusEvent* event) {
    const bool hadCurrent = currentIndex().isValid();
    QTreeWidget::focusInEvent(event);
    // Qt makes the first row current when the list takes the focus; here a row becomes current
    // only when the user or the owner picks it, so "Remove" never takes a row nobody chose.
    if (!hadCurrent && currentIndex().isValid() && selectionModel()->selectedRows().isEmpty())
        selectionModel()->clearCurrentIndex();
}

void CReportList::changeEvent(QEvent* event) {
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateRowHeight();
}

void CReportList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && FocusRow() >= 0) {
        emit rowActivated(FocusRow());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CReportList::ApplyColumnWidths() {
    const int client = viewport()->width();
    for (size_t column = 0; column < columns_.size(); ++column)
        header()->resizeSection(static_cast<int>(column),
                                static_cast<int>(std::lround(columns_[column].fraction * client)));
}

void CReportList::UpdateRowHeight() {
    int height = QFontMetrics(font()).height();
    for (const Column& column : columns_)
        if (column.ownFont)
            height = std::max(height, QFontMetrics(column.font).height());
    static_cast<RowHeightDelegate*>(itemDelegate())->rowHeight = height + 4;
    doItemsLayout();
}

QRect CReportList::CellTextRect(const QRect& cell) const {
    return cell.adjusted(kCellInset, 0, -kCellInset, 0);
}

} // namespace tavlon::gui
