// The report list of the search windows and list dialogs: column widths as shares of the
// client width, cells cut with an ellipsis (at the end or in the middle), the focus row, the
// owner's signals, the Hebrew column's size and the zoom keys.

#include "gui/widgets/report_list.h"

#include "base/log_font.h"
#include "gui/base/hebrew_text.h"
#include "gui/support/gui_test_env.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>

using tavlon::gui::ReportList;

namespace {

const double kFractions[] = {0.25, 0.34, 0.16, 0.18};

// A result list as the ELS search window fills it; each row's data is its arrival index.
void FillResults(ReportList& list, int rows) {
    list.InsertColumn("Location", kFractions[0]);
    list.InsertColumn("Proximity", kFractions[1]);
    list.InsertColumn("Line", kFractions[2]);
    list.InsertColumn("Skips", kFractions[3]);
    for (int i = 0; i < rows; ++i)
        list.AddRow({QString::asprintf("%2d:%3d:%3d:%d", 1 + i % 5, 3 * i + 1, i + 2, i % 7),
                     QString::asprintf("%.2f (%d x %d)", std::sqrt(49.0 + i * i), 7, i),
                     QString::number(80 + 3 * i), QString("%1,%2").arg(-17 + i).arg(50 + i)},
                    i);
}

// Resizes the list so that its client area (the viewport) is this wide.
void SetClientWidth(ReportList& list, int width, int height = 200) {
    list.resize(width + 2 * list.frameWidth(), height);
    QCoreApplication::processEvents();
}

QList<int> SectionSizes(const ReportList& list) {
    QList<int> sizes;
    for (int c = 0; c < list.ColumnCount(); ++c)
        sizes << list.header()->sectionSize(c);
    return sizes;
}

QList<int> Expected(int clientWidth) {
    QList<int> sizes;
    for (double fraction : kFractions)
        sizes << static_cast<int>(std::lround(fraction * clientWidth));
    return sizes;
}

bool IsInk(QRgb pixel, QRgb background) {
    return qAbs(qGray(pixel) - qGray(background)) > 80;
}

} // namespace

class ReportListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { env_ = std::make_unique<tavlon::test::GuiTestEnv>(); }

    void columnsKeepTheirSharesOfTheClientWidth() {
        ReportList list;
        FillResults(list, 3);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        SetClientWidth(list, 400);
        QCOMPARE(list.viewport()->width(), 400);
        QCOMPARE(SectionSizes(list), (QList<int>{100, 136, 64, 72}));
        tavlon::test::SaveToGallery(&list, "report_list_400");

        SetClientWidth(list, 800);
        QCOMPARE(SectionSizes(list), (QList<int>{200, 272, 128, 144}));

        // Rows enough for a scroll bar: the client width shrinks, and the shares follow it.
        for (int i = 0; i < 40; ++i)
            list.AddRow({"x", "y", "z", "w"});
        QTRY_VERIFY(list.verticalScrollBar()->isVisible());
        QTRY_COMPARE(SectionSizes(list), Expected(list.viewport()->width()));
        QVERIFY(list.viewport()->width() < 800);
    }

    void tooWideCellsAreCutWithAnEllipsis() {
        ReportList list;
        list.InsertColumn("Name", 0.3);
        list.InsertColumn("Path", 0.7);
        const QString longName = "Genesis with the commentary of the sages, second edition";
        list.AddRow({longName, "imports/gen.org"});
        list.AddRow({"Short", "imports/short.org"});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        SetClientWidth(list, 300, 120);
        tavlon::test::SaveToGallery(&list, "report_list_elided");

        const QString shown = list.ShownText(0, 0);
        QVERIFY2(shown.endsWith(QChar(0x2026)) || shown.endsWith("..."), qPrintable(shown));
        QVERIFY(longName.startsWith(shown.left(shown.size() - 1).remove(QChar(0x2026))));
        QVERIFY(QFontMetrics(list.ColumnFont(0)).horizontalAdvance(shown) <=
                list.header()->sectionSize(0) - 4);
        QCOMPARE(list.ShownText(1, 0), QString("Short"));
        QCOMPARE(list.Cell(0, 0), longName); // the data keeps the whole text

        // What is drawn stays inside its cell: the first cell's ink ends before the second
        // column's text begins (2 pixels in from its edge).
        const QImage image = list.viewport()->grab().toImage();
        const QRect row = list.RowRect(0);
        const int secondColumn = list.header()->sectionViewportPosition(1);
        const QRgb background = list.palette().color(QPalette::Base).rgb();
        int lastInk = -1;
        for (int x = 0; x < secondColumn + 2; ++x)
            for (int y = row.top() + 1; y < row.bottom(); ++y)
                if (IsInk(image.pixel(x, y), background))
                    lastInk = x;
        QVERIFY2(lastInk >= 0 && lastInk < secondColumn,
                 qPrintable(
                     QString("ink up to %1, second column at %2").arg(lastInk).arg(secondColumn)));
    }

    void focusRowFollowsTheCurrentRow() {
        ReportList list;
        FillResults(list, 5);
        SetClientWidth(list, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        // Taking the focus marks no row: a command on the current row has none to act on yet.
        list.setFocus();
        QTRY_VERIFY(list.hasFocus());
        QCOMPARE(list.FocusRow(), -1);

        list.SelectRow(2);
        QCOMPARE(list.FocusRow(), 2);
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(list.FocusRow(), 3);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.RowRect(1).center());
        QCOMPARE(list.FocusRow(), 1);
        QCOMPARE(list.RowData(list.FocusRow()).toInt(), 1);
        // Selected and focused: highlight colours with the focus rectangle.
        const QRect row = list.RowRect(1);
        QCOMPARE(list.viewport()->grab().toImage().pixelColor(row.left() + 3, row.center().y()),
                 list.palette().color(QPalette::Active, QPalette::Highlight));
        tavlon::test::SaveToGallery(&list, "report_list_focus_row");

        // The owner sorts (here newest first): the focus row and the selection stay with
        // their row.
        list.SortRows([](const QVariant& a, const QVariant& b) { return a.toInt() > b.toInt(); });
        QCOMPARE(list.RowData(0).toInt(), 4);
        QCOMPARE(list.Cell(4, 0), QString::asprintf("%2d:%3d:%3d:%d", 1, 1, 2, 0));
        QCOMPARE(list.FocusRow(), 3);
        QCOMPARE(list.RowData(list.FocusRow()).toInt(), 1);
        QVERIFY(list.IsRowSelected(3));

        // A batch arrives after the sort: appended below, in its own order.
        std::vector<tavlon::gui::ReportRow> batch;
        for (int i = 5; i < 8; ++i)
            batch.push_back({{QString("row %1").arg(i)}, i});
        list.AddRows(std::move(batch));
        QCOMPARE(list.RowCount(), 8);
        QCOMPARE(list.Cell(6, 0), QString("row 6"));
        QCOMPARE(list.RowData(7).toInt(), 7);
        QCOMPARE(list.Cell(7, 2), QString());
        QCOMPARE(list.FocusRow(), 3);
        for (int i = 0; i < 3; ++i)
            list.RemoveRow(5);

        list.RemoveRow(3);
        QCOMPARE(list.RowCount(), 4);
        for (int r = 0; r < list.RowCount(); ++r)
            QVERIFY(list.RowData(r).toInt() != 1);
        list.Clear();
        QCOMPARE(list.RowCount(), 0);
        QCOMPARE(list.FocusRow(), -1);
        QCOMPARE(list.ColumnCount(), 4);
    }

    void reportsActivationAndHeaderClicks() {
        ReportList list;
        FillResults(list, 4);
        SetClientWidth(list, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QSignalSpy activated(&list, &ReportList::rowActivated);
        QSignalSpy headerClicked(&list, &ReportList::headerClicked);

        // A double click is a click followed by the double-click event.
        const QPoint third = list.RowRect(2).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, third);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, third);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.takeFirst().at(0).toInt(), 2);

        list.setFocus();
        list.SelectRow(1);
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.takeFirst().at(0).toInt(), 1);

        // Ctrl+C copies the selected row as tab-separated text.
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(&list, QKeySequence::Copy);
        QStringList cells;
        for (int column = 0; column < list.ColumnCount(); ++column)
            cells << list.Cell(1, column);
        QCOMPARE(QGuiApplication::clipboard()->text(), cells.join('\t') + '\n');

        // A result list takes a range with Shift and one more row with Ctrl; the copy holds
        // them in the list's order. A plain list keeps one row.
        auto rowText = [&](int row) {
            QStringList rowCells;
            for (int column = 0; column < list.ColumnCount(); ++column)
                rowCells << list.Cell(row, column);
            return rowCells.join('\t') + '\n';
        };
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          list.RowRect(2).center());
        QCOMPARE(list.IsRowSelected(1) && list.IsRowSelected(2), false);
        list.SelectManyRows();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.RowRect(0).center());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          list.RowRect(1).center());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list.RowRect(3).center());
        QTest::keySequence(&list, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), rowText(0) + rowText(1) + rowText(3));

        QHeaderView* header = list.header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
        QCOMPARE(headerClicked.count(), 1);
        QCOMPARE(headerClicked.takeFirst().at(0).toInt(), 2);
    }

    // The library and dictionary dialogs draw one column in the Hebrew face.
    void columnFontIsTheFaceAtFourteenPixels() {
        ReportList list;
        list.InsertColumn("English", 0.45);
        list.InsertColumn("Hebrew", 0.45);
        list.SetColumnFont(1, QString::fromLatin1(tavlon::kHebrewFaceName));
        list.AddRow({"peace", tavlon::gui::HebrewReadingText("\xF9\xEC\xE5\xED")});
        list.AddRow({"Jerusalem", tavlon::gui::HebrewReadingText("\xE9\xF8\xE5\xF9\xEC\xE9\xED")});
        SetClientWidth(list, 300, 100);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        tavlon::test::SaveToGallery(&list, "report_list_hebrew_column");

        QCOMPARE(list.ColumnFont(1).pixelSize(), 14);
        QCOMPARE(QFontInfo(list.ColumnFont(1)).family(),
                 QFontInfo(QFont(QString::fromLatin1(tavlon::kHebrewFaceName))).family());
        QCOMPARE(list.ColumnFont(0), list.font());
        // Rows are high enough for the taller of the two fonts.
        QVERIFY(list.RowRect(0).height() >= QFontMetrics(list.ColumnFont(1)).height());
    }

    // A verse in drawing order starts at its right end: cut in the middle, it keeps its first
    // and its last words.
    void aMiddleElidedColumnKeepsBothEnds() {
        ReportList list;
        list.InsertColumn("Location", 0.3);
        list.InsertColumn("Verse", 0.7);
        list.SetColumnFont(1, QString::fromLatin1(tavlon::kHebrewFaceName));
        list.SetColumnElide(1, Qt::ElideMiddle);
        // Genesis 1:1 in drawing order, the first word (bet resh aleph shin yud tav) rightmost.
        const std::string reading = "\xE1\xF8\xE0\xF9\xE9\xFA \xE1\xF8\xE0 \xE0\xEC\xE4\xE9\xED "
                                    "\xE0\xFA \xE4\xF9\xEE\xE9\xED \xE5\xE0\xFA "
                                    "\xE4\xE0\xF8\xF5";
        const QString drawn =
            tavlon::gui::HebrewDrawingText(std::string(reading.rbegin(), reading.rend()));
        list.AddRow({"1:1:1", drawn});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        SetClientWidth(list, 220, 80);

        // The ellipsis is one character, or three dots in a face without it.
        const QString shown = list.ShownText(0, 1);
        const QString letters = QString(drawn).remove(QChar(0x202D)).remove(QChar(0x202C));
        const QString shownLetters = QString(shown)
                                         .remove(QChar(0x202D))
                                         .remove(QChar(0x202C))
                                         .replace("...", QString(QChar(0x2026)));
        const qsizetype cut = shownLetters.indexOf(QChar(0x2026));
        QVERIFY2(cut > 0 && cut < shownLetters.size() - 1, qPrintable(shown));
        QVERIFY(letters.startsWith(shownLetters.left(cut)));
        // The verse's start, at the right, is shown: never replaced by the ellipsis.
        const QString right = shownLetters.mid(cut + 1);
        QVERIFY2(right.size() >= 3 && letters.endsWith(right), qPrintable(shown));
    }

    void ctrlWheelAndZoomKeysScaleTheRows() {
        ReportList list;
        list.InsertColumn("Location", 0.4);
        list.InsertColumn("Word", 0.6);
        list.SetColumnFont(1, QString::fromLatin1(tavlon::kHebrewFaceName));
        list.AddRow({"1: 1: 1:1", tavlon::gui::HebrewReadingText("\xF9\xEC\xE5\xED")});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus();
        QSignalSpy zoomed(&list, &ReportList::zoomChanged);
        const int height = list.RowRect(0).height();
        const int hebrew = list.ColumnFont(1).pixelSize();
        const qreal english = QFontInfo(list.ColumnFont(0)).pointSizeF();

        struct Step {
            QKeyCombination key;
            int zoom;
        } const steps[] = {
            {Qt::CTRL | Qt::Key_Equal, 110}, {Qt::CTRL | Qt::Key_Plus, 125},
            {Qt::CTRL | Qt::Key_0, 100},     {Qt::CTRL | Qt::Key_Minus, 90},
            {Qt::CTRL | Qt::Key_Minus, 80},  {Qt::CTRL | Qt::Key_0, 100},
        };
        for (const Step& step : steps) {
            QTest::keyClick(&list, step.key.key(), step.key.keyboardModifiers());
            QCOMPARE(list.Zoom(), step.zoom);
        }
        QCOMPARE(zoomed.size(), int(std::size(steps)));

        QTest::keyClick(&list, Qt::Key_Equal, Qt::ControlModifier);
        QTest::keyClick(&list, Qt::Key_Equal, Qt::ControlModifier); // 125 %
        QVERIFY(list.ColumnFont(1).pixelSize() > hebrew);
        QVERIFY(QFontInfo(list.ColumnFont(0)).pointSizeF() > english);
        QVERIFY(list.RowRect(0).height() > height);

        // Ctrl+wheel zooms a step per notch; the wheel alone scrolls and leaves the zoom.
        auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
            const QPointF at = list.viewport()->rect().center();
            QWheelEvent event(at, list.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                              Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(list.viewport(), &event);
        };
        wheel(-120, Qt::ControlModifier);
        QCOMPARE(list.Zoom(), 110);
        wheel(60, Qt::ControlModifier);
        QCOMPARE(list.Zoom(), 110); // half a notch
        wheel(60, Qt::ControlModifier);
        QCOMPARE(list.Zoom(), 125);
        wheel(-120, Qt::NoModifier);
        QCOMPARE(list.Zoom(), 125);

        // The ends of the steps hold.
        list.SetZoom(1000);
        QTest::keyClick(&list, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(list.Zoom(), 400);
        QTest::keyClick(&list, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(list.RowRect(0).height(), height);
        QCOMPARE(list.ColumnFont(1).pixelSize(), hebrew);
    }

private:
    std::unique_ptr<tavlon::test::GuiTestEnv> env_;
};

QTEST_MAIN(ReportListTest)
#include "report_list_test.moc"
