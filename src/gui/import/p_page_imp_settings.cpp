/*
 * The import wizard's settings page: the constructor lays out digit boxes, a skip box, two radio
 * buttons and a read-only preview label, and links every box and the first-N radio to
 * UpdatePreview. UpdatePreview copies the file page's job, overrides it with the boxes as typed,
 * and shows a preview or a refusal without storing anything. Leave checks the boxes with
 * ReadIntegerFields and only then copies them into the sheet's shared state.
 */
#include "gui/import/p_page_imp_settings.h"

#include "gui/base/integer_fields.h"
#include "gui/import/import_els_prop_sheet.h"
#include "gui/import/p_page_imp_file.h"

#include "import/code_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cstdint>

namespace tavlon::gui {

namespace {

// Starts at "0"; the validator accepts only digits, so no sign can be typed, but it also accepts
// an empty box, which toLongLong later reads as 0.
QLineEdit* DigitsBox(QWidget* parent) {
    auto* box = new QLineEdit("0", parent);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box));
    box->setMaximumWidth(80);
    return box;
}

} // namespace

// Converts one code point at a time, so the bytes come out in typed order, and a repeated
// character is converted and added again each time.
std::string SkipCharsInCodePage(const QString& typed, std::uint8_t charSet) {
    std::string bytes;
    for (const char32_t c : typed.toUcs4())
        if (const auto one = Utf8ToCodePage(QString::fromUcs4(&c, 1).toStdString(), charSet))
            bytes += *one;
    return bytes;
}

CPPageImpSettings::CPPageImpSettings(CImpELSPropSheet* sheet) : QWidget(sheet), sheet_(sheet) {
    setObjectName("settingsPage");
    minLetters_ = DigitsBox(this);
    minWords_ = DigitsBox(this);
    skip_ = new QLineEdit(this);
    firstN_ = DigitsBox(this);
    wholeFile_ = new QRadioButton("Import the whole file.", this);
    firstNRadio_ = new QRadioButton("Import the first", this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Do not include lines with less than :", this), 0, 0, 1, 3);
    layout->addWidget(minLetters_, 1, 0);
    layout->addWidget(new QLabel("characters", this), 1, 1);
    layout->addWidget(minWords_, 2, 0);
    layout->addWidget(new QLabel("words.", this), 2, 1);
    layout->addWidget(
        new QLabel("Skip to next line after encountering one of these characters :", this), 3, 0, 1,
        3);
    layout->addWidget(skip_, 4, 0, 1, 3);
    layout->addWidget(wholeFile_, 5, 0, 1, 3);
    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(firstNRadio_);
    firstRow->addWidget(firstN_);
    firstRow->addWidget(new QLabel("characters.", this));
    firstRow->addStretch(1);
    layout->addLayout(firstRow, 6, 0, 1, 3);
    preview_ = new QLabel(this);
    preview_->setObjectName("importPreview");
    preview_->setWordWrap(true);
    preview_->setTextFormat(Qt::PlainText);
    preview_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(preview_, 7, 0, 1, 3);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(8, 1);

    wholeFile_->setChecked(true);
    firstN_->setEnabled(false);
    connect(firstNRadio_, &QRadioButton::toggled, firstN_, &QLineEdit::setEnabled);
    for (QLineEdit* box : {minLetters_, minWords_, skip_, firstN_})
        connect(box, &QLineEdit::textChanged, this, &CPPageImpSettings::UpdatePreview);
    // Checking the whole-file radio unchecks this one, so toggled fires and the preview refreshes
    // for either choice.
    connect(firstNRadio_, &QRadioButton::toggled, this, &CPPageImpSettings::UpdatePreview);
}

void CPPageImpSettings::UpdatePreview() {
    const CPPageImpFile* filePage = sheet_->FilePage();
    if (!filePage || filePage->SourcePath().isEmpty()) {
        preview_->setText("Choose a file on the import page to see the letters it gives.");
        return;
    }
    // The boxes as typed; a box that is not a number yet counts as empty.
    const auto number = [](const QLineEdit* box) { return box->text().toLongLong(); };
    ImportJob job = filePage->Job();
    // toLongLong gives 0 when the digits overflow a long long. So "3000000000" clamps to
    // 2147483647, but a 20-digit number reads as 0.
    job.minLetters = static_cast<int>(std::min<long long>(number(minLetters_), INT32_MAX));
    job.minWords = static_cast<int>(std::min<long long>(number(minWords_), INT32_MAX));
    job.importMode = firstNRadio_->isChecked() ? kImportFirstN : kImportWholeFile;
    // Not clamped to INT32_MAX like the minimums; an empty or overflowing box gives 0 and is
    // refused below.
    job.firstN = number(firstN_);
    job.skipChars = SkipCharsInCodePage(skip_->text(), job.language.font.lfCharSet);
    // Refused before any of the source is read, so an empty or zero first-N box costs nothing.
    if (job.importMode == kImportFirstN && job.firstN <= 0) {
        preview_->setText(kFirstNZeroMessage);
        return;
    }
    const ImportPreview preview = PreviewImport(job, kPreviewBytes, 0, kPreviewLetters);
    preview_->setText(QString::fromStdString(DescribeImportPreview(job, preview)));
}

bool CPPageImpSettings::Leave() {
    int minLetters = 0, minWords = 0, firstN = 0;
    // Only the minimums are checked here; the first-N box is read only in first-N mode. In
    // whole-file mode firstN stays 0.
    if (!ReadIntegerFields(this, {{minLetters_, &minLetters}, {minWords_, &minWords}}))
        return false;
    const bool firstMode = firstNRadio_->isChecked();
    if (firstMode && !ReadIntegerFields(this, {{firstN_, &firstN}}))
        return false;
    // Reached only after every check has passed, so a refused Leave leaves the shared state
    // untouched.
    ImportSheetState& state = sheet_->State();
    state.minLetters = minLetters;
    state.minWords = minWords;
    state.importMode = firstMode ? kImportFirstN : kImportWholeFile;
    state.firstN = firstN;
    // As typed: the language, and so its code page, may still change before the import.
    state.skipChars = skip_->text().toStdString();
    return true;
}

} // namespace tavlon::gui
