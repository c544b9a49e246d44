/*
 * Opens the dictionary window and imports .ehd files into the user's dictionary for the app
 * object. The app's dictionaryDialog pointer is the shared state between the two: OpenDictionary
 * fills it and returns early while it is set, and the import appends its new entries to the window
 * it points at. A file-local chooser lets tests answer the file question; while it is empty the Qt
 * open-file dialog asks instead.
 */
#include "gui/app/dictionary_commands.h"

#include "gui/app/tavlon_app.h"
#include "gui/base/message_box.h"
#include "gui/dictionary/dictionary_dlg.h"
#include "gui/frame/frame_placement.h"

#include "hebrew/dictionary_import.h"

#include <QDir>
#include <QFileDialog>

#include <filesystem>

namespace tavlon::gui {

namespace {

DictionaryFileChooser& Chooser() {
    // A function-local static, made on first use; it starts empty, which selects the file dialog.
    static DictionaryFileChooser chooser;
    return chooser;
}

QString ChooseWithDialog(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, "Select Dictionary File to Import",
                                        QDir::rootPath(), "English Hebrew Dictionary (*.ehd)");
}

} // namespace

void OpenDictionary(CTavlonApp& app, QWidget* parent) {
    // Nothing happens without loaded files, and no second window opens while one is registered.
    if (app.dictionaryDialog || !app.files)
        return;
    auto* dialog = new CDictionaryDlg(app.files->Dictionary(), &app.activeHebInput, parent);
    // The window frees itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    app.dictionaryDialog = dialog;
    PlaceOnScreen(dialog, dialog->size(), parent); // over the main window, wholly on its screen
    dialog->show();
    dialog->activateWindow();
    // The load report comes after the window is shown, so the message sits over the window it
    // concerns.
    if (!dialog->LoadReport().isEmpty())
        ShowMessage(dialog, dialog->LoadReport());
}

void SetDictionaryFileChooser(DictionaryFileChooser chooser) {
    Chooser() = std::move(chooser);
}

void ImportDictionaryFile(CTavlonApp& app, QWidget* parent) {
    if (!app.files)
        return;
    // A test chooser wins when set; an empty name from either source means the choice was
    // cancelled.
    const QString chosen = Chooser() ? Chooser()(parent) : ChooseWithDialog(parent);
    if (chosen.isEmpty())
        return;
    const DictionaryImport result =
        ImportDictionary(app.files->Dictionary(), std::filesystem::path(chosen.toStdString()));
    // Any status but Imported shows its message and leaves any open window unchanged; the message
    // text is read as Latin-1 bytes.
    if (result.status != DictionaryImportStatus::Imported) {
        const std::string_view message = DictionaryImportMessage(result.status);
        ShowMessage(parent, QString::fromLatin1(message.data(), message.size()));
        return;
    }
    // qobject_cast yields null when no dictionary window is open, so only an open window is given
    // the entries.
    if (auto* open = qobject_cast<CDictionaryDlg*>(app.dictionaryDialog.data()))
        open->AppendImported(result.entries);
    // A damaged ending still counts as Imported: the entries before it are kept, and this note
    // follows.
    if (result.damaged)
        ShowMessage(parent, "The chosen dictionary ends in a damaged translation, which was "
                            "left out. The translations before it were imported.");
}

} // namespace tavlon::gui
