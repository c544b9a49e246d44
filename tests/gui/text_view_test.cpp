// The imported text's source window: the line on top, the separators between lines, right to
// left rows, pointed Hebrew through its code page, scrolling to its ends, and its opening from
// a click on a letter of the text's code matrix, and its zoom.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/tavlon_app.h"
#include "gui/book/open_text_source.h"
#include "gui/book/text_view.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/tavlon_doc.h"
#include "gui/matrix/display_view_els.h"
#include "gui/matrix/open_matrix.h"

#include "import/builtin_languages.h"
#include "import/code_page.h"
#include "import/import_pipeline.h"
#include "import/imported_files.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// Four lines; an empty line between the second and the third, CR LF ends.
constexpr const char* kEnglish = "alpha beta\r\ngamma delta\r\n\r\nepsilon zeta\r\neta theta\r\n";

// Keeps only the import's end result; scan and cancel callbacks are ignored.
class Recorder : public ImportClient {
public:
    void OnScanCancelled() override {}
    void OnScanEnded(const PresentChars&) override {}
    void OnImportCancelled() override {}
    void OnImportEnded(const ImportResult& r) override { result = r; }
    ImportResult result;
};

// Each visible row's text with "|" added when the row ends a source line, so a wrapped row shows
// no bar: a first line reads "alpha beta|".
QStringList Texts(CTextView* view) {
    QStringList texts;
    for (const SourceRow& row : view->VisibleRows())
        texts << view->RowText(row.bytes) + (row.endsLine ? "|" : "");
    return texts;
}

// The leftmost and rightmost columns with a dark pixel in the band of rows [top, top + height).
std::pair<int, int> InkColumns(const QImage& image, int top, int height) {
    // Returns (image width, -1) when the band has no pixel with grey below 128; callers test
    // second == -1 for "no ink".
    int left = image.width(), right = -1;
    for (int y = top; y < std::min(image.height(), top + height); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

} // namespace

// Each case starts from empty settings, a fresh fixture and application and a shown 1200 by 900
// main frame; cleanup deletes the source windows before the application goes.
class TextViewTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;
    std::unique_ptr<test::AppFixture> fixture;
    std::unique_ptr<CTavlonApp> app;

    // Imports bytes through a shipped language; the text's base path and library entry.
    ImportedText Import(const std::string& bytes, const LanguageDefinition& language,
                        QString& basePath) {
        // The source file is written in the fixture's home and imported into that home's imports
        // folder.
        const std::filesystem::path home = fixture->Home().toStdString();
        const std::filesystem::path source = home / "source.txt";
        std::ofstream(source, std::ios::binary) << bytes;
        ImportJob job;
        job.source = source;
        job.importsFolder = ImportsFolder(home);
        job.title = "Fixture";
        job.language = language;
        ImportProgress progress;
        Recorder recorder;
        RunImport(job, progress, recorder);
        // basePath is left unchanged on failure, so callers check it for empty.
        if (!recorder.result.ok)
            return {};
        basePath = QString::fromStdString(
            ImportedBasePath(job.importsFolder, recorder.result.text.baseName).string());
        return recorder.result.text;
    }

    // Returns null when OpenTextSource opens nothing; otherwise the view in its MDI frame with the
    // viewport sized to size.
    CTextView* Open(const QString& base, std::uint32_t line, bool leftToRight, const LogFont& font,
                    QSize size = {600, 400}) {
        CTextView* view = OpenTextSource(app->Context(), base, line, leftToRight, font, {});
        if (!view)
            return nullptr;
        auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
        // The frame grows by what the viewport lacks: a 580 by 360 viewport asked to be 600 by 400
        // makes the frame 20 by 40 larger.
        frame->resize(frame->size() + size - view->viewport()->size());
        // Lets the resize and relayout happen before the caller reads rows or pixels.
        QCoreApplication::processEvents();
        return view;
    }

    QList<CTextView*> SourceViews() const {
        QList<CTextView*> views;
        for (QMdiSubWindow* window : app->MainFrame()->Workspace()->subWindowList())
            if (auto* view = qobject_cast<CTextView*>(window->widget()))
                views << view;
        return views;
    }

private slots:
    void init() {
        // Settings are emptied first, so nothing one case saved is read by the next.
        env.ResetSettings();
        fixture = std::make_unique<test::AppFixture>();
        if (!fixture->HasCorpus())
            QSKIP("no corpus");
        app = fixture->Start();
        QVERIFY(app);
        app->MainFrame()->resize(1200, 900);
        app->MainFrame()->show();
    }
    void cleanup() {
        if (app)
            for (QMdiSubWindow* window : app->MainFrame()->Workspace()->subWindowList())
                delete window;
        app.reset();
        fixture.reset();
    }

    void opensWithTheLineOnTopAndOneSeparatorPerLineEnd() {
        QString base;
        const ImportedText text = Import(kEnglish, EnglishLanguage(), base);
        QVERIFY(!base.isEmpty());
        const QStringList all = {"alpha beta|", "gamma delta|", "epsilon zeta|", "eta theta|"};
        for (std::uint32_t line = 0; line < 4; ++line) {
            CTextView* view = Open(base, line, true, text.font);
            QVERIFY(view);
            // The empty line gives no line of its own: four lines, and no row for it.
            QCOMPARE(view->LineCount(), 4u);
            QCOMPARE(view->TopLine(), line);
            // Each window shows the lines from its own top line to the end.
            QCOMPARE(Texts(view), all.mid(static_cast<int>(line)));
            QCOMPARE(qobject_cast<QMdiSubWindow*>(view->parentWidget())->windowTitle(),
                     QString("ELS Imported Text Source"));
        }
        // Each line is one text row and one separator row; the separator's rule is drawn
        // through the middle of its row.
        CTextView* view = SourceViews().first();
        const QImage image = view->viewport()->grab().toImage();
        const int h = view->LineHeight();
        // Text and separator rows alternate, so the first separator row spans h to 2h and its
        // rule, at h + h/2, must reach both edges within a pixel or two.
        const auto [ruleLeft, ruleRight] = InkColumns(image, h + h / 2, 1);
        QVERIFY(ruleLeft <= 1 && ruleRight >= view->viewport()->width() - 2);
        // The upper half of that separator row holds no ink at all.
        QCOMPARE(InkColumns(image, h, h / 2).second, -1);
    }

    void rightToLeftRowsAreRightAlignedAndWrapWholeWords() {
        // Pointed Hebrew in Windows-1255, as a file of that system: the points are not letters
        // but are shown with their letters.
        const QString pointed1 = "בְּרֵאשִׁית בָּרָא אֱלֹהִים";
        const QString pointed2 = "אֵת הַשָּׁמַיִם";
        // Dereferenced unchecked: both lines must convert to the code page.
        const std::string line1 = *Utf8ToCodePage(pointed1.toStdString(), 177);
        const std::string line2 = *Utf8ToCodePage(pointed2.toStdString(), 177);
        QString base;
        const ImportedText text = Import(line1 + "\r\n" + line2 + "\r\n", HebrewLanguage(), base);
        QVERIFY(!base.isEmpty());
        CTextView* view = Open(base, 0, false, text.font);
        QVERIFY(view);
        // The rows read back as the pointed text, so each point stays with its letter.
        QCOMPARE(Texts(view), QStringList({pointed1 + "|", pointed2 + "|"}));
        test::SaveToGallery(view->window(), "text-view-hebrew");
        const QImage image = view->viewport()->grab().toImage();
        const auto [left, right] = InkColumns(image, 0, view->LineHeight());
        // Ink ends within 12 pixels of the right edge and starts past the middle: the row is right
        // aligned.
        QVERIFY(right >= view->viewport()->width() - 12);
        QVERIFY(left > view->viewport()->width() / 2);

        // In a narrow window the first line wraps at its spaces: every row a run of whole words.
        const int narrow =
            QFontMetrics(view->TextFont())
                .horizontalAdvance(QString::fromStdString(CodePageToUtf8(line1, 177))) *
            2 / 3;
        view = Open(base, 0, false, text.font, {narrow, 400});
        QVERIFY(view);
        const std::vector<SourceRow> rows = view->VisibleRows();
        // At least three rows: the first line takes two or more and the second line at least one.
        QVERIFY(rows.size() >= 3);
        QVERIFY(!rows[0].endsLine);
        test::SaveToGallery(view->window(), "text-view-narrow");
        std::string joined;
        for (const SourceRow& row : rows) {
            // Every row before a line's end ends in a space: wrapping happens only between words.
            QVERIFY(row.endsLine || row.bytes.back() == ' ');
            joined += row.bytes;
            if (row.endsLine)
                break;
        }
        // Joining the rows gives the line's bytes back, with none lost or added.
        QCOMPARE(joined, line1);
    }

    void scrollsByLinesAndStopsAtTheEnds() {
        std::string source;
        for (int i = 0; i < 60; ++i)
            source += "line " + std::string(1, static_cast<char>('a' + i % 26)) + "\n";
        QString base;
        const ImportedText text = Import(source, EnglishLanguage(), base);
        CTextView* view = Open(base, 0, true, text.font, {400, 200});
        QVERIFY(view);
        QCOMPARE(view->LineCount(), 60u);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->TopLine(), 1u);
        QTest::keyClick(view, Qt::Key_PageDown);
        // Page Down moves the top by PageLines.
        QCOMPARE(view->TopLine(), 1u + static_cast<std::uint32_t>(view->PageLines()));
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(view, Qt::Key_PageDown);
        // Paging stops with the last line, 59, on top.
        QCOMPARE(view->TopLine(), 59u);
        QCOMPARE(Texts(view), QStringList({"line h|"}));
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(view->TopLine(), 0u);
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(view->TopLine(), 0u);
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(view->TopLine(), 60u - static_cast<std::uint32_t>(view->PageLines() / 2));
        QTest::keyClick(view, Qt::Key_Home);
        // A wheel step of -120 scrolls down.
        QWheelEvent wheel(QPointF(10, 10), view->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &wheel);
        QVERIFY(view->TopLine() > 0u);

        // Without its index the text shows from its start and does not scroll.
        std::filesystem::remove(base.toStdString() + kLineIndexExtension);
        view = Open(base, 7, true, text.font, {400, 200});
        QVERIFY(view);
        QCOMPARE(view->TopLine(), 0u);
        QCOMPARE(Texts(view).value(0), QString("line a|"));
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(view->TopLine(), 0u);
    }

    void zoomsWithTheKeysAndCtrlWheel() {
        std::string source;
        for (int i = 0; i < 60; ++i)
            source += "line " + std::string(1, static_cast<char>('a' + i % 26)) + "\n";
        QString base;
        const ImportedText text = Import(source, EnglishLanguage(), base);
        CTextView* view = Open(base, 3, true, text.font, {400, 300});
        QVERIFY(view);
        const int normal = view->LineHeight();
        const int normalPage = view->PageLines();
        QTest::keyClick(view, Qt::Key_Equal, Qt::ControlModifier);
        // Ctrl+= and Ctrl++ both zoom in, 100 to 110 to 125; a Ctrl wheel step up then gives 150.
        QCOMPARE(view->Zoom(), 110);
        QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 125);
        QWheelEvent wheel(QPointF(10, 10), view->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(view->viewport(), &wheel);
        QCOMPARE(view->Zoom(), 150);
        // Larger rows: fewer of them to a page, the same line on top, the rows still whole.
        QVERIFY(view->LineHeight() > normal);
        QVERIFY(view->PageLines() < normalPage);
        // Zooming keeps the same top line.
        QCOMPARE(view->TopLine(), 3u);
        QCOMPARE(Texts(view).value(0), QString("line d|"));
        QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view->Zoom(), 125);
        QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
        // Ctrl+0 returns to 100, and the line height to its first value.
        QCOMPARE(view->Zoom(), 100);
        QCOMPARE(view->LineHeight(), normal);
    }

    void clickOnAMatrixLetterOpensTheSourceAtItsLine() {
        QString base;
        const ImportedText text = Import(kEnglish, EnglishLanguage(), base);
        QVERIFY(!base.isEmpty());
        // The document describes a left-to-right imported text, so a matrix letter can be traced
        // back to its source.
        auto doc = std::make_shared<CTavlonDoc>();
        doc->font = text.font;
        doc->rightToLeft = 0;
        doc->leftToRight = 1;
        doc->importedText = 1;
        doc->importedPath = base;
        doc->letterMap = text.codeChars;
        auto* searchFrame = new CChildFrame(201, doc, &app->Context());
        app->MainFrame()->Workspace()->addSubWindow(searchFrame);
        searchFrame->show();

        // "epsilon", the first word of line 2, from letter 19 (after 9 + 10 letters).
        ElsResult result;
        // A one-row result seven cells wide, starting at letter 19 with ten letters to a row.
        result.width = 7;
        result.height = 1;
        result.topLeft = 19;
        result.rowWidth = 10;
        result.occurrences = {{19, 1, 0, 7, 0x0000FF}};
        CDisplayViewELS* matrix = OpenElsMatrix(*searchFrame, result, 0, 0);
        QVERIFY(matrix);
        // Room for the text around the word: the window opened as small as the matrix.
        const QSize grow = QSize(matrix->CellSize().width() * 12, matrix->CellSize().height() * 8) -
                           matrix->viewport()->size();
        auto* matrixFrame = qobject_cast<CChildFrame*>(matrix->parentWidget());
        matrixFrame->resize(matrixFrame->size() + grow);
        QCoreApplication::processEvents();

        struct Case {
            std::int64_t position;
            std::uint32_t line;
        };
        for (const Case c : {Case{19, 2}, Case{25, 2}, Case{18, 1}, Case{8, 0}, Case{33, 3}}) {
            const auto cell = matrix->CellRectOf(c.position);
            QVERIFY(cell);
            const int before = SourceViews().size();
            QTest::mouseClick(matrix->viewport(), Qt::LeftButton, {}, cell->center());
            // The source window opens through the event loop, so the count is polled.
            QTRY_COMPARE(SourceViews().size(), before + 1);
            QCOMPARE(SourceViews().last()->TopLine(), c.line);
            QVERIFY(SourceViews().last()->LeftToRight());
        }
        // A letter past the end of the text has no line: nothing opens.
        const int before = SourceViews().size();
        // CellRectOf gives nothing when the position has no cell on screen; the check runs only
        // when letter 38 is shown.
        if (const auto cell = matrix->CellRectOf(38)) {
            QTest::mouseClick(matrix->viewport(), Qt::LeftButton, {}, cell->center());
            QTest::qWait(50);
            QCOMPARE(SourceViews().size(), before);
        }
    }
};

QTEST_MAIN(TextViewTest)
#include "text_view_test.moc"
