/*
 * Implements a flat list view that keeps its rows in a private table model and paints every row
 * itself. ReportListModel holds each row's strings and the owner's QVariant, and changes them only
 * through calls the list makes. Each column's width is a fixed share of the viewport width,
 * reapplied whenever the viewport resizes. One height for every row comes from the tallest font in
 * use, through the item delegate. Zooming scales the list's font and the column fonts from stored
 * 100 % fonts. A flag marks the list's own font changes, so changeEvent does not mistake them for
 * a new base font.
 */
#include "gui/widgets/report_list.h"

#include "gui/base/zoom_gestures.h"

#include "els/matrix_zoom.h"
#include "report/table_text.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavlon::gui {

namespace {

constexpr int kCellInset = 2;         // pixels between a cell's edges and its text
constexpr int kColumnFontHeight = 14; // pixels; the face's own widths stand for a width of 8

// Gives every row the same height; the list draws the rows itself.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width is 0 because the header fixes the column widths. The height is the same for every
    // row, and UpdateRowHeight sets it.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {0, rowHeight};
    }

    int rowHeight = 0;
};

} // namespace

// The rows as plain values. Only the list changes them, through the calls below, each of which
// tells the view what changed in one notification.
class ReportListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A flat table: any valid parent has no child rows or columns.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(titles_.size());
    }
    // Only display text is served. A column past a row's own cells gives an empty string.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return CellText(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= titles_.size())
            return {};
        return titles_[section];
    }

    // Existing rows keep their shorter cell lists; CellText gives empty strings for the new
    // column.
    void AddColumn(const QString& title) {
        const int column = static_cast<int>(titles_.size());
        beginInsertColumns({}, column, column);
        titles_ << title;
        endInsertColumns();
    }

    // An empty batch returns early, so the view gets no insertion notice for no rows.
    void Append(std::vector<ReportRow> rows) {
        if (rows.empty())
            return;
        const int first = static_cast<int>(rows_.size());
        // With 10 rows present and 3 added, the notice covers rows 10 to 12.
        beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
        rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
                     std::make_move_iterator(rows.end()));
        endInsertRows();
    }

    void Remove(int row) {
        if (!HasRow(row))
            return;
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.begin() + row);
        endRemoveRows();
    }

    // A reset makes the view drop its selection and current row along with the rows.
    void Clear() {
        beginResetModel();
        rows_.clear();
        endResetModel();
    }

    bool HasRow(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }

    // Checks the column only against the row's own cells, not against the titles.
    QString CellText(int row, int column) const {
        if (!HasRow(row) || column < 0)
            return {};
        const QStringList& cells = rows_[static_cast<size_t>(row)].cells;
        return column < cells.size() ? cells[column] : QString();
    }

    // Pads the row's cells with empty strings up to the column. A row with 2 cells that gets
    // column 4 gains empty cells 2 and 3. Columns without a title are refused.
    void SetCellText(int row, int column, const QString& text) {
        if (!HasRow(row) || column < 0 || column >= titles_.size())
            return;
        QStringList& cells = rows_[static_cast<size_t>(row)].cells;
        while (cells.size() <= column)
            cells << QString();
        cells[column] = text;
        emit dataChanged(index(row, column), index(row, column));
    }

    QVariant RowData(int row) const {
        return HasRow(row) ? rows_[static_cast<size_t>(row)].data : QVariant();
    }

    // Moves the rows into their sorted order and carries every persistent index (the current
    // row, the selection) along with its row.
    void Sort(const std::function<bool(const QVariant&, const QVariant&)>& less) {
        // Sorts row positions rather than rows; stable_sort keeps rows that compare equal in their
        // old order.
        std::vector<int> order(rows_.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return less(rows_[static_cast<size_t>(a)].data, rows_[static_cast<size_t>(b)].data);
        });
        // The view is told before the rows move, so it can prepare for the new layout.
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> newRowOf(order.size());
        std::vector<ReportRow> sorted;
        sorted.reserve(rows_.size());
        for (size_t to = 0; to < order.size(); ++to) {
            // With order {2, 0, 1}, old row 2 becomes row 0, so newRowOf is {1, 2, 0}.
            newRowOf[static_cast<size_t>(order[to])] = static_cast<int>(to);
            sorted.push_back(std::move(rows_[static_cast<size_t>(order[to])]));
        }
        rows_ = std::move(sorted);
        // Persistent indexes still hold the old row numbers here; newRowOf moves each one to where
        // its row now is.
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& old : before)
            after << index(newRowOf[static_cast<size_t>(old.row())], old.column());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    QStringList titles_;
    std::vector<ReportRow> rows_;
};

// The zoom starts at the matrix default, and the font the widget has now becomes the 100 % font.
ReportList::ReportList(QWidget* parent)
    : QTreeView(parent), model_(new ReportListModel(this)), zoom_(kMatrixZoomDefault),
      baseFont_(font()) {
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list owns the delegate. UpdateRowHeight relies on this delegate staying the item
    // delegate.
    setItemDelegate(new RowHeightDelegate(this));

    QHeaderView* head = header();
    head->setStretchLastSection(false);
    head->setSectionsMovable(false);
    head->setSectionsClickable(true);
    head->setSortIndicatorShown(false);
    head->setMinimumSectionSize(4);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Widths come from the shares alone; the header never measures the rows.
    head->setSectionResizeMode(QHeaderView::Fixed);
    // A header click only reports the column; the owner decides how to sort and calls SortRows.
    connect(head, &QHeaderView::sectionClicked, this, &ReportList::headerClicked);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowActivated(index.row()); });
    // Sets a real row height before any rows come, since the delegate starts at 0.
    UpdateRowHeight();
}

// The share is clamped to 0..1 but never normalised across columns, so shares summing above 1
// overflow the viewport. A share of 0.25 in a 400-pixel viewport makes a 100-pixel column.
int ReportList::InsertColumn(const QString& title, double widthFraction) {
    const int column = static_cast<int>(columns_.size());
    columns_.push_back({std::clamp(widthFraction, 0.0, 1.0), QFont(), false, false});
    model_->AddColumn(title);
    header()->setSectionResizeMode(column, QHeaderView::Fixed);
    ApplyColumnWidths();
    return column;
}

int ReportList::ColumnCount() const {
    return static_cast<int>(columns_.size());
}

// An index out of range only triggers a repaint.
void ReportList::SetSwatchColumn(int column) {
    if (column >= 0 && column < static_cast<int>(columns_.size()))
        columns_[static_cast<std::size_t>(column)].swatch = true;
    viewport()->update();
}

void ReportList::SetColumnFont(int column, const QString& faceName) {
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        return;
    QFont font(faceName);
    // Windows makes this font 14 high and 8 wide on average; Qt has no average width, and the
    // program's faces are near 8 wide at this height.
    font.setPixelSize(kColumnFontHeight);
    SetColumnFont(column, font);
}

// The font is stored unzoomed and zoomed when used. The row height is recomputed because this font
// may be taller than the list's.
void ReportList::SetColumnFont(int column, const QFont& font) {
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        return;
    columns_[static_cast<size_t>(column)].font = font;
    columns_[static_cast<size_t>(column)].ownFont = true;
    UpdateRowHeight();
}

// Columns without their own font use the list's font, which SetZoom has already zoomed.
QFont ReportList::ColumnFont(int column) const {
    if (column >= 0 && column < static_cast<int>(columns_.size()) &&
        columns_[static_cast<size_t>(column)].ownFont)
        return Zoomed(columns_[static_cast<size_t>(column)].font);
    return font();
}

void ReportList::SetColumnElide(int column, Qt::TextElideMode mode) {
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        return;
    columns_[static_cast<size_t>(column)].elide = mode;
    viewport()->update();
}

// A value that clamps to the current zoom returns without a signal. settingZoom_ tells changeEvent
// that this font change must not replace baseFont_.
void ReportList::SetZoom(int percent) {
    const int zoom = ClampMatrixZoom(percent);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    settingZoom_ = true;
    setFont(Zoomed(baseFont_));
    settingZoom_ = false;
    UpdateRowHeight();
    viewport()->update();
    emit zoomChanged(zoom_);
}

// 14 pixels at 125 % gives 17.5, rounded to 18, and never less than 1. Point sizes are scaled
// unrounded. Pixel-sized fonts take the first branch, since QFont reports no point size for them.
QFont ReportList::Zoomed(const QFont& font) const {
    if (zoom_ == kMatrixZoomDefault)
        return font;
    QFont zoomed(font);
    if (font.pixelSize() > 0)
        zoomed.setPixelSize(
            std::max(1, static_cast<int>(std::lround(font.pixelSize() * zoom_ / 100.0))));
    else
        zoomed.setPointSizeF(font.pointSizeF() * zoom_ / 100.0);
    return zoomed;
}

// Appending one row always gives a non-empty batch, so the new row is the last one.
int ReportList::AddRow(const QStringList& cells, const QVariant& data) {
    std::vector<ReportRow> one;
    one.push_back({cells, data});
    model_->Append(std::move(one));
    return model_->rowCount() - 1;
}

void ReportList::AddRows(std::vector<ReportRow> rows) {
    model_->Append(std::move(rows));
}

int ReportList::RowCount() const {
    return model_->rowCount();
}

QString ReportList::Cell(int row, int column) const {
    return model_->CellText(row, column);
}

void ReportList::SetCell(int row, int column, const QString& text) {
    model_->SetCellText(row, column, text);
}

QVariant ReportList::RowData(int row) const {
    return model_->RowData(row);
}

void ReportList::RemoveRow(int row) {
    model_->Remove(row);
}

void ReportList::Clear() {
    model_->Clear();
}

int ReportList::FocusRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Selects the whole row, clears any other selection and makes the row current. An index out of
// range changes nothing.
void ReportList::SelectRow(int row) {
    if (model_->HasRow(row))
        selectionModel()->setCurrentIndex(
            model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool ReportList::IsRowSelected(int row) const {
    return model_->HasRow(row) && selectionModel()->isRowSelected(row, {});
}

// Spans the whole viewport width at the height of the row's first cell.
QRect ReportList::RowRect(int row) const {
    if (!model_->HasRow(row))
        return {};
    const QRect first = visualRect(model_->index(row, 0));
    return {0, first.top(), viewport()->width(), first.height()};
}

// The width is the section minus both insets, so a 100-pixel column leaves 96. Text is measured in
// the zoomed column font, and a column out of range is cut at its end.
QString ReportList::ShownText(int row, int column) const {
    const int width = CellTextRect(QRect(0, 0, header()->sectionSize(column), 1)).width();
    const Qt::TextElideMode mode = column >= 0 && column < ColumnCount()
                                       ? columns_[static_cast<std::size_t>(column)].elide
                                       : Qt::ElideRight;
    return QFontMetrics(ColumnFont(column)).elidedText(Cell(row, column), mode, width);
}

void ReportList::SortRows(const std::function<bool(const QVariant&, const QVariant&)>& less) {
    model_->Sort(less);
}

// A column of -1 hides the arrow.
void ReportList::ShowSortIndicator(int column, bool descending) {
    header()->setSortIndicatorShown(column >= 0);
    header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Paints the whole row in one pass instead of asking the delegate per cell. The colour group
// follows the enabled and focus state, so a list without focus shows its selection in the inactive
// colours.
void ReportList::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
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
    for (int column = 0; column < ColumnCount(); ++column) {
        if (header()->isSectionHidden(column))
            continue;
        const QRect cell(header()->sectionViewportPosition(column), row.top(),
                         header()->sectionSize(column), row.height());
        if (cell.isEmpty())
            continue;
        // Clipping to the cell keeps long text and swatches out of the next column.
        painter->setClipRect(cell);
        if (columns_[static_cast<std::size_t>(column)].swatch) {
            // The cell's text is parsed as a colour name. Text that names no colour leaves the
            // cell blank.
            const QColor colour(Cell(index.row(), column));
            if (colour.isValid()) {
                // A 22-pixel row gives a 16-pixel side: a 32 by 16 block, 3 pixels from the top
                // and 4 from the left, outlined in the text colour.
                const int side = std::max(4, cell.height() - 6);
                const QRect square(cell.left() + 4, cell.top() + (cell.height() - side) / 2,
                                   side * 2, side);
                painter->fillRect(square, colour);
                painter->drawRect(square.adjusted(0, 0, -1, -1));
            }
            continue;
        }
        painter->setFont(ColumnFont(column));
        // AlignAbsolute keeps the text at the left even in a right-to-left layout, since Hebrew
        // cells arrive already in display order.
        painter->drawText(CellTextRect(cell), Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute,
                          ShownText(index.row(), column));
    }
    // Clipping is turned off so the focus mark can span the whole row.
    painter->setClipping(false);

    // The dotted mark appears only while the list has focus, and only on the current row, in the
    // row's text colour.
    if (hasFocus() && currentIndex().isValid() && currentIndex().row() == index.row()) {
        QPen pen(painter->pen().color());
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(row.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

bool ReportList::viewportEvent(QEvent* event) {
    // The client width changes with the list's size and when the vertical scroll bar comes
    // or goes; both reach the viewport.
    if (event->type() == QEvent::Resize)
        ApplyColumnWidths();
    return QTreeView::viewportEvent(event);
}

void ReportList::focusInEvent(QFocusEvent* event) {
    // Recorded before the base handler, which may make a row current on its own.
    const bool hadCurrent = currentIndex().isValid();
    QTreeView::focusInEvent(event);
    // Qt makes the first row current when the list takes the focus; here a row becomes current
    // only when the user or the owner picks it, so "Remove" never takes a row nobody chose.
    if (!hadCurrent && currentIndex().isValid() && selectionModel()->selectedRows().isEmpty())
        selectionModel()->clearCurrentIndex();
}

void ReportList::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    // A font the owner sets is the new size of 100 %; the zoom's own change is not.
    if (!settingZoom_ && zoom_ != kMatrixZoomDefault) {
        baseFont_ = font();
        settingZoom_ = true;
        setFont(Zoomed(baseFont_));
        settingZoom_ = false;
    } else if (!settingZoom_) {
        baseFont_ = font();
    }
    // Runs for every font change, the zoom's own included, because the list font sets the minimum
    // row height.
    UpdateRowHeight();
}

bool ReportList::ZoomKey(const QKeyEvent* event) {
    // A key that is not a zoom key leaves the zoom alone and returns false, so keyPressEvent goes
    // on to other handling.
    const auto zoom = ZoomForKey(*event, zoom_);
    if (zoom)
        SetZoom(*zoom);
    return zoom.has_value();
}

// Without Ctrl the wheel scrolls as usual. With Ctrl the list zooms instead and never scrolls.
void ReportList::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QTreeView::wheelEvent(event);
        return;
    }
    // One step per notch; a touchpad's small deltas add up to one.
    wheelSteps_ += event->angleDelta().y();
    // Two touchpad deltas of 60 add up to one 120-unit step. The remainder is kept for the next
    // event, and one large delta can give several steps.
    while (wheelSteps_ >= QWheelEvent::DefaultDeltasPerStep) {
        SetZoom(ZoomedIn(zoom_));
        wheelSteps_ -= QWheelEvent::DefaultDeltasPerStep;
    }
    while (wheelSteps_ <= -QWheelEvent::DefaultDeltasPerStep) {
        SetZoom(ZoomedOut(zoom_));
        wheelSteps_ += QWheelEvent::DefaultDeltasPerStep;
    }
    event->accept();
}

// Walks the rows in model order, which is the order shown after any sort. The owner's copyCells
// replaces the raw cells when set. No selection gives an empty string.
QString ReportList::SelectedRowsText() const {
    std::string text;
    for (int row = 0; row < RowCount(); ++row) {
        if (!IsRowSelected(row))
            continue;
        std::vector<std::string> cells;
        if (copyCells) {
            cells = copyCells(row);
        } else {
            for (int column = 0; column < ColumnCount(); ++column)
                cells.push_back(Cell(row, column).toStdString());
        }
        text += TabSeparatedRow(cells);
    }
    return QString::fromStdString(text);
}

void ReportList::keyPressEvent(QKeyEvent* event) {
    // Copy is checked before the zoom keys and Enter. It is accepted even when nothing is
    // selected, but the clipboard is left unchanged then.
    if (event->matches(QKeySequence::Copy)) {
        if (const QString text = SelectedRowsText(); !text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
        event->accept();
        return;
    }
    if (ZoomKey(event)) {
        event->accept();
        return;
    }
    // Enter does nothing special without a current row and passes to the tree view.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && FocusRow() >= 0) {
        emit rowActivated(FocusRow());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Every column is resized from its share on each call. A share of 0.3 of a 333-pixel viewport is
// 99.9, rounded to 100.
void ReportList::ApplyColumnWidths() {
    const int client = viewport()->width();
    for (size_t column = 0; column < columns_.size(); ++column)
        header()->resizeSection(static_cast<int>(column),
                                static_cast<int>(std::lround(columns_[column].fraction * client)));
}

// Takes the tallest of the list's font and every zoomed column font, plus 4 pixels. doItemsLayout
// makes the view ask the delegate again, since uniform row heights would keep the old height.
void ReportList::UpdateRowHeight() {
    int height = QFontMetrics(font()).height();
    for (const Column& column : columns_)
        if (column.ownFont)
            height = std::max(height, QFontMetrics(Zoomed(column.font)).height());
    static_cast<RowHeightDelegate*>(itemDelegate())->rowHeight = height + 4;
    doItemsLayout();
}

// Only the left and right edges are inset; vertical centring happens when the text is drawn.
QRect ReportList::CellTextRect(const QRect& cell) const {
    return cell.adjusted(kCellInset, 0, -kCellInset, 0);
}

} // namespace tavlon::gui
