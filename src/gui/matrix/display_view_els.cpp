#include "gui/matrix/display_view_els.h"

#include "gui/base/message_box.h"
#include "gui/base/picture_file_dialog.h"
#include "gui/base/settings.h"
#include "gui/base/zoom_gestures.h"
#include "gui/book/open_text_source.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/commands.h"
#include "gui/frame/tavlon_doc.h"
#include "gui/matrix/magnifier_wnd.h"
#include "gui/matrix/matrix_legend_view.h"
#include "gui/matrix/matrix_picture.h"
#include "gui/matrix/matrix_print.h"
#include "gui/matrix/matrix_toolbar.h"

#include "base/log_font.h"
#include "corpus/text_index.h"
#include "files/program_files.h"
#include "import/imported_files.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolTip>
#include <QWheelEvent>

#include <string>

namespace tavlon::gui {

namespace {

int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The letters' height in pixels at a zoom of 100%: as large as the text of the windows around.
constexpr int kScreenLetterPixels = 20;

int PixelsAt(int zoom) {
    return std::max(4, (kScreenLetterPixels * zoom + 50) / 100);
}

// Room a title bar needs beside its text: the window's icon and its three buttons.
constexpr int kTitleButtonsWidth = 120;

// Opens the source of an imported text at the line of the letter at position, in the font and
// with the source map of the document. A letter whose line the index cannot place (outside the
// text, or an index that cannot be read) opens nothing.
void OpenSourceAt(const WindowContext& windows, const QString& importedPath, std::int64_t position,
                  bool leftToRight, QObject* document, QObject* context) {
    LineIndex lines;
    std::uint32_t line = 0, letter = 0, sourceOffset = 0;
    if (importedPath.isEmpty() || position < 0 || position >= TextIndex::kNoRecord ||
        !lines.Open(ImportedFileOf(importedPath.toStdString(), kLineIndexExtension)) ||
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
        [windows, path = importedPath, line, leftToRight, font, sourceMap] {
            OpenTextSource(windows, path, line, leftToRight, font, sourceMap);
        },
        Qt::QueuedConnection);
}

} // namespace

CDisplayViewELS::CDisplayViewELS(CChildFrame& frame, QWidget* parent)
    : QAbstractScrollArea(parent), frame_(frame) {
    MatrixTextDescription text;
    if (auto* doc = qobject_cast<CTavlonDoc*>(frame.Document())) {
        text.faceName = doc->font.FaceName();
        text.charSet = doc->font.lfCharSet;
        text.rightToLeft = doc->rightToLeft != 0;
        text.leftToRight = doc->leftToRight != 0;
        text.importedText = doc->importedText != 0;
        text.letterMap = doc->letterMap;
        importedText_ = text.importedText;
        importedPath_ = doc->importedPath;
    }
    if (importedText_) {
        if (!importedPath_.isEmpty())
            text.dataFile = ImportedFileOf(importedPath_.toStdString(), kLetterStreamExtension);
    } else if (const ProgramFiles* files = frame.Context().files) {
        text.dataFile = files->TanachDat();
    }
    // A text that cannot be read shows blanks; the window still opens.
    text_ = std::make_unique<MatrixText>(text);
    zoom_ = ClampMatrixZoom(LoadMatrixZoom());
    screenFont_ = text_->FontAt(PixelsAt(zoom_));
    // Its own index to name places: the search window's serves its engine's thread.
    if (importedText_) {
        auto lines = std::make_unique<LineIndex>();
        if (!importedPath_.isEmpty() &&
            lines->Open(ImportedFileOf(importedPath_.toStdString(), kLineIndexExtension)))
            index_ = std::move(lines);
    } else if (const ProgramFiles* files = frame.Context().files) {
        auto verses = std::make_unique<VerseIndex>();
        if (verses->Open(files->TanachIdx()))
            index_ = std::move(verses);
    }
    setFocusPolicy(Qt::StrongFocus);
    // A matrix is worth the whole workspace: unlike the other windows, it can be maximized.
    frame.setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);

    // The toolbar belongs to the frame, above the view and its scroll bars; the frame's widget
    // stays the view, so the main window still finds the view's commands there. A frame
    // without a box layout gets it inside the view, in a margin above the letters.
    toolBar_ = new MatrixToolBar(&frame);
    connect(toolBar_, &MatrixToolBar::commandTriggered, this, &CDisplayViewELS::OnCommand);
    legendView_ = new MatrixLegendView(&frame);
    if (auto* box = qobject_cast<QBoxLayout*>(frame.layout())) {
        box->insertWidget(0, toolBar_);
        box->addWidget(legendView_);
    } else {
        legendView_->setParent(this); // no room for it: the title and print still say it
        toolBar_->setParent(this);
        setViewportMargins(0, toolBar_->sizeHint().height(), 0, 0);
        PlaceToolBar();
    }

    magnifier_ = new CMagnifierWnd([this] { return GrabViewport(); }, viewport());
    UpdateScrollBars();
}

CDisplayViewELS::~CDisplayViewELS() = default;

QSize CDisplayViewELS::sizeHint() const {
    // Room for a matrix with context around it; an opened result sizes the window to itself.
    return QSize(screenFont_.cell.width() * 40,
                 screenFont_.cell.height() * 20 + viewportMargins().top());
}

MatrixView CDisplayViewELS::CurrentView() const {
    MatrixView view;
    view.visibleColumns = std::max(1, viewport()->width() / screenFont_.cell.width());
    view.visibleRows = std::max(1, viewport()->height() / screenFont_.cell.height());
    view.scrolledColumns = horizontalScrollBar()->value() / screenFont_.cell.width();
    view.leftToRight = text_->LeftToRight();
    return view;
}

MatrixSize CDisplayViewELS::CellAtZoom(int zoom) const {
    const QSize cell = text_->FontAt(PixelsAt(zoom)).cell;
    return {cell.width(), cell.height()};
}

void CDisplayViewELS::SetZoom(int zoom, bool keep) {
    zoom = ClampMatrixZoom(zoom);
    if (keep)
        SaveMatrixZoom(zoom);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    screenFont_ = text_->FontAt(PixelsAt(zoom_));
    UpdateScrollBars();
    viewport()->update();
    if (magnifyMode_ == 1)
        magnifier_->RefreshImage();
}

void CDisplayViewELS::FitToWindow() {
    const MatrixSize cells = ViewCellsFor(content_.columns, content_.rows, content_.lineLength);
    const QSize area = viewport()->size();
    SetZoom(FitZoom(cells, {area.width(), area.height()},
                    [this](int zoom) { return CellAtZoom(zoom); }));
}

std::string CDisplayViewELS::PlaceOf(std::int64_t position) const {
    std::string place;
    if (index_ && position >= 0 && position < std::int64_t(TextIndex::kNoRecord) &&
        index_->PlaceName(static_cast<std::uint32_t>(position), place))
        return place;
    return {};
}

void CDisplayViewELS::ShowLegend(const ElsResult& result, const std::vector<std::string>& wordTexts,
                                 const std::string& range) {
    legend_ = LegendOfResult(
        result, wordTexts, [this](std::uint32_t position) { return PlaceOf(position); }, range);
    legendView_->SetLegend(legend_);
    // Under the letters: the frame's layout got the view itself after the legend was made.
    if (auto* box = qobject_cast<QBoxLayout*>(frame_.layout());
        box && legendView_->parentWidget() == &frame_) {
        box->removeWidget(legendView_);
        box->addWidget(legendView_);
    }
    // The window is named after its result, not after the search window's document, so that
    // two matrices can be told apart.
    if (QObject* document = frame_.Document())
        QObject::disconnect(document, nullptr, &frame_, nullptr);
    frame_.setWindowTitle(QString::fromStdString(MatrixTitle(legend_)));
}

void CDisplayViewELS::OpenAtReadableSize(const QSize& workspace) {
    if (frame_.widget() != this || workspace.isEmpty())
        return;
    if (QLayout* layout = frame_.layout())
        layout->activate();
    const bool legendShown = legendView_->parentWidget() == &frame_ && !legendView_->isHidden();
    const QSize chrome =
        frame_.size() - viewport()->size() - QSize(0, legendShown ? legendView_->height() : 0);
    const int title = frame_.fontMetrics().horizontalAdvance(frame_.windowTitle());
    const int leastWidth =
        std::max(title + kTitleButtonsWidth, toolBar_->sizeHint().width() + chrome.width());
    const auto cellAt = [this](int zoom) { return CellAtZoom(zoom); };
    // The legend's height depends on the width it flows across: measured at the letters'
    // width, which is never wider than the legend itself, so it never takes a row too few.
    int legendHeight = legendShown ? legendView_->heightForWidth(workspace.width() / 2) : 0;
    MatrixOpening opening;
    for (int pass = 0; pass < 3; ++pass) {
        const MatrixWindowRoom room{{workspace.width(), workspace.height()},
                                    {chrome.width(), chrome.height()},
                                    legendHeight,
                                    leastWidth};
        opening = OpenMatrixWindow(content_.columns, content_.rows, content_.lineLength,
                                   LoadMatrixZoom(), room, cellAt);
        const int measured =
            legendShown ? legendView_->heightForWidth(opening.window.width - chrome.width()) : 0;
        if (measured <= legendHeight)
            break;
        legendHeight = measured;
    }
    SetZoom(opening.zoom, false);
    frame_.setMinimumSize(0, 0);
    frame_.resize(opening.window.width, opening.window.height);
    // Wholly inside the workspace.
    QPoint at = frame_.pos();
    at.setX(std::max(0, std::min(at.x(), workspace.width() - frame_.width())));
    at.setY(std::max(0, std::min(at.y(), workspace.height() - frame_.height())));
    frame_.move(at);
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
    const int narrowest = std::max(toolBar_->sizeHint().width(), screenFont_.cell.width() * 12);
    const QSize matrix(std::max(narrowest, screenFont_.cell.width() * columns),
                       screenFont_.cell.height() * rows);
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
    const QSize cell = screenFont_.cell;
    const QSize total(cell.width() * content_.columns, cell.height() * content_.rows);
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, total.width() - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, total.height() - client.height()));
    horizontalScrollBar()->setSingleStep(cell.width());
    horizontalScrollBar()->setPageStep(cell.width());
    verticalScrollBar()->setSingleStep(cell.height());
    verticalScrollBar()->setPageStep(cell.height());
}

void CDisplayViewELS::PlaceToolBar() {
    if (toolBar_->parentWidget() == this)
        toolBar_->setGeometry(0, 0, width(), viewportMargins().top());
}

bool CDisplayViewELS::event(QEvent* event) {
    // A toolbar inside the view sits above the viewport, in the margin kept for it.
    if (event->type() == QEvent::Resize)
        PlaceToolBar();
    // The zoom keys belong to the matrix, not to a shortcut of the main window.
    if (event->type() == QEvent::ShortcutOverride &&
        ZoomForKey(*static_cast<QKeyEvent*>(event), zoom_)) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void CDisplayViewELS::keyPressEvent(QKeyEvent* event) {
    if (const auto zoom = ZoomForKey(*event, zoom_)) {
        SetZoom(*zoom);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CDisplayViewELS::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int delta = event->angleDelta().y();
        if (delta != 0)
            SetZoom(delta > 0 ? ZoomedIn(zoom_) : ZoomedOut(zoom_));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void CDisplayViewELS::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-scroll);
    const QRect clip = event->rect().translated(scroll);
    textRect_ = text_->Painter(content_, false, screenFont_)
                    .Paint(painter, CurrentView(), clip)
                    .translated(-scroll);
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
    const QSize size = screenFont_.cell;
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
    const int row = FloorDiv(scrolled.y(), screenFont_.cell.height());
    const int column = layout.ColumnAt(scrolled.x(), screenFont_.cell.width());
    const std::int64_t position = layout.PositionAt(row, column);
    const LetterFile* file = text_->Letters().file;
    if (!file || position < 0 || position >= std::int64_t(file->Length()))
        return std::nullopt;
    return position;
}

void CDisplayViewELS::UpdateCursor(const QPoint& point) {
    viewport()->setCursor(textRect_.contains(point) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CDisplayViewELS::ShowPlace(const QPoint& point) {
    const auto position = PositionAt(point);
    const QString text =
        position ? QString::fromStdString(LetterPlaceText(PlaceOf(*position), *position))
                 : QString();
    hoverText_ = text;
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(viewport()->mapToGlobal(point), text, viewport());
    if (auto* window = qobject_cast<QMainWindow*>(frame_.Context().mainWindow))
        window->statusBar()->showMessage(text);
}

void CDisplayViewELS::mouseMoveEvent(QMouseEvent* event) {
    UpdateCursor(event->position().toPoint());
    ShowPlace(event->position().toPoint());
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CDisplayViewELS::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && magnifyMode_ == 0) {
        const auto position = PositionAt(event->position().toPoint());
        if (position && importedText_)
            OpenSourceAt(frame_.Context(), importedPath_, *position, text_->LeftToRight(),
                         frame_.Document(), this);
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
    case ID_EXPORT_PICTURE:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_FILE_PRINT_SETUP:
    case ID_MATRIX_VIEW_TEXT:
    case ID_MATRIX_MAGNIFY:
    case ID_MATRIX_ZOOM_OUT:
    case ID_MATRIX_ZOOM_IN:
    case ID_MATRIX_ZOOM_FIT:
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
    case ID_MATRIX_ZOOM_OUT:
        SetZoom(ZoomedOut(zoom_));
        break;
    case ID_MATRIX_ZOOM_IN:
        SetZoom(ZoomedIn(zoom_));
        break;
    case ID_MATRIX_ZOOM_FIT:
        FitToWindow();
        break;
    case ID_EXPORT_PICTURE:
        ExportPicture();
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

MatrixView CDisplayViewELS::PictureView() const {
    MatrixView view = CurrentView();
    view.scrolledColumns = 0; // the matrix as it opened, not scrolled
    return view;
}

QTransform CDisplayViewELS::PaintPage(QPainter& painter, const QSizeF& printable, double dpiX,
                                      double dpiY) {
    const MatrixPainter matrix = text_->Painter(content_, true);
    return PaintMatrixPage(painter, printable, dpiX, dpiY, {matrix, PictureView(), &legend_});
}

std::optional<QRectF> CDisplayViewELS::PictureCellRect(std::int64_t position) {
    const MatrixView view = PictureView();
    const auto cell = MatrixLayout(content_, view).CellOf(position);
    if (!cell)
        return std::nullopt;
    const MatrixPainter matrix = text_->Painter(content_, false);
    const QTransform placed = MatrixPictureTransform({matrix, view, &legend_});
    return placed.mapRect(QRectF(matrix.CellRect(MatrixLayout(content_, view), *cell)));
}

QString CDisplayViewELS::ChoosePictureFile() {
    if (choosePictureFile)
        return choosePictureFile();
    // The last folder a picture went to, else the user's documents.
    const ProgramFiles* files = frame_.Context().files;
    const QString name = "matrix.png";
    const auto chosen = AskPictureFile(
        this, kExportPictureTitle,
        files ? QString::fromStdString(
                    (files->DialogFolder(SavedFileKind::kPicture) / name.toStdString()).string())
              : name);
    if (!chosen || chosen->first.isEmpty())
        return {};
    const std::string path = PictureFileFor(chosen->first.toStdString(), chosen->second).second;
    if (files)
        files->KeepDialogFolder(SavedFileKind::kPicture, path);
    return QString::fromStdString(path);
}

bool CDisplayViewELS::ExportPicture() {
    const QString path = ChoosePictureFile();
    if (path.isEmpty())
        return false;
    QString error;
    const MatrixPainter matrix = text_->Painter(content_, false);
    if (!WriteMatrixPicture(path, {matrix, PictureView(), &legend_}, &error)) {
        ShowMessage(this, QString("The picture was not saved.\n%1").arg(error));
        return false;
    }
    return true;
}

} // namespace tavlon::gui
