// The code matrix window on the real text: the colours of the words and of a letter two words
// share, the frame, the side of the word ticks, the clicks, the magnifying glass, the window's
// opening size, title and legend, hovering, the zoom, the printed page (its heading read back
// from a PDF, its letter colour), and the matrix exported as PNG, SVG and PDF pictures, the SVG
// drawn again by another renderer.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/base/settings.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/command_target.h"
#include "gui/frame/commands.h"
#include "gui/frame/tavlon_doc.h"
#include "gui/matrix/display_view_els.h"
#include "gui/matrix/magnifier_wnd.h"
#include "gui/matrix/matrix_legend_view.h"
#include "gui/matrix/matrix_painter.h"
#include "gui/matrix/matrix_toolbar.h"
#include "gui/matrix/open_matrix.h"

#include "support/svg_text.h"

#include "corpus/hebrew_letters.h"
#include "corpus/letter_file.h"
#include "els/matrix_legend.h"
#include "els/matrix_zoom.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegion>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

constexpr std::uint32_t kRed = 0x0000FF;   // 0x00BBGGRR
constexpr std::uint32_t kGreen = 0x00FF00; // 0x00BBGGRR
constexpr std::uint32_t kBlue = 0xFF0000;  // 0x00BBGGRR

// A result over the opening of Genesis: rows of 10 letters from position 100, a column word
// down the middle column and a diagonal word that shares its second letter (position 111).
ElsResult TwoWordResult(std::uint32_t firstColour = kRed, std::uint32_t secondColour = kGreen) {
    ElsResult result;
    result.width = 3;
    result.height = 4;
    result.topLeft = 100;
    result.rowWidth = 10;
    result.occurrences = {{101, 10, 0, 4, firstColour}, {100, 11, 1, 3, secondColour}};
    return result;
}

bool Reddish(QRgb c) {
    return qRed(c) > qGreen(c) + 40 && qRed(c) > qBlue(c) + 40;
}
bool Greenish(QRgb c) {
    return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40;
}

QString PdfText(const QString& pdf) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        return {};
    QProcess process;
    process.start(pdftotext, {pdf, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int CountIn(const QImage& image, const QRect& rect, const std::function<bool(QRgb)>& test) {
    int count = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// The darkest grey (red = green = blue) of the image below row `from`: unmarked letters are
// drawn in one grey, and smoothing only mixes it with white.
int DarkestGrey(const QImage& image, int from = 0) {
    int darkest = 255;
    for (int y = from; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c))
                darkest = std::min(darkest, qRed(c));
        }
    return darkest;
}

// The contrast of a grey against white, as the accessibility guidelines measure it.
double ContrastOnWhite(int grey) {
    const double c = grey / 255.0;
    const double linear = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    return 1.05 / (linear + 0.05);
}

// The first row of an image with a pixel of the frame's colour; the image's height when none.
int FrameTop(const QImage& image) {
    const QColor frame = ColorFromColorRef(kFrameColour);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - frame.red()) < 10 && std::abs(c.green() - frame.green()) < 10 &&
                std::abs(c.blue() - frame.blue()) < 10)
                return y;
        }
    return image.height();
}

} // namespace

class DisplayViewElsTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    std::unique_ptr<test::AppFixture> fixture;
    std::unique_ptr<CTavlonApp> app;
    CChildFrame* searchFrame = nullptr;

    // A search window's frame (no view needed) on a fresh document.
    CTavlonDoc* NewSearchFrame() {
        auto doc = std::make_shared<CTavlonDoc>();
        searchFrame = new CChildFrame(199, doc, &app->Context());
        app->MainFrame()->Workspace()->addSubWindow(searchFrame);
        searchFrame->show();
        return doc.get();
    }

    // The matrix of result in a window of 30 x 16 cells (or those given), painted.
    CDisplayViewELS* Open(const ElsResult& result, std::int64_t first = 0,
                          std::int64_t last = 2000000, QSize cells = {30, 16}) {
        CDisplayViewELS* view = OpenElsMatrix(*searchFrame, result, first, last);
        if (!view)
            return nullptr;
        const QSize cell = view->CellSize();
        const QSize grow = QSize(cell.width() * cells.width(), cell.height() * cells.height()) -
                           view->viewport()->size();
        auto* frame = qobject_cast<CChildFrame*>(view->parentWidget());
        frame->setMinimumSize(0, 0);
        frame->resize(frame->size() + grow);
        QCoreApplication::processEvents();
        return view;
    }

    QImage Picture(CDisplayViewELS* view) {
        return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void init() {
        env.ResetSettings();
        fixture = std::make_unique<test::AppFixture>();
        if (!fixture->HasCorpus())
            QSKIP("no corpus");
        app = fixture->Start();
        QVERIFY(app);
        app->MainFrame()->resize(1200, 900);
        app->MainFrame()->show();
        NewSearchFrame();
    }
    void cleanup() {
        if (app)
            for (QMdiSubWindow* window : app->MainFrame()->Workspace()->subWindowList())
                delete window;
        app.reset();
        fixture.reset();
    }

    void aSharedLetterTakesTheColourOfTheLaterWord_data() {
        QTest::addColumn<std::uint32_t>("first");
        QTest::addColumn<std::uint32_t>("second");
        QTest::newRow("red then green") << kRed << kGreen;
        QTest::newRow("green then red") << kGreen << kRed;
    }
    void aSharedLetterTakesTheColourOfTheLaterWord() {
        QFETCH(std::uint32_t, first);
        QFETCH(std::uint32_t, second);
        CDisplayViewELS* view = Open(TwoWordResult(first, second));
        QVERIFY(view);
        const QImage image = Picture(view);
        test::SaveToGallery(view->parentWidget(), "matrix");
        const auto colourOf = [](std::uint32_t c) {
            return c == kRed ? std::function<bool(QRgb)>(Reddish)
                             : std::function<bool(QRgb)>(Greenish);
        };
        const auto cell = [&](std::int64_t p) { return *view->CellRectOf(p); };
        QVERIFY(CountIn(image, cell(111), colourOf(second)) > 0);
        QCOMPARE(CountIn(image, cell(111), colourOf(first)), 0);
        // Letters of one word only keep its colour; a letter of none is grey.
        QVERIFY(CountIn(image, cell(121), colourOf(first)) > 0);
        QVERIFY(CountIn(image, cell(122), colourOf(second)) > 0);
        QCOMPARE(CountIn(image, cell(102), [](QRgb c) { return Reddish(c) || Greenish(c); }), 0);
        QVERIFY(CountIn(image, cell(102), [](QRgb c) {
                    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) < 0xFF;
                }) > 0);
    }

    void theFrameGoesRoundResultsOfTwoWordsOnly_data() {
        QTest::addColumn<int>("words");
        QTest::newRow("two words") << 2;
        QTest::newRow("one word") << 1;
    }
    void theFrameGoesRoundResultsOfTwoWordsOnly() {
        QFETCH(int, words);
        ElsResult result = TwoWordResult();
        result.occurrences.resize(words);
        CDisplayViewELS* view = Open(result);
        QVERIFY(view);
        const QImage image = Picture(view);
        const QRgb frame = ColorFromColorRef(kFrameColour).rgb();
        const auto isFrame = [frame](QRgb c) { return (c & 0xFFFFFF) == (frame & 0xFFFFFF); };
        // Right to left, the top-left letter is the rightmost cell of the first row.
        const QRect matrix = view->CellRectOf(100)->united(*view->CellRectOf(102 + 30));
        const int middle = matrix.center().y();
        if (words == 1) {
            QCOMPARE(CountIn(image, image.rect(), isFrame), 0);
            return;
        }
        QVERIFY(isFrame(image.pixel(matrix.left() - 2, middle)));
        QVERIFY(isFrame(image.pixel(matrix.right() + 2, middle)));
        QVERIFY(!isFrame(image.pixel(matrix.left() - 1, middle)));
        QVERIFY(!isFrame(image.pixel(matrix.right() + 1, middle)));
        QVERIFY(isFrame(image.pixel(matrix.center().x(), matrix.top())));
        QVERIFY(isFrame(image.pixel(matrix.center().x(), matrix.bottom() + 1)));
        // Nothing of it outside the rectangle's surroundings.
        QCOMPARE(CountIn(image, QRect(0, 0, matrix.left() - 2, image.height()), isFrame), 0);
    }

    void wordTicksStandOnTheSideWhereTheTextBegins_data() {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("Hebrew, right to left") << true;
        QTest::newRow("left-to-right imported text") << false;
    }
    void wordTicksStandOnTheSideWhereTheTextBegins() {
        QFETCH(bool, rightToLeft);
        if (!rightToLeft) {
            // The corpus's own letters, described as an imported text written left to right.
            auto* doc = qobject_cast<CTavlonDoc*>(searchFrame->Document());
            doc->importedText = 1;
            doc->rightToLeft = 0;
            doc->leftToRight = 1;
            doc->importedPath = fixture->Home() + "/Tanach";
            doc->font.lfCharSet = 177; // Hebrew
            for (int b = 0; b < 128; ++b)
                doc->letterMap[b] = static_cast<std::uint8_t>(b | 0xC0);
        }
        CDisplayViewELS* view = Open(TwoWordResult());
        QVERIFY(view);
        // A word's first letter and the letter after it, near the matrix.
        LetterFile text;
        QVERIFY(text.Open((fixture->Home() + "/Tanach.dat").toStdString()));
        std::int64_t start = 90;
        while (!(text.ByteAt(start) & 0x80) || (text.ByteAt(start + 1) & 0x80))
            ++start;
        QVERIFY(start < 140);
        // Left to right the next letter is right of the word's first letter.
        const QRect a = *view->CellRectOf(start);
        const QRect b = *view->CellRectOf(start + 1);
        QCOMPARE(a.x() < b.x(), !rightToLeft);

        const QImage image = Picture(view);
        const QRgb blue = qRgb(0, 0, 255);
        const int tickX = rightToLeft ? a.right() : a.left();
        const int otherX = rightToLeft ? a.left() : a.right();
        QCOMPARE(image.pixel(tickX, a.bottom()), blue);
        QCOMPARE(image.pixel(tickX, a.bottom() - 1), blue);
        QVERIFY(image.pixel(tickX, a.bottom() - 2) != blue);
        QVERIFY(image.pixel(otherX, a.bottom()) != blue);
        QCOMPARE(CountIn(image, b, [blue](QRgb c) { return c == blue; }), 0);
    }

    void aClickOpensTheTextOnlyInsideTheSearchedRange_data() {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<bool>("expected");
        QTest::newRow("before the range") << 104 << false;
        QTest::newRow("first letter of the range") << 105 << true;
        QTest::newRow("last letter of the range") << 120 << true;
        QTest::newRow("after the range") << 121 << false;
    }
    void aClickOpensTheTextOnlyInsideTheSearchedRange() {
        QFETCH(int, clicked);
        QFETCH(bool, expected);
        CDisplayViewELS* view = Open(TwoWordResult(), 105, 120);
        QVERIFY(view);
        Picture(view); // painted once, so the letters' area is known
        QSignalSpy spy(view, &CDisplayViewELS::letterClicked);
        const QPoint at = view->CellRectOf(clicked)->center();
        QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(view->viewport(), at);
        QCOMPARE(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(spy.size(), expected ? 1 : 0);
        if (expected)
            QCOMPARE(spy.at(0).at(0).value<qint64>(), qint64(clicked));

        // In magnifying-glass mode the click belongs to the glass.
        spy.clear();
        view->ToolBar()->Action(ID_MATRIX_MAGNIFY)->trigger();
        QTest::mouseClick(view->Magnifier(), Qt::LeftButton, {}, at);
        QCOMPARE(spy.size(), 0);
    }

    void theMagnifierShowsTheSquareUnderTheLensTwiceAsLarge_data() {
        QTest::addColumn<int>("zoom");
        QTest::newRow("at 100%") << 100;
        QTest::newRow("at 200%") << 200;
    }
    void theMagnifierShowsTheSquareUnderTheLensTwiceAsLarge() {
        QFETCH(int, zoom);
        CDisplayViewELS* view = Open(TwoWordResult());
        QVERIFY(view);
        view->SetZoom(zoom);
        QCoreApplication::processEvents();
        CMagnifierWnd* magnifier = view->Magnifier();
        QVERIFY(!magnifier->isVisible());
        view->ToolBar()->Action(ID_MATRIX_MAGNIFY)->trigger();
        QCOMPARE(view->MagnifyMode(), 1);
        QVERIFY(magnifier->isVisible());
        QCOMPARE(magnifier->geometry(), view->viewport()->rect());

        const QPoint at = view->CellRectOf(111)->center();
        QTest::mousePress(magnifier, Qt::LeftButton, {}, at);
        QVERIFY(magnifier->Dragging());
        QVERIFY(magnifier->Lens()->isVisible());
        QCOMPARE(magnifier->Lens()->geometry(), QRect(at - QPoint(50, 50), QSize(100, 100)));
        QCOMPARE(magnifier->LensSource(), QRect(at - QPoint(25, 25), QSize(50, 50)));

        // The coloured letters under the square cover four times the pixels in the lens.
        const QImage image = magnifier->Image().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage lens =
            magnifier->Lens()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto coloured = [](QRgb c) { return Reddish(c) || Greenish(c); };
        const int source = CountIn(image, magnifier->LensSource(), coloured);
        const int magnified = CountIn(lens, lens.rect().adjusted(3, 3, -3, -3), coloured);
        QVERIFY(source > 0);
        QVERIFY2(std::abs(magnified - 4 * source) <= source / 2,
                 qPrintable(QString("%1 in the lens, %2 under it").arg(magnified).arg(source)));

        QTest::mouseRelease(magnifier, Qt::LeftButton, {}, at);
        QVERIFY(!magnifier->Dragging());
        QVERIFY(!magnifier->Lens()->isVisible());
        view->ToolBar()->Action(ID_MATRIX_VIEW_TEXT)->trigger();
        QCOMPARE(view->MagnifyMode(), 0);
        QVERIFY(!magnifier->isVisible());
    }

    void aNewWindowOpensShowingTheWholeResultInsideTheWorkspace() {
        // 9 columns and 32 rows: a word down the first column, another across the last row.
        ElsResult result;
        result.width = 9;
        result.height = 32;
        result.topLeft = 1000;
        result.rowWidth = 300;
        result.occurrences = {{1000, 300, 0, 32, kRed}, {1000 + 300 * 31, 1, 1, 9, kBlue}};
        CDisplayViewELS* view =
            OpenElsMatrix(*searchFrame, result, 0, 2000000, {{"תורה", "משה"}, "Genesis"});
        QVERIFY(view);
        auto* frame = qobject_cast<CChildFrame*>(view->parentWidget());
        view->OpenAtReadableSize(QSize(1280, 800));
        QCoreApplication::processEvents();
        QVERIFY(frame->width() <= 1280 && frame->height() <= 800);
        QVERIFY(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
        const QRect client = view->viewport()->rect();
        for (int row : {0, 31})
            for (int column : {0, 8}) {
                const auto cell = view->CellRectOf(1000 + row * 300 + column);
                QVERIFY(cell && client.contains(*cell));
            }
        // Some text stands around it, and the legend under it is in the window.
        QVERIFY(client.contains(*view->CellRectOf(1000 - 300)));
        QVERIFY(view->LegendView()->isVisible());
        QVERIFY(view->LegendView()->geometry().top() >=
                view->viewport()->mapTo(frame, QPoint(0, client.height())).y());
        QVERIFY(frame->windowTitle().startsWith("ELS Matrix: תורה משה, Genesis "));

        // A small result keeps the zoom last chosen and still shows its context.
        view->SetZoom(150);
        CDisplayViewELS* small = OpenElsMatrix(*searchFrame, TwoWordResult(), 0, 2000000);
        QVERIFY(small);
        small->OpenAtReadableSize(QSize(1280, 800));
        QCOMPARE(small->Zoom(), 150);
        QVERIFY(small->viewport()->rect().contains(*small->CellRectOf(100 - 10 * 2)));
    }

    void theLegendTitleAndHoverSayWhatTheMatrixShows() {
        CDisplayViewELS* view =
            OpenElsMatrix(*searchFrame, TwoWordResult(), 0, 2000000, {{"תורה", "משה"}, "Genesis"});
        QVERIFY(view);
        QCoreApplication::processEvents();
        // Genesis 1:1 and 1:2 hold 80 letters, 1:3 the next 23, 1:4 the 46 after them.
        const MatrixLegend& legend = view->Legend();
        QCOMPARE(legend.words.size(), std::size_t(2));
        QCOMPARE(LegendWordText(legend.words[0]), std::string("תורה: skip 10, Genesis 1:3"));
        // The diagonal reads backwards from its far end, position 122.
        QCOMPARE(LegendWordText(legend.words[1]), std::string("משה: skip -11, Genesis 1:4"));
        QCOMPARE(LegendSummary(legend),
                 std::string("Row width 10, 3 x 4 letters, proximity 5.00, Genesis"));
        auto* frame = qobject_cast<CChildFrame*>(view->parentWidget());
        QCOMPARE(frame->windowTitle(), QString("ELS Matrix: תורה משה, Genesis 1:3"));

        // The legend bar draws each word in its colour.
        const QImage bar =
            view->LegendView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(CountIn(bar, bar.rect(), Reddish) > 0);
        QVERIFY(CountIn(bar, bar.rect(), Greenish) > 0);

        // Hovering a letter names its verse and its place in the text, here and in the status
        // bar.
        Picture(view);
        QTest::mouseMove(view->viewport(), view->CellRectOf(102)->center());
        const QString said("Genesis 1:3, letter 103 of the text");
        QCOMPARE(view->HoverText(), said);
        QCOMPARE(app->MainFrame()->statusBar()->currentMessage(), said);

        // The Window menu lists the open windows by their titles.
        app->MainFrame()->Workspace()->setActiveSubWindow(frame);
        QMenu* windowMenu = nullptr;
        for (QAction* popup : app->MainFrame()->menuBar()->actions())
            if (popup->text() == "&Window")
                windowMenu = popup->menu();
        QVERIFY(windowMenu);
        emit windowMenu->aboutToShow();
        QStringList entries;
        for (QAction* action : windowMenu->actions())
            if (action->isCheckable())
                entries << action->text();
        QCOMPARE(entries.size(), 2);
        QVERIFY(entries.contains("&2 ELS Matrix: תורה משה, Genesis 1:3"));
    }

    void theZoomChangesTheCellsAndIsKept() {
        CDisplayViewELS* view = Open(TwoWordResult());
        QVERIFY(view);
        QCOMPARE(view->Zoom(), 100);
        const QSize normal = view->CellSize();
        QTest::keyClick(view, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 110);
        QVERIFY(view->CellSize().height() > normal.height());
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 90);
        QVERIFY(view->CellSize().height() < normal.height());
        QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view->CellSize(), normal);

        // Ctrl and the wheel.
        const QPointF at = view->viewport()->rect().center();
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &wheel);
        QCOMPARE(view->Zoom(), 110);
        Picture(view); // the letters are where the new cells say
        QVERIFY(view->viewport()->rect().contains(*view->CellRectOf(111)));

        // Fit to the window: the rectangle and its context fill the window as far as they can.
        view->ToolBar()->Action(ID_MATRIX_ZOOM_FIT)->trigger();
        const MatrixSize cells = ViewCellsFor(3, 4, 10);
        const QSize client = view->viewport()->size();
        QVERIFY(cells.width * view->CellSize().width() <= client.width());
        QVERIFY(cells.height * view->CellSize().height() <= client.height());
        QVERIFY(view->Zoom() > 110);

        // The last zoom is kept for the next window.
        const int kept = view->Zoom();
        QCOMPARE(LoadMatrixZoom(), kept);
        CDisplayViewELS* next = OpenElsMatrix(*searchFrame, TwoWordResult(), 0, 2000000);
        QVERIFY(next);
        next->OpenAtReadableSize(QSize(4000, 4000));
        QCOMPARE(next->Zoom(), kept);
    }

    void theWindowShrinksToTheMatrixButNeverGrows() {
        CChildFrame* frame =
            app->Template(kMatrixTemplate)
                .OpenFrameOn(app->MainFrame()->Workspace(), searchFrame->SharedDocument());
        QVERIFY(frame);
        auto* view = qobject_cast<CDisplayViewELS*>(frame->widget());
        QVERIFY(view);
        QCoreApplication::processEvents();
        // The toolbar stands above the letters, and the frame's commands still reach the view.
        QCOMPARE(frame->Target(), static_cast<CommandTarget*>(view));
        MatrixToolBar* toolBar = view->ToolBar();
        QVERIFY(toolBar->isVisible());
        QVERIFY(toolBar->mapToGlobal(QPoint(0, toolBar->height())).y() <=
                view->viewport()->mapToGlobal(QPoint(0, 0)).y());
        QCOMPARE(toolBar->Action(ID_MATRIX_MAGNIFY)->statusTip(),
                 QString("Magnify text at this location"));
        const QSize opened = frame->size();
        view->SetMatrixSize(400, 300);
        QCOMPARE(frame->size(), opened);
        view->SetMatrixSize(3, 4);
        QCOMPARE(view->viewport()->height(), 4 * view->CellSize().height());
        QVERIFY(frame->width() <= opened.width());
    }

    void thePrintedPageHasItsHeadingAndPrintColours() {
        CDisplayViewELS* view = Open(TwoWordResult());
        QVERIFY(view);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("matrix.pdf");
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            QVERIFY(view->PrintTo(printer));
        }
        QVERIFY(QFile(pdf).size() > 0);
        QVERIFY(fixture->messages.isEmpty());
        {
            // A file that cannot be written is a job that did not start, and says so.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath("no such folder/matrix.pdf"));
            QVERIFY(!view->PrintTo(printer));
            QCOMPARE(fixture->messages, QStringList{QString(CDisplayViewELS::kPrintFailedMessage)});
        }
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (!pdftotext.isEmpty()) {
            QProcess process;
            process.start(pdftotext, {pdf, "-"});
            QVERIFY(process.waitForFinished(30000));
            QVERIFY(QString::fromUtf8(process.readAllStandardOutput())
                        .contains("ELS Search results, line length = 10"));
        }

        // The same page on an image of a letter-size sheet at 300 dots per inch: the unmarked
        // letters of the matrix, under the heading and the legend, are the letters' grey, and
        // so they are on screen, where they read at a contrast of at least 4.5 to 1 on white.
        QImage page(2550, 3300, QImage::Format_RGB32);
        page.fill(Qt::white);
        QTransform placed;
        {
            QPainter painter(&page);
            placed = view->PaintPage(painter, page.size(), 300, 300);
        }
        const int matrixTop = static_cast<int>(placed.map(QPointF(0, 0)).y());
        QVERIFY(matrixTop > 0);
        QCOMPARE(DarkestGrey(page, matrixTop), 0x60);
        // On screen smoothing keeps thin strokes a little lighter than the letters' grey.
        const int screenGrey = DarkestGrey(Picture(view));
        QVERIFY(screenGrey >= 0x60);
        QVERIFY2(ContrastOnWhite(screenGrey) >= 4.5, qPrintable(QString::number(screenGrey)));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed: the heading was not read back");
    }

    void anSvgIsSmallAndAnotherRendererPutsEachLetterInItsCell() {
        // A large view first: 89 x 42 cells of letters stay well under half a megabyte, and the
        // fonts are named as any renderer can find them.
        ElsResult wide = TwoWordResult();
        wide.rowWidth = 300;
        wide.topLeft = 1000;
        wide.occurrences = {{1001, 300, 0, 4, kRed}, {1000, 301, 1, 3, kGreen}};
        CDisplayViewELS* view = Open(wide, 0, 2000000, {89, 42});
        QVERIFY(view);
        QTemporaryDir dir;
        QString path = dir.filePath("large.svg");
        view->choosePictureFile = [&path] { return path; };
        QVERIFY(view->ExportPicture());
        QFile large(path);
        QVERIFY(large.open(QIODevice::ReadOnly));
        const QByteArray drawing = large.readAll();
        QVERIFY2(drawing.size() < 500 * 1024, qPrintable(QString::number(drawing.size())));
        QVERIFY(drawing.contains("serif\""));
        QVERIFY(!drawing.contains("Netextmo"));
        QVERIFY(test::SvgTexts(drawing.toStdString()).size() > 89 * 42 / 2);

        // The matrix of the other tests drawn by rsvg-convert at 3 pixels to the unit: every
        // marked letter inks its own cell, and no word's colour falls outside the cells.
        const QString rsvg = QStandardPaths::findExecutable("rsvg-convert");
        if (rsvg.isEmpty())
            QSKIP("rsvg-convert is not installed: the SVG was not drawn by another renderer");
        CDisplayViewELS* small = Open(TwoWordResult());
        path = dir.filePath("matrix.svg");
        small->choosePictureFile = [&path] { return path; };
        QVERIFY(small->ExportPicture());
        const QString png = dir.filePath("matrix.png");
        QProcess process;
        process.start(rsvg, {"--dpi-x", "300", "--dpi-y", "300", "-o", png, path});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QImage image = QImage(png).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        const auto strongRed = [](QRgb c) {
            return qRed(c) > 180 && qGreen(c) < 100 && qBlue(c) < 100;
        };
        const auto strongGreen = [](QRgb c) {
            return qGreen(c) > 180 && qRed(c) < 100 && qBlue(c) < 100;
        };
        QRegion cells;
        const auto check = [&](std::int64_t position, const std::function<bool(QRgb)>& ink) {
            const auto rect = small->PictureCellRect(position);
            QVERIFY(rect);
            const QRect pixels = QRectF(rect->topLeft() * 3, rect->size() * 3)
                                     .toAlignedRect()
                                     .adjusted(-1, -1, 1, 1);
            cells += pixels;
            QVERIFY2(CountIn(image, pixels, ink) > 4, qPrintable(QString::number(position)));
        };
        for (std::int64_t p : {101, 121, 131})
            check(p, strongRed);
        for (std::int64_t p : {100, 111, 122})
            check(p, strongGreen);
        int outside = 0;
        for (int y = FrameTop(image); y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if ((strongRed(c) || strongGreen(c)) && !cells.contains(QPoint(x, y)))
                    ++outside;
            }
        QCOMPARE(outside, 0);
    }

    void anExportedPictureShowsTheMatrixAsDrawn() {
        CDisplayViewELS* view = Open(TwoWordResult());
        QVERIFY(view);
        // In the matrix window's File menu, enabled.
        app->MainFrame()->UpdateCommandStates();
        QAction* exportAction = app->MainFrame()->Action(ID_EXPORT_PICTURE);
        QVERIFY(exportAction && exportAction->isEnabled());
        QVERIFY(app->MainFrame()->menuBar()->actions().front()->menu()->actions().contains(
            exportAction));
        QTemporaryDir dir;
        QString path;
        view->choosePictureFile = [&path] { return path; };
        const auto exportTo = [&](const QString& name) {
            path = dir.filePath(name);
            app->MainFrame()->RunCommand(ID_EXPORT_PICTURE);
            return QFile::exists(path);
        };
        // The marked letters: the column word's, but for the one the later diagonal word takes.
        LetterFile text;
        QVERIFY(text.Open(app->files->TanachDat()));
        std::map<std::pair<std::string, std::string>, int> marked; // letter, fill -> count
        for (std::uint32_t p : {101u, 121u, 131u})
            ++marked[{HebrewToUtf8(std::string(1, char(text.LetterAt(p)))), "#ff0000"}];
        for (std::uint32_t p : {100u, 111u, 122u})
            ++marked[{HebrewToUtf8(std::string(1, char(text.LetterAt(p)))), "#00ff00"}];

        // SVG: every letter is text, and the coloured ones are exactly the marked letters.
        QVERIFY(exportTo("matrix.svg"));
        QFile svgFile(path);
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        const auto texts = test::SvgTexts(svgFile.readAll().toStdString());
        std::map<std::pair<std::string, std::string>, int> coloured;
        for (const test::SvgText& t : texts)
            if (t.fill == "#ff0000" || t.fill == "#00ff00")
                ++coloured[{t.text, t.fill}];
        QVERIFY(coloured == marked);
        QCOMPARE(test::CountSvgTexts(texts, "ELS Search results, line length = 10", "#000000"), 1);

        // PNG: the words in their colours where they stand: the column word straight down the
        // middle, the diagonal from the top right (where the rows begin) to the bottom left.
        QVERIFY(exportTo("matrix.png"));
        QImage png(path);
        QVERIFY(!png.isNull());
        png = png.convertToFormat(QImage::Format_RGB32);
        QRect red, green;
        int pureRed = 0, pureGreen = 0;
        // Below the legend, whose squares show the words' colours too.
        for (int y = FrameTop(png); y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                const QRgb c = png.pixel(x, y);
                if (Reddish(c))
                    red |= QRect(x, y, 1, 1);
                if (Greenish(c))
                    green |= QRect(x, y, 1, 1);
                pureRed += c == qRgb(255, 0, 0) ? 1 : 0;
                pureGreen += c == qRgb(0, 255, 0) ? 1 : 0;
            }
        QVERIFY(pureRed > 0 && pureGreen > 0);
        QVERIFY(red.height() > 3 * red.width());
        QVERIFY(red.left() > green.left() && red.right() < green.right());
        const QRect topRow(green.left(), green.top(), green.width(), green.height() / 4);
        const QRect bottomRow(green.left(), green.bottom() - green.height() / 4, green.width(),
                              green.height() / 4);
        QVERIFY(CountIn(png, topRow.adjusted(green.width() / 2, 0, 0, 0), Greenish) > 0);
        QCOMPARE(CountIn(png, topRow.adjusted(0, 0, -green.width() / 2, 0), Greenish), 0);
        QVERIFY(CountIn(png, bottomRow.adjusted(0, 0, -green.width() / 2, 0), Greenish) > 0);

        // PDF: the heading and the letters as text, and drawn by poppler the words are in
        // their colours inside the frame.
        QVERIFY(exportTo("matrix.pdf"));
        const QString pdfText = PdfText(path);
        if (const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
            !pdftoppm.isEmpty()) {
            QProcess process;
            process.start(pdftoppm,
                          {"-png", "-r", "300", "-singlefile", path, dir.filePath("pdf")});
            QVERIFY(process.waitForFinished(30000));
            const QImage page =
                QImage(dir.filePath("pdf.png")).convertToFormat(QImage::Format_RGB32);
            QVERIFY(!page.isNull());
            const int frameTop = FrameTop(page);
            QVERIFY(frameTop < page.height());
            const QRect matrix(0, frameTop, page.width(), page.height() - frameTop);
            QVERIFY(CountIn(page, matrix, Reddish) > 0);
            QVERIFY(CountIn(page, matrix, Greenish) > 0);
        }
        QVERIFY(fixture->messages.isEmpty());

        // A file that cannot be written leaves nothing and says why.
        QVERIFY(!exportTo("no such folder/matrix.png"));
        QCOMPARE(fixture->messages.size(), 1);
        QVERIFY(fixture->messages.front().startsWith("The picture was not saved."));

        if (pdfText.isEmpty())
            QSKIP("pdftotext is not installed: the PDF was not read back");
        QVERIFY(pdfText.contains("ELS Search results, line length = 10"));
        for (const auto& [letterAndFill, count] : marked)
            QVERIFY(pdfText.contains(QString::fromStdString(letterAndFill.first)));
    }
};

QTEST_MAIN(DisplayViewElsTest)
#include "display_view_els_test.moc"
