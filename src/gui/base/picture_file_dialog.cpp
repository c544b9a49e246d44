/*
 * Runs a save dialog over the picture filters and keeps its default suffix matched to the selected
 * filter, so a name typed without a suffix gets the chosen type's one. It returns the first
 * selected name with the format of the chosen filter, not of the name's suffix.
 */
#include "gui/base/picture_file_dialog.h"

#include "gui/base/picture_file.h"

#include <QFileDialog>

namespace tavlon::gui {

std::optional<std::pair<QString, PictureFormat>>
AskPictureFile(QWidget* parent, const QString& title, const QString& suggested) {
    QFileDialog dialog(parent, title, suggested, PictureFileFilters());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto suffixOf = [](const QString& filter) {
        return QString::fromLatin1(PictureSuffix(PictureFormatOfFilter(filter)).data());
    };
    dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
    // The lambda holds the dialog by reference, and the dialog is also the connection's context,
    // so the connection ends when the dialog is destroyed.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::make_pair(dialog.selectedFiles().front(),
                          PictureFormatOfFilter(dialog.selectedNameFilter()));
}

} // namespace tavlon::gui
