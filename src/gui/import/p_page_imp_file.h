#pragma once
// The wizard's import page: the source file ("Import File..."), the title, the language, and
// the progress of the two workers: the character scan that runs when a file is picked (the
// language page marks the byte values it found) and the import itself, started by OK.

#include "import/character_scan.h"
#include "import/import_pipeline_worker.h"

#include <QString>
#include <QWidget>

#include <filesystem>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace tavlon::gui {

class CImpELSPropSheet;
class PercentBar;
class TavlonButton;

inline constexpr const char* kChooseSourceTitle = "Select File to Import for ELS Searches";
inline constexpr const char* kNoFileQuitMessage = "No file selected. Quit anyway ?";
inline constexpr int kImportTimerMs = 200;

class CPPageImpFile : public QWidget {
    Q_OBJECT
public:
    explicit CPPageImpFile(CImpELSPropSheet* sheet);
    // Stops a running worker and waits for it.
    ~CPPageImpFile() override;

    // The page came to the front: refills the language list and loads the chosen language
    // when it is not the one loaded last.
    void Activate();
    // "Import File...": picks a source and starts the scan. Ignored while a worker runs.
    void OnImportFile();
    // The sheet's OK: checks the choices and starts the import; the sheet ends when it has.
    void OnOK();
    // The import the page's choices describe (the settings as the shared state holds them).
    ImportJob Job() const;
    // Asks a running worker to stop and waits for it, keeping the window's events flowing.
    void StopWorker();

    bool Running() const;
    const QString& SourcePath() const { return sourcePath_; }
    // The language chosen in the list ("" when lang/ has none).
    QString LanguageName() const;
    // Chooses the language of that name as the list does; false when the list has none.
    bool ChooseLanguage(const QString& name);

    TavlonButton* ImportFileButton() const { return importFile_; }
    QLineEdit* PathBox() const { return pathBox_; }
    QLineEdit* TitleBox() const { return titleBox_; }
    QComboBox* LanguageCombo() const { return languages_; }
    // How the chosen source is written: "UTF-8, 2,531 lines", and what its language lacks.
    QLabel* SourceInfoLabel() const { return sourceInfo_; }
    PercentBar* ProgressBar() const { return progressBar_; }
    ImportProgress& Progress() { return worker_.progress; }

    // The four end reports of the workers, on the window's thread.
    void OnScanCancelled();
    void OnScanEnded(const PresentChars& present);
    void OnImportCancelled();
    void OnImportEnded(const ImportResult& result);

private:
    class Relay;

    void LanguageChosen();
    void LoadChosenLanguage();
    // Scans the chosen source for the language's code page.
    void StartScan();
    void StartTimer();
    void WorkerEnded();

    CImpELSPropSheet* sheet_;
    TavlonButton* importFile_ = nullptr;
    QLineEdit* pathBox_ = nullptr;
    QLineEdit* titleBox_ = nullptr;
    QComboBox* languages_ = nullptr;
    QLabel* sourceInfo_ = nullptr;
    PercentBar* progressBar_ = nullptr;
    QTimer* timer_ = nullptr;

    QString sourcePath_;
    SourceFacts facts_;               // of the last scan that ended
    std::uint8_t scannedCharSet_ = 0; // the code page that scan read a Unicode source into
    QString loadedLanguage_;          // the name last loaded into the definition
    int languageIndex_ = 0;           // the list's remembered choice
    bool loadedOnce_ = false;

    std::unique_ptr<Relay> relay_; // outlives the worker, which reports through it
    ImportWorker worker_;
};

} // namespace tavlon::gui
