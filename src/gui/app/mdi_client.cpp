#include "gui/app/mdi_client.h"

#include <QFile>
#include <QImage>

namespace tavlon::gui {

QImage ReadPictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QImage image;
    if (bytes.startsWith("BM")) {
        if (bytes.size() < 14 || !image.loadFromData(bytes, "BMP"))
            return {};
        return image;
    }
    // Any other picture the Preferences dialog offers, known by its contents, not its name.
    if (!image.loadFromData(bytes))
        return {};
    return image;
}

CMdiClient::CMdiClient(QWidget* parent) : QMdiArea(parent) {
    // A child window larger than the workspace (a high scale factor on a small screen) can
    // still be reached whole.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SetBackgroundColour(WorkspaceColour());
}

QColor CMdiClient::WorkspaceColour() const {
    return palette().color(QPalette::Dark);
}

bool CMdiClient::LoadBitmap(const QString& path) {
    bitmap_ = QPixmap();
    const QImage image = ReadPictureFile(path);
    if (image.isNull())
        return false;
    bitmap_ = QPixmap::fromImage(image);
    backgroundColour_ = QColor();
    setUpdatesEnabled(false);
    setBackground(QBrush(bitmap_)); // a texture brush tiles from the top-left corner
    setUpdatesEnabled(true);
    viewport()->update();
    return true;
}

void CMdiClient::SetBackgroundColour(const QColor& colour) {
    bitmap_ = QPixmap();
    backgroundColour_ = colour;
    setUpdatesEnabled(false);
    setBackground(QBrush(colour));
    setUpdatesEnabled(true);
    viewport()->update();
}

} // namespace tavlon::gui
