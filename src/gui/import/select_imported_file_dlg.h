#pragma once
// "Select Imported File": the library of imported texts, from which the imported-text ELS
// window chooses the text it searches and in which the user removes texts. The list shows each
// text's title and size, and "missing" for a text whose files are gone: such a text cannot be
// chosen (OK is disabled on it) but can be removed. OK gives back the chosen text, "Remove
// File" deletes one after a question. A damaged library is offered a repair before it is
// listed; an empty one offers the step-by-step import guide and closes.

#include "import/imported_text.h"

#include <QDialog>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavlon::gui {

class ReportList;
class TavlonButton;

// The text chosen in the dialog: everything the search window needs to search and show it.
struct ImportedChoice {
    std::filesystem::path basePath; // the text's files without their extension
    QString title;                  // as the list shows it
    ImportedText text;              // its library entry: font, direction, key map, tables
};

class CSelectImportedFileDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kEmptyLibraryQuestion =
        "No imported files exist. Would you like to view a quick\n"
        "step by step guide to importing files to search ?";
    // The size column of a text whose files are gone.
    static constexpr const char* kMissingText = "missing";
    // Said when a text whose files are gone is chosen (%1: its title).
    static constexpr const char* kMissingTextMessage =
        "The files of \"%1\" are missing, so it cannot be searched.\n"
        "\"Remove File\" takes it out of the list.";

    // Lists the library of the file indexPath (index.imp); the texts' files lie beside it. A
    // damaged library is first offered a repair (OfferLibraryRepair), asked over parent.
    explicit CSelectImportedFileDlg(std::filesystem::path indexPath, QWidget* parent = nullptr);

    // After OK: the chosen text; nothing when the dialog was cancelled.
    const std::optional<ImportedChoice>& Choice() const { return choice_; }

    // "Remove File" on the current row: asks, then deletes the text and its files.
    void RemoveFile();

    ReportList* List() const { return list_; }
    TavlonButton* RemoveButton() const { return remove_; }
    TavlonButton* OkButton() const { return ok_; }
    TavlonButton* CancelButton() const { return cancel_; }

public slots:
    // Takes the current row's text; without one the dialog stays open.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads the library again and lists its texts.
    void Fill();
    // OK is enabled on a text that can be searched.
    void UpdateOk();
    bool CurrentRowMissing() const;
    // Nothing to choose: offers the import guide, then closes.
    void AskForGuide();

    std::filesystem::path indexPath_;
    std::vector<ImportedText> texts_; // the library's texts, row by row, in file order
    std::vector<bool> missing_;       // each row's text has lost its files
    std::optional<ImportedChoice> choice_;
    bool asked_ = false;

    ReportList* list_;
    TavlonButton* remove_;
    TavlonButton* ok_;
    TavlonButton* cancel_;
};

// Opens the dialog modally on the library of indexPath; the chosen text, or nothing when the
// dialog was cancelled or closed over an empty library.
std::optional<ImportedChoice> SelectImportedFile(const std::filesystem::path& indexPath,
                                                 QWidget* parent);

} // namespace tavlon::gui
