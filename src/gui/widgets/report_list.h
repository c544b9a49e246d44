#pragma once
// The result list of the search windows and the list of the library and dictionary dialogs: a
// report-style list that draws its own rows. Columns take fixed shares of the list's width,
// applied again at every resize; cells are drawn left-aligned and cut with an ellipsis (at
// their end, or in their middle for a column whose text must keep both ends). Hebrew cells are
// given already in display form (gui/base/hebrew_text.h). Ctrl+wheel, Ctrl+= / Ctrl+- and
// Ctrl+0 zoom the rows by the code matrix's steps.
//
// The rows live in the list's own model as plain strings with one value of the owner's, so a
// search that lists tens of thousands of results adds them in batches and sorts them by
// moving rows, never by making or destroying a widget item per row.

#include <QStringList>
#include <QTreeView>
#include <QVariant>

#include <functional>
#include <string>
#include <vector>

namespace tavlon::gui {

class ReportListModel;

// One row: its cells (missing ones are empty) and the owner's data.
struct ReportRow {
    QStringList cells;
    QVariant data;
};

class ReportList : public QTreeView {
    Q_OBJECT
public:
    explicit ReportList(QWidget* parent = nullptr);

    // Appends a column whose width is the given share (0 to 1) of the client width; returns
    // its index.
    int InsertColumn(const QString& title, double widthFraction);
    int ColumnCount() const;
    // Draws a column in a font of the given face, 14 pixels high; the other columns use the
    // list's (the system's proportional) font.
    void SetColumnFont(int column, const QString& faceName);
    // Draws a column in the given font (at 100 % zoom).
    void SetColumnFont(int column, const QFont& font);
    // The font a column is drawn in now, zoom included.
    QFont ColumnFont(int column) const;
    // Where a cell too wide for its column is cut: Qt::ElideRight (the default), or
    // Qt::ElideMiddle for text whose start and end both matter, such as Hebrew in drawing order,
    // whose right end is where it starts.
    void SetColumnElide(int column, Qt::TextElideMode mode);

    // The rows' size in percent of their normal size; set to the nearest allowed value.
    int Zoom() const { return zoom_; }
    void SetZoom(int percent);
    // Draws a column's cells as squares of the colour they name ("#rrggbb"), not as text.
    void SetSwatchColumn(int column);

    // Appends a row (missing cells are empty) carrying the owner's data; returns its index.
    int AddRow(const QStringList& cells, const QVariant& data = {});
    // Appends many rows at once: one insertion for the view however many rows come.
    void AddRows(std::vector<ReportRow> rows);
    int RowCount() const;
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    QVariant RowData(int row) const;
    // Removes a row; an index out of range does nothing.
    void RemoveRow(int row);
    // Removes every row; the columns stay.
    void Clear();

    // The row with the focus mark (the current row), which commands on "the current row" use;
    // -1 when none.
    int FocusRow() const;
    // Selects a row and gives it the focus mark.
    void SelectRow(int row);
    bool IsRowSelected(int row) const;
    // Where a row is drawn in the viewport (empty when out of range).
    QRect RowRect(int row) const;

    // The text a cell shows at the column's present width, cut with an ellipsis when too wide.
    QString ShownText(int row, int column) const;

    // Reorders the rows by their data (stable); the selection and the focus mark stay with
    // their rows.
    void SortRows(const std::function<bool(const QVariant&, const QVariant&)>& less);
    // The header's arrow on the column the rows are sorted by, pointing the way they go.
    void ShowSortIndicator(int column, bool descending);

    // What Ctrl+C copies of a row (UTF-8, Hebrew in reading order); the cells as shown when
    // the owner sets nothing.
    std::function<std::vector<std::string>(int row)> copyCells;
    // The selected rows in the order the list shows them, as tab-separated lines; Ctrl+C puts
    // them on the clipboard.
    QString SelectedRowsText() const;
    // Lets the user select many rows (Shift and Ctrl with clicks and keys), as a result list
    // does for copying; a list of entries to remove keeps one.
    void SelectManyRows() { setSelectionMode(QAbstractItemView::ExtendedSelection); }

signals:
    // A double click on a row, or Enter on the focus row.
    void rowActivated(int row);
    // A click on a column header; the owner sorts.
    void headerClicked(int column);
    // The zoom has changed (percent).
    void zoomChanged(int percent);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    struct Column {
        double fraction = 0;
        QFont font;
        bool ownFont = false;
        bool swatch = false;
        Qt::TextElideMode elide = Qt::ElideRight;
    };

    void ApplyColumnWidths();
    void UpdateRowHeight();
    QRect CellTextRect(const QRect& cell) const;
    QFont Zoomed(const QFont& font) const;
    bool ZoomKey(const QKeyEvent* event);

    ReportListModel* model_; // a child of the list
    std::vector<Column> columns_;
    int zoom_;
    QFont baseFont_;           // the list's own font at 100 %
    bool settingZoom_ = false; // the font change is the zoom's own
    int wheelSteps_ = 0;       // Ctrl+wheel turned, in eighths of a degree
};

} // namespace tavlon::gui
