/*
 * Edits the shared language definition from the language page. A grid edit goes through
 * EndGridEdit, whose resulting definition replaces the shared one; only the cells it returns text
 * for are rewritten. The direction buttons write the direction straight into the definition. A
 * chosen font or a loaded file changes the definition and then redraws everything through Refresh.
 * Save writes the current definition to the chosen file and reports an invalid name or a failed
 * write.
 */
#include "gui/import/p_page_imp_language.h"

#include "gui/base/fonts.h"
#include "gui/base/message_box.h"
#include "gui/import/import_els_prop_sheet.h"
#include "gui/import/language_grid_ctrl.h"
#include "gui/import/p_page_imp_file.h"
#include "gui/widgets/tavlon_button.h"

#include "import/language_grid.h"

#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavlon::gui {

CPPageImpLanguage::CPPageImpLanguage(CImpELSPropSheet* sheet) : QWidget(sheet), sheet_(sheet) {
    setObjectName("languagePage");
    grid_ = new LanguageGridCtrl(this);
    font_ = new TavlonButton("Choose Font...", this);
    save_ = new TavlonButton("Save Language...", this);
    load_ = new TavlonButton("Load Language...", this);
    leftToRight_ = new QRadioButton("Left to Right", this);
    rightToLeft_ = new QRadioButton("Right to Left", this);
    auto* direction = new QButtonGroup(this);
    // The button ids are the values stored in language.direction. Refresh checks Right to Left for
    // 1 and Left to Right for any other value.
    direction->addButton(leftToRight_, 0);
    direction->addButton(rightToLeft_, 1);
    leftToRight_->setChecked(true);

    auto* side = new QVBoxLayout;
    side->addWidget(font_);
    auto* box = new QGroupBox("Direction", this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(leftToRight_);
    boxLayout->addWidget(rightToLeft_);
    side->addWidget(box);
    side->addStretch(1);
    side->addWidget(load_);
    side->addWidget(save_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(side);

    connect(grid_, &LanguageGridCtrl::EditEnded, this, &CPPageImpLanguage::EditEnded);
    connect(direction, &QButtonGroup::idClicked, this,
            [this](int id) { sheet_->State().language.direction = id; });
    connect(font_, &QPushButton::clicked, this, &CPPageImpLanguage::OnChooseFont);
    connect(save_, &QPushButton::clicked, this, &CPPageImpLanguage::OnSaveLanguage);
    connect(load_, &QPushButton::clicked, this, &CPPageImpLanguage::OnLoadLanguage);
}

void CPPageImpLanguage::Activate() {
    const QString name = sheet_->FilePage()->LanguageName();
    // shownOnce_ forces the first activation to redraw, even when the name is "" (no language
    // files) and so equals the empty shownLanguage_. Later activations with the same name refresh
    // only the Code column, which a scan may have changed meanwhile.
    if (!shownOnce_ || name != shownLanguage_) {
        shownOnce_ = true;
        shownLanguage_ = name;
        Refresh();
    } else {
        grid_->ShowPresent(sheet_->State().presentChars);
    }
}

void CPPageImpLanguage::Refresh() {
    const ImportSheetState& state = sheet_->State();
    (state.language.direction == 1 ? rightToLeft_ : leftToRight_)->setChecked(true);
    grid_->ShowLanguage(state.language, state.presentChars);
}

void CPPageImpLanguage::EditEnded(int row, int column) {
    LanguageDefinition& language = sheet_->State().language;
    // The row is turned back into its byte value (row 0 is byte 33). The edited text is read as
    // bytes of the language's code page.
    const GridEditOutcome outcome =
        EndGridEdit(language, LanguageGridCtrl::ByteOf(row), column, grid_->CellBytes(row, column));
    // The whole outcome definition is taken, whatever EndGridEdit decided. A cell is rewritten
    // only where the outcome carries text for it.
    language = outcome.language;
    if (outcome.mapsToText)
        grid_->SetCellBytes(row, kMapsToColumn, *outcome.mapsToText);
    if (outcome.keyboardText)
        grid_->SetCellBytes(row, kKeyboardColumn, *outcome.keyboardText);
    if (!outcome.message.empty())
        ShowMessage(this, QString::fromStdString(outcome.message));
    if (outcome.focusGrid)
        grid_->setFocus();
}

void CPPageImpLanguage::OnChooseFont() {
    LanguageDefinition& language = sheet_->State().language;
    const std::optional<QFont> chosen =
        sheet_->chooseFont ? sheet_->chooseFont(FontFromLogFont(language.font)) : std::nullopt;
    // A cancelled dialog keeps the font: there is no face to take from it.
    if (!chosen)
        return;
    LogFont font = LogFontFromFont(*chosen);
    // The size fields are cleared, so the definition keeps no size from the dialog.
    font.lfHeight = 0;
    font.lfWidth = 0;
    // The character set names the code page of the language's bytes; a face does not change it.
    font.lfCharSet = language.font.lfCharSet;
    language.font = font;
    // Redraws every cell, because the font of the Character and Maps To cells has changed.
    Refresh();
}

void CPPageImpLanguage::OnSaveLanguage() {
    const QString chosen =
        sheet_->chooseFile ? sheet_->chooseFile(ImportFileChoice::SaveLanguage) : QString();
    if (chosen.isEmpty())
        return;
    std::filesystem::path saved;
    // saved receives the path that was written or attempted; the failure message uses it.
    switch (
        SaveLanguage(QFile::encodeName(chosen).toStdString(), sheet_->State().language, &saved)) {
    case LanguageSaveStatus::Ok:
        break;
    case LanguageSaveStatus::InvalidFileName:
        ShowMessage(this, kInvalidFileNameMessage);
        break;
    case LanguageSaveStatus::WriteFailed:
        // Said, so that the user does not count on a language that is not on disk.
        ShowMessage(this, QString("Could not write %1").arg(QFile::decodeName(saved.c_str())));
        break;
    }
}

void CPPageImpLanguage::OnLoadLanguage() {
    const QString chosen =
        sheet_->chooseFile ? sheet_->chooseFile(ImportFileChoice::LoadLanguage) : QString();
    if (chosen.isEmpty())
        return;
    switch (LoadLanguage(QFile::encodeName(chosen).toStdString(), sheet_->State().language)) {
    case LanguageLoadStatus::Ok:
        // Only a successful load redraws the grid; the other outcomes leave the cells as they are.
        Refresh();
        break;
    case LanguageLoadStatus::CannotOpen:
        break; // the definition stays as it was
    case LanguageLoadStatus::TooManyMappings:
        ShowMessage(this, kMaxMappedMessage);
        break;
    }
}

} // namespace tavlon::gui
