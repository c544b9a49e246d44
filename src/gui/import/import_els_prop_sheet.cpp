/*
 * Runs a modal three-tab import sheet with Import, Language and Settings pages, which share the
 * sheet's state_ and its folders. The constructor makes sure the languages folder holds languages,
 * then builds the tabs and buttons. The file and font choosers are held in assignable members, set
 * here to the standard Qt dialogs. PageChanged guards leaving the settings page and activates
 * whichever page comes to the front. OK hands the decision to the import page, Cancel stops that
 * page's worker first, and EndSheet finishes the dialog with a given result.
 */
#include "gui/import/import_els_prop_sheet.h"

#include "gui/base/message_box.h"
#include "gui/frame/frame_placement.h"
#include "gui/help/help_window.h"
#include "gui/import/p_page_imp_file.h"
#include "gui/import/p_page_imp_language.h"
#include "gui/import/p_page_imp_settings.h"
#include "gui/widgets/tavlon_button.h"

#include "import/builtin_languages.h"

#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavlon::gui {

namespace {

enum PageIndex { kImportPage = 0, kLanguagePage = 1, kSettingsPage = 2 };

} // namespace

CImpELSPropSheet::CImpELSPropSheet(std::filesystem::path languagesFolder,
                                   std::filesystem::path importsFolder, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(kImportSheetTitle);
    state_.languagesFolder = std::move(languagesFolder);
    state_.importsFolder = std::move(importsFolder);
    // A first run finds the shipped languages; a folder that has languages is left alone.
    std::string error;
    // A failure is only logged; the sheet still opens so that languages can be loaded or made by
    // hand.
    if (!EnsureLanguages(state_.languagesFolder, &error))
        std::fprintf(stderr, "tavlon: %s\n", error.c_str());

    chooseFile = [this](ImportFileChoice choice) { return ChooseFileWithDialog(choice); };
    chooseFont = [this](const QFont& current) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, this);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };

    tabs_ = new QTabWidget(this);
    filePage_ = new CPPageImpFile(this);
    languagePage_ = new CPPageImpLanguage(this);
    settingsPage_ = new CPPageImpSettings(this);
    tabs_->addTab(filePage_, "Import");
    tabs_->addTab(languagePage_, "Language");
    tabs_->addTab(settingsPage_, "Settings");

    ok_ = new TavlonButton("OK", this);
    cancel_ = new TavlonButton("Cancel", this);
    help_ = new TavlonButton("Help", this);
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &CImpELSPropSheet::accept);
    connect(cancel_, &QPushButton::clicked, this, &CImpELSPropSheet::reject);
    connect(help_, &QPushButton::clicked, this,
            [this] { HelpWindow::ShowHelpContext(kImportGuideContext, parentWidget()); });
    connect(tabs_, &QTabWidget::currentChanged, this, &CImpELSPropSheet::PageChanged);

    // The first tab was added before currentChanged was connected, so PageChanged never ran for it
    // and the import page is activated here explicitly.
    filePage_->Activate();
    PlaceOnScreen(this, QSize(560, 520), parent);
}

CImpELSPropSheet::~CImpELSPropSheet() = default;

QString CImpELSPropSheet::ChooseFileWithDialog(ImportFileChoice choice) {
    // decodeName turns the filesystem path into a QString in the local file-name encoding.
    const QString languages = QFile::decodeName(state_.languagesFolder.c_str());
    const QString languageFilter = "Language Files (*.lng)";
    switch (choice) {
    case ImportFileChoice::Source:
        // "*" and not "*.*": a name without a dot is a text file too.
        return QFileDialog::getOpenFileName(this, kChooseSourceTitle, QDir::rootPath(),
                                            "All Files (*)");
    case ImportFileChoice::LoadLanguage:
        return QFileDialog::getOpenFileName(this, kLoadLanguageTitle, languages, languageFilter);
    case ImportFileChoice::SaveLanguage:
        return QFileDialog::getSaveFileName(this, kSaveLanguageTitle, languages, languageFilter);
    }
    // Reached only for a value outside the three named choices, and yields an empty name as if the
    // dialog were cancelled.
    return {};
}

void CImpELSPropSheet::PageChanged(int index) {
    // When Leave() refuses, the tab is switched back to settings under a signal blocker. Without
    // the blocker, setCurrentIndex would call PageChanged again from inside itself. currentPage_
    // then keeps the settings page.
    if (currentPage_ == kSettingsPage && index != kSettingsPage && !settingsPage_->Leave()) {
        // A bad number keeps the settings page in front.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(kSettingsPage);
        return;
    }
    currentPage_ = index;
    // The sheet is confirmed or cancelled from the import page only.
    ok_->setEnabled(index == kImportPage);
    cancel_->setEnabled(index == kImportPage);
    if (index == kImportPage)
        filePage_->Activate();
    else if (index == kLanguagePage)
        languagePage_->Activate();
    else if (index == kSettingsPage)
        settingsPage_->UpdatePreview();
}

void CImpELSPropSheet::accept() {
    // OK does nothing on other pages. Here it does not close the sheet; the import page's OnOK
    // decides, and EndSheet's done(result) ends the dialog.
    if (tabs_->currentIndex() != kImportPage)
        return;
    filePage_->OnOK();
}

void CImpELSPropSheet::reject() {
    // The worker is stopped before the dialog closes, for Cancel, Escape and the window's close
    // button alike.
    filePage_->StopWorker();
    QDialog::reject();
}

void CImpELSPropSheet::EndSheet(int result) {
    QDialog::done(result);
}

} // namespace tavlon::gui
