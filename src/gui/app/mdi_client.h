#pragma once
// The main window's workspace, behind the child windows: a picture tiled from the top-left
// corner, unscaled, or a plain colour.

#include <QColor>
#include <QMdiArea>
#include <QPixmap>

namespace tavlon::gui {

class CMdiClient : public QMdiArea {
    Q_OBJECT
public:
    explicit CMdiClient(QWidget* parent = nullptr);

    // Reads a picture file whole (a Windows BMP, or another format Qt reads) and tiles it. The
    // previous picture is dropped either way. Returns whether the file was read; when it was not,
    // the workspace shows nothing new until a colour is set.
    bool LoadBitmap(const QString& path);
    // Fills the workspace with a colour; the picture is dropped.
    void SetBackgroundColour(const QColor& colour);
    // The colour of an empty workspace.
    QColor WorkspaceColour() const;

    bool HasBitmap() const { return !bitmap_.isNull(); }
    // Invalid while the picture is drawn.
    QColor BackgroundColour() const { return backgroundColour_; }

private:
    QPixmap bitmap_;
    QColor backgroundColour_;
};

// The picture of a file: a Windows BMP (it begins with "BM") or any other format Qt reads; a
// null image when the file is missing, not a picture or damaged.
QImage ReadPictureFile(const QString& path);

} // namespace tavlon::gui
