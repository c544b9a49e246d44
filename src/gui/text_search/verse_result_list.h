#pragma once
// The text search's result list: the shared report list, with the verse column drawn as the
// verse's text and every hit on a marked background. Hebrew verses run right to left from the
// cell's right edge. A verse too long for the cell shows its beginning, unless its first hit
// would then be out of sight: then it shows the words around that hit.

#include "gui/widgets/report_list.h"

#include "text_search/verse_rows.h"

#include <QColor>

#include <functional>

namespace tavlon::gui {

class VerseResultList : public ReportList {
    Q_OBJECT
public:
    // The colour behind a hit.
    static QColor HitColour() { return QColor(0xFF, 0xE0, 0x66); }

    explicit VerseResultList(QWidget* parent = nullptr) : ReportList(parent) {}

    // The column drawn as a verse; -1 draws every column as the list does.
    void SetVerseColumn(int column) { verseColumn_ = column; }
    int VerseColumn() const { return verseColumn_; }

    // The verse of a row (by the row's data) and whether it is Hebrew; null for a row that
    // shows no verse. Hebrew rows are drawn in the column's font, English ones in the list's.
    std::function<const VerseInContext*(const QVariant& rowData, bool& hebrew)> verseOf;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    int verseColumn_ = -1;
};

} // namespace tavlon::gui
