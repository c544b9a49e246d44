#pragma once
// The code matrix window's view: one ELS result drawn as rows of letters of the searched text,
// its rectangle centred with the text around it, its words in their colours, a legend under it
// that says what it shows. A click on a letter inside the searched range asks for the text at
// that place; hovering a letter tells its verse; the toolbar switches to a magnifying glass and
// zooms; the matrix prints on one page. The text's description (font, direction, imported text)
// comes from the frame's document, so the imported-text search can show its results here too.

#include "gui/frame/command_target.h"
#include "gui/matrix/matrix_painter.h"
#include "gui/matrix/matrix_text.h"

#include "els/matrix_layout.h"
#include "els/matrix_legend.h"
#include "els/matrix_zoom.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPrinter;

namespace tavlon {
class TextIndex;
}

namespace tavlon::gui {

class CChildFrame;
class CMagnifierWnd;
class MatrixLegendView;
class MatrixToolBar;

class CDisplayViewELS : public QAbstractScrollArea, public CommandTarget {
    Q_OBJECT
public:
    // Reads the text's description from the frame's CTavlonDoc (defaults without one).
    explicit CDisplayViewELS(CChildFrame& frame, QWidget* parent = nullptr);
    ~CDisplayViewELS() override;

    // The result's size in letters. The window shrinks (never grows) to the matrix.
    void SetMatrixSize(int columns, int rows);
    // The position of the result's top-left letter and the letters per row.
    void SetMatrixStart(std::int64_t start, int lineLength);
    void AddMarkedWord(std::int64_t start, std::int64_t skip, std::int64_t length,
                       std::uint32_t colour);
    // The searched range, both ends inclusive: a click outside it does nothing.
    void SetClickRange(std::int64_t clickFirst, std::int64_t clickLast);
    // The legend of the result shown (its words as a reader reads them, in word order, and the
    // range searched); the frame takes its title from it.
    void ShowLegend(const ElsResult& result, const std::vector<std::string>& wordTexts,
                    const std::string& range);
    const MatrixLegend& Legend() const { return legend_; }
    MatrixLegendView* LegendView() const { return legendView_; }
    // Sizes the frame to show the whole result with some text around it, inside the workspace
    // of the given size, zooming out when it would not fit at the kept zoom.
    void OpenAtReadableSize(const QSize& workspace);

    // The zoom in percent of the letters' normal size; keep: remember it for new windows.
    int Zoom() const { return zoom_; }
    void SetZoom(int zoom, bool keep = true);
    // The largest zoom at which the result and its context fit the window as it is.
    void FitToWindow();

    // The place of a text position as a reader names it; empty when it has none.
    std::string PlaceOf(std::int64_t position) const;
    // What hovering said last (also in the status bar); empty off the letters.
    QString HoverText() const { return hoverText_; }

    bool IsCommandEnabled(int commandId) const override;
    void OnCommand(int commandId) override;

    static constexpr const char* kPrintFailedMessage = "Failed to start print job.";
    // Prints the one page onto a printer that is ready (a PDF file, or one the print dialog
    // set up). When the job cannot start, shows kPrintFailedMessage and returns false.
    bool PrintTo(QPrinter& printer);
    // Paints that page onto any painter whose device has the given printable size (device
    // pixels) and resolution; returns where the matrix's own coordinates went.
    QTransform PaintPage(QPainter& painter, const QSizeF& printable, double dpiX, double dpiY);

    // "Export Picture...": the matrix as the window shows it, into a PNG, SVG or PDF file the
    // user names (chooseFile; a file dialog unless a test sets it). False when nothing was
    // written; a failure is shown.
    bool ExportPicture();
    std::function<QString()> choosePictureFile;
    // Where a text position's cell lies in the exported picture, in its units (hundredths of an
    // inch); nothing when the picture does not show it.
    std::optional<QRectF> PictureCellRect(std::int64_t position);
    static constexpr const char* kExportPictureTitle = "Export Picture";

    const MatrixContent& Content() const { return content_; }
    int MagnifyMode() const { return magnifyMode_; }
    CMagnifierWnd* Magnifier() const { return magnifier_; }
    MatrixToolBar* ToolBar() const { return toolBar_; }
    QSize CellSize() const { return screenFont_.cell; }
    // The area the letter cells covered at the last paint (viewport coordinates).
    QRect TextRect() const { return textRect_; }
    // Where a text position is drawn now (viewport coordinates); nothing when it is not in a
    // row of the window.
    std::optional<QRect> CellRectOf(std::int64_t position) const;
    // The text position under a point of the viewport; nothing off the letters.
    std::optional<std::int64_t> PositionAt(const QPoint& point) const;

signals:
    // A letter of the Hebrew text inside the searched range was clicked in normal mode.
    void letterClicked(qint64 position);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QSize sizeHint() const override;

private:
    MatrixView CurrentView() const;
    MatrixSize CellAtZoom(int zoom) const;
    void ShowPlace(const QPoint& point);
    QString ChoosePictureFile();
    MatrixView PictureView() const;
    void UpdateScrollBars();
    void PlaceToolBar();
    void UpdateCursor(const QPoint& point);
    void SetMagnifyMode(int mode);
    QPrinter& Printer();
    QPixmap GrabViewport();

    CChildFrame& frame_;
    // The text, described by the document when the view is made.
    bool importedText_ = false;
    QString importedPath_;
    std::unique_ptr<MatrixText> text_;
    std::unique_ptr<TextIndex> index_; // places letters for the legend and hovering
    int zoom_ = kMatrixZoomDefault;
    MatrixFont screenFont_;
    MatrixContent content_;
    MatrixLegend legend_;
    MatrixLegendView* legendView_ = nullptr;
    std::int64_t clickFirst_ = 0;
    std::int64_t clickLast_ = 0;
    QRect textRect_;
    QString hoverText_;
    int magnifyMode_ = 0;
    MatrixToolBar* toolBar_ = nullptr;
    CMagnifierWnd* magnifier_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace tavlon::gui
