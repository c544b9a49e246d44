#include "gui/matrix/display_view_els.h"

#include "gui/base/message_box.h"
#include "gui/base/picture_file_dialog.h"
#include "gui/book/open_text_source.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/commands.h"
#include "gui/frame/tavlon_doc.h"
#include "gui/matrix/magnifier_wnd.h"
#include "gui/matrix/matrix_picture.h"
#include "gui/matrix/matrix_print.h"
#include "gui/matrix/matrix_toolbar.h"

#include "base/log_font.h"
#include "corpus/text_index.h"
#include "files/program_files.h"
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

    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);

    // The toolbar belongs to the frame, above the view and its scroll bars; the frame's widget
    // stays the view, so the main window still finds the view's commands there. A frame
    // without a box layout gets it inside the view, in a margin above the letters.
    toolBar_ = new MatrixToolBar(&frame);
    connect(toolBar_, &MatrixToolBar::commandTriggered, this, &CDisplayViewELS::OnCommand);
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

QSize CDisplayViewELS::sizeHint() const {
    // Room for a matrix with context around it; SetMatrixSize shrinks the window to a small
    // matrix.
    return QSize(text_->Font().cell.width() * 60,
                 text_->Font().cell.height() * 30 + viewportMargins().top());
}

MatrixView CDisplayViewELS::CurrentView() const {
    MatrixView view;
    view.visibleColumns = std::max(1, viewport()->width() / text_->Font().cell.width());
    view.visibleRows = std::max(1, viewport()->height() / text_->Font().cell.height());
    view.scrolledColumns = horizontalScrollBar()->value() / text_->Font().cell.width();
    view.leftToRight = text_->LeftToRight();
    return view;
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
    const int narrowest = std::max(toolBar_->sizeHint().width(), text_->Font().cell.width() * 12);
    const QSize matrix(std::max(narrowest, text_->Font().cell.width() * columns),
                       text_->Font().cell.height() * rows);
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
    const QSize total(text_->Font().cell.width() * content_.columns,
                      text_->Font().cell.height() * content_.rows);
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, total.width() - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, total.height() - client.height()));
    horizontalScrollBar()->setSingleStep(text_->Font().cell.width());
    horizontalScrollBar()->setPageStep(text_->Font().cell.width());
    verticalScrollBar()->setSingleStep(text_->Font().cell.height());
    verticalScrollBar()->setPageStep(text_->Font().cell.height());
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
    textRect_ =
        text_->Painter(content_, false).Paint(painter, CurrentView(), clip).translated(-scroll);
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
    const QSize size = text_->Font().cell;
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
    const int row = FloorDiv(scrolled.y(), text_->Font().cell.height());
    const int column = layout.ColumnAt(scrolled.x(), text_->Font().cell.width());
    const std::int64_t position = layout.PositionAt(row, column);
    const LetterFile* file = text_->Letters().file;
    if (!file || position < 0 || position >= std::int64_t(file->Length()))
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

void CDisplayViewELS::PaintPage(QPainter& painter, const QSizeF& printable, double dpiX,
                                double dpiY) {
    MatrixView view = CurrentView();
    view.scrolledColumns = 0; // the page shows the matrix as it opened, not scrolled
    const MatrixPainter matrix = text_->Painter(content_, true);
    PaintMatrixPage(painter, printable, dpiX, dpiY, matrix, text_->Font(), content_, view);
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
    MatrixView view = CurrentView();
    view.scrolledColumns = 0; // as printed: the matrix as it opened, not scrolled
    QString error;
    if (!WriteMatrixPicture(path, text_->Painter(content_, false), text_->Font(), content_, view,
                            &error)) {
        ShowMessage(this, QString("The picture was not saved.\n%1").arg(error));
        return false;
    }
    return true;
}

} // namespace tavlon::gui
