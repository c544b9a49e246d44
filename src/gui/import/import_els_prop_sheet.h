#pragma once
// The "Import ELS File" wizard: the source file, its title and language (the import page), the
// language's definition (the language page) and the line filters (the settings page), over one
// state that the three pages share. The import runs from the import page on a worker; the
// sheet can only be confirmed or cancelled while that page is in front.

#include "import/character_scan.h"
#include "import/import_pipeline.h"
#include "import/language_definition.h"

#include <QDialog>
#include <QFont>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QTabWidget;

namespace tavlon::gui {

class CPPageImpFile;
class CPPageImpLanguage;
class CPPageImpSettings;
class TavlonButton;

inline constexpr const char* kImportSheetTitle = "Import ELS File";

// What the pages share. The filters are copied in when the settings page is left.
struct ImportSheetState {
    LanguageDefinition language;
    PresentChars presentChars{}; // 1 for each byte value the scan found in the source
    int importMode = kImportWholeFile;
    std::int64_t firstN = 0;
    std::string skipChars; // UTF-8, as typed
    int minLetters = 0;
    int minWords = 0;
    std::filesystem::path languagesFolder; // lang/ of the user's folder
    std::filesystem::path importsFolder;   // imports/ of the user's folder
};

// The file dialogs of the wizard, by purpose.
enum class ImportFileChoice { Source, LoadLanguage, SaveLanguage };

class CImpELSPropSheet : public QDialog {
    Q_OBJECT
public:
    // The languages and the library live in these folders (the user's folder of the program's
    // files); the languages folder is created, with the shipped languages, when it has none.
    CImpELSPropSheet(std::filesystem::path languagesFolder, std::filesystem::path importsFolder,
                     QWidget* parent = nullptr);
    ~CImpELSPropSheet() override;

    ImportSheetState& State() { return state_; }
    QTabWidget* Tabs() const { return tabs_; }
    CPPageImpFile* FilePage() const { return filePage_; }
    CPPageImpLanguage* LanguagePage() const { return languagePage_; }
    CPPageImpSettings* SettingsPage() const { return settingsPage_; }
    TavlonButton* OkButton() const { return ok_; }
    TavlonButton* CancelButton() const { return cancel_; }
    TavlonButton* HelpButton() const { return help_; }

    // The file dialogs and the font dialog; tests put their own answers here. An empty path or
    // no font is a cancelled dialog.
    std::function<QString(ImportFileChoice)> chooseFile;
    std::function<std::optional<QFont>(const QFont& current)> chooseFont;

    // OK: the import page decides (it starts the import, which ends the sheet).
    void accept() override;
    // Cancel, Escape and the close box: a running worker is stopped and waited for first.
    void reject() override;
    // Ends the sheet without another question (an import ended, or the user gave up).
    void EndSheet(int result);

private:
    QString ChooseFileWithDialog(ImportFileChoice choice);
    void PageChanged(int index);

    ImportSheetState state_;
    QTabWidget* tabs_ = nullptr;
    CPPageImpFile* filePage_ = nullptr;
    CPPageImpLanguage* languagePage_ = nullptr;
    CPPageImpSettings* settingsPage_ = nullptr;
    TavlonButton* ok_ = nullptr;
    TavlonButton* cancel_ = nullptr;
    TavlonButton* help_ = nullptr;
    int currentPage_ = 0;
};

} // namespace tavlon::gui
