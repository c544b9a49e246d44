#include "gui/matrix/display_view_els.h"

#include "gui/app/child_frame.h"
#include "gui/app/commands.h"
#include "gui/app/tavlon_app.h"
#include "gui/app/tavlon_doc.h"
#include "gui/base/hebrew_text.h"
#include "gui/base/message_box.h"
#include "gui/book/open_text_source.h"
#include "gui/matrix/magnifier_wnd.h"
#include "gui/matrix/matrix_print.h"
#include "gui/matrix/matrix_toolbar.h"

#include "base/log_font.h"
#include "corpus/text_index.h"
#include "import/code_page.h"
#include "import/imported_files.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>

#include <string>

namespace tavlon::gui {

namespace {

int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

QChar SingleChar(const QString& text) {
    return text.size() == 1 ? text[0] : QChar();
}

// Opens the source of an imported text at the line of the letter at position, in the font and
// with the source map of the document. A letter whose line the index cannot place (outside the
// text, or an index that cannot be read) opens nothing.
void OpenSourceAt(const QString& importedPath, std::int64_t position, bool leftToRight,
                  QObject* document, QObject* context) {
    LineIndex lines;
    std::uint32_t line = 0, letter = 0, sourceOffset = 0;
    if (importedPath.isEmpty() || position < 0 || position >= TextIndex::kNoRecord ||
        !lines.Open(importedPath.toStdString() + kLineIndexExtension) ||
        !lines.Locate(static_cast<std::uint32_t>(position), line, letter, sourceOffset))
        return;
    LogFont font;
    std::array<std::uint8_t, 256> sourceMap{};
    if (auto* doc = qobject_cast<CTavlonDoc*>(document)) {
        font = doc->font;
        sourceMap = doc->sourceMap;
    }
    // Queued, so the new window comes up after the click has been handled.
    QMetaObject::invokeMethod(
        context,
        [path = importedPath, line, leftToRight, font, sourceMap] {
            OpenTextSource(path, line, leftToRight, font, sourceMap);
        },
        Qt::QueuedConnection);
}

} // namespace

CDisplayViewELS::CDisplayViewELS(CChildFrame& frame, QWidget* parent)
    : QAbstractScrollArea(parent), frame_(frame) {
    std::uint8_t charSet = 0;
    std::array<std::uint8_t, 256> letterMap{};
    if (auto* doc = qobject_cast<CTavlonDoc*>(frame.Document())) {
        faceName_ = QString::fromStdString(doc->font.FaceName());
        charSet = doc->font.lfCharSet;
        rightToLeft_ = doc->rightToLeft != 0;
        leftToRight_ = doc->leftToRight != 0;
        importedText_ = doc->importedText != 0;
        importedPath_ = doc->importedPath;
        letterMap = doc->letterMap;
    }
    if (faceName_.isEmpty())
        faceName_ = QString::fromLatin1(kHebrewFaceName);

    // The characters the letters stand for: Windows-1255 letters for the Hebrew text, the code
    // page of the language's font for an imported one.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        letters_.glyphs[b] = importedText_
                                 ? SingleChar(QString::fromStdString(CodePageToUtf8(byte, charSet)))
                                 : SingleChar(HebrewToQString(byte));
    }
    if (importedText_) {
        letterFile_.hasLetterMap = true;
        letterFile_.letterMap = letterMap;
    }
    OpenLetters();
    font_ = MakeMatrixFont(faceName_, letters_);

    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);

    // The toolbar belongs to the frame, above the view and its scroll bars; the frame's widget
    // stays the view, so the main window still finds the view's commands there. A frame
    // without a box layout gets it inside the view, in a margin above the letters.
    toolBar_ = new CMatrixToolBar(&frame);
    connect(toolBar_, &CMatrixToolBar::commandTriggered, this, &CDisplayViewELS::OnCommand);
    if (auto* box = qobject_cast<QBoxLayout*>(frame.layout())) {
        box->insertWidget(0, toolBar_);
    } else {
        toolBar_->setParent(this);
        setViewportMargins(0, toolBar_->sizeHint().height(), 0, 0);
        PlaceToolBar();
    }

    magnifier_ = new CMagnifierWnd([this] { return GrabViewport(); }, viewport());
    UpdateScrollBars();
}

CDisplayViewELS::~CDisplayViewELS() = default;

void CDisplayViewELS::OpenLetters() {
    std::filesystem::path path;
    if (importedText_) {
        if (!importedPath_.isEmpty())
            path = std::filesystem::path(importedPath_.toStdString() + ".dat");
    } else if (CTavlonApp* app = CTavlonApp::Instance(); app && app->files) {
        path = app->files->TanachDat();
    }
    // A text that cannot be read shows blanks; the window still opens.
    if (!path.empty() && letterFile_.Open(path))
        letters_.file = &letterFile_;
}

QSize CDisplayViewELS::sizeHint() const {
    // Room for a matrix with context around it; SetMatrixSize shrinks the window to a small
    // matrix.
    return QSize(font_.cell.width() * 60, font_.cell.height() * 30 + viewportMargins().top());
}

MatrixView CDisplayViewELS::CurrentView() const {
    MatrixView view;
    view.visibleColumns = std::max(1, viewport()->width() / font_.cell.width());
    view.visibleRows = std::max(1, viewport()->height() / font_.cell.height());
    view.scrolledColumns = horizontalScrollBar()->value() / font_.cell.width();
    view.leftToRight = leftToRight_;
    return view;
}

MatrixPainter CDisplayViewELS::Painter(bool printing) {
    return MatrixPainter(content_, letters_, font_, {rightToLeft_, printing});
}

void CDisplayViewELS::SetMatrixSize(int columns, int rows) {
    content_.columns = columns;
    content_.rows = rows;
    UpdateScrollBars();
    if (frame_.widget() != this)
        return;
    if (QLayout* layout = frame_.layout())
        layout->activate();
    // Shrink, never grow: a large matrix keeps the window's size and scrolls. A narrow one
    // keeps room for the toolbar and a readable title, with some text beside the matrix.
    const int narrowest = std::max(toolBar_->sizeHint().width(), font_.cell.width() * 12);
    const QSize matrix(std::max(narrowest, font_.cell.width() * columns),
                       font_.cell.height() * rows);
    const QSize client = viewport()->size();
    const QSize excess(std::max(0, client.width() - matrix.width()),
                       std::max(0, client.height() - matrix.height()));
    if (!excess.isNull())
        frame_.resize(frame_.size() - excess);
}

void CDisplayViewELS::SetMatrixStart(std::int64_t start, int lineLength) {
    content_.start = start;
    content_.lineLength = std::max(1, lineLength);
    viewport()->update();
}

void CDisplayViewELS::AddMarkedWord(std::int64_t start, std::int64_t skip, std::int64_t length,
                                    std::uint32_t colour) {
    content_.words.push_back({start, skip, length, colour});
    viewport()->update();
}

void CDisplayViewELS::SetClickRange(std::int64_t clickFirst, std::int64_t clickLast) {
    clickFirst_ = clickFirst;
    clickLast_ = clickLast;
}

void CDisplayViewELS::UpdateScrollBars() {
    const QSize total(font_.cell.width() * content_.columns, font_.cell.height() * content_.rows);
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, total.width() - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, total.height() - client.height()));
    horizontalScrollBar()->setSingleStep(font_.cell.width());
    horizontalScrollBar()->setPageStep(font_.cell.width());
    verticalScrollBar()->setSingleStep(font_.cell.height());
    verticalScrollBar()->setPageStep(font_.cell.height());
}

void CDisplayViewELS::PlaceToolBar() {
    if (toolBar_->parentWidget() == this)
        toolBar_->setGeometry(0, 0, width(), viewportMargins().top());
}

bool CDisplayViewELS::event(QEvent* event) {
    // A toolbar inside the view sits above the viewport, in the margin kept for it.
    if (event->type() == QEvent::Resize)
        PlaceToolBar();
    return QAbstractScrollArea::event(event);
}

void CDisplayViewELS::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-scroll);
    const QRect clip = event->rect().translated(scroll);
    textRect_ = Painter(false).Paint(painter, CurrentView(), clip).translated(-scroll);
}

void CDisplayViewELS::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    if (magnifyMode_ == 1) {
        magnifier_->setGeometry(viewport()->rect());
        magnifier_->RefreshImage();
    }
    viewport()->update();
}

void CDisplayViewELS::scrollContentsBy(int, int) {
    // Whole lines move their centring with the scroll, so everything is laid out again.
    viewport()->update();
    if (magnifyMode_ == 1)
        magnifier_->RefreshImage(); // the glass shows the view as it is now
}

std::optional<QRect> CDisplayViewELS::CellRectOf(std::int64_t position) const {
    const MatrixLayout layout(content_, CurrentView());
    const auto cell = layout.CellOf(position);
    if (!cell)
        return std::nullopt;
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QSize size = font_.cell;
    return QRect(cell->column * size.width() + layout.XShift(size.width()),
                 cell->row * size.height(), size.width(), size.height())
        .translated(-scroll);
}

std::optional<std::int64_t> CDisplayViewELS::PositionAt(const QPoint& point) const {
    if (!textRect_.contains(point))
        return std::nullopt;
    const MatrixLayout layout(content_, CurrentView());
    const QPoint scrolled =
        point + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int row = FloorDiv(scrolled.y(), font_.cell.height());
    const int column = layout.ColumnAt(scrolled.x(), font_.cell.width());
    const std::int64_t position = layout.PositionAt(row, column);
    if (!letters_.file || position < 0 || position >= std::int64_t(letters_.file->Length()))
        return std::nullopt;
    return position;
}

void CDisplayViewELS::UpdateCursor(const QPoint& point) {
    viewport()->setCursor(textRect_.contains(point) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CDisplayViewELS::mouseMoveEvent(QMouseEvent* event) {
    UpdateCursor(event->position().toPoint());
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CDisplayViewELS::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && magnifyMode_ == 0) {
        const auto position = PositionAt(event->position().toPoint());
        if (position && importedText_)
            OpenSourceAt(importedPath_, *position, leftToRight_, frame_.Document(), this);
        else if (position && *position >= clickFirst_ && *position <= clickLast_)
            emit letterClicked(*position);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

QPixmap CDisplayViewELS::GrabViewport() {
    const qreal ratio = devicePixelRatioF();
    QPixmap image(viewport()->size() * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    // Without the children, so the magnifier does not photograph itself.
    viewport()->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

void CDisplayViewELS::SetMagnifyMode(int mode) {
    magnifyMode_ = mode;
    if (mode == 1) {
        magnifier_->setGeometry(viewport()->rect());
        magnifier_->RefreshImage();
        magnifier_->show();
        magnifier_->raise();
    } else {
        magnifier_->hide();
    }
}

bool CDisplayViewELS::IsCommandEnabled(int commandId) const {
    switch (commandId) {
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_FILE_PRINT_SETUP:
    case ID_MATRIX_VIEW_TEXT:
    case ID_MATRIX_MAGNIFY:
        return true;
    default:
        return false;
    }
}

QPrinter& CDisplayViewELS::Printer() {
    // Made on first use: finding the printers can take a moment.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void CDisplayViewELS::OnCommand(int commandId) {
    switch (commandId) {
    case ID_MATRIX_VIEW_TEXT:
        SetMagnifyMode(0);
        break;
    case ID_MATRIX_MAGNIFY:
        SetMagnifyMode(1);
        break;
    case ID_FILE_PRINT: {
        QPrintDialog dialog(&Printer(), this);
        dialog.setMinMax(1, 1); // the matrix is one page
        if (dialog.exec() == QDialog::Accepted)
            PrintTo(Printer());
        break;
    }
    case ID_FILE_PRINT_PREVIEW: {
        QPrintPreviewDialog dialog(&Printer(), this);
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* printer) { PrintTo(*printer); });
        dialog.exec();
        break;
    }
    case ID_FILE_PRINT_SETUP: {
        QPageSetupDialog dialog(&Printer(), this);
        dialog.exec();
        break;
    }
    default:
        break;
    }
}

bool CDisplayViewELS::PrintTo(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        // A printer that is gone or a file that cannot be written: say so rather than let the
        // user wait for a page that never comes.
        ShowMessage(this, kPrintFailedMessage);
        return false;
    }
    PaintPage(painter, printer.pageRect(QPrinter::DevicePixel).size(), printer.resolution(),
              printer.resolution());
    return painter.end();
}

void CDisplayViewELS::PaintPage(QPainter& painter, const QSizeF& printable, double dpiX,
                                double dpiY) {
    MatrixView view = CurrentView();
    view.scrolledColumns = 0; // the page shows the matrix as it opened, not scrolled
    const MatrixPainter matrix = Painter(true);
    PaintMatrixPage(painter, printable, dpiX, dpiY, matrix, font_, content_, view);
}

} // namespace tavlon::gui
