/*
 * Collects the settings of a significance test and checks them when OK is pressed.
 * AskAndTestSignificance gathers the library texts that windows may come from and opens the setup
 * dialog without blocking. When the dialog is accepted, its settings are copied into the query and
 * a SignificanceDlg is opened, which starts the test.
 */
#include "gui/significance/significance_setup_dlg.h"

#include "gui/base/message_box.h"
#include "gui/significance/significance_dlg.h"

#include "files/program_files.h"
#include "import/import_index.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <variant>

namespace tavlon::gui {

SignificanceSetupDlg::SignificanceSetupDlg(bool importedText, std::vector<ControlTextChoice> texts,
                                           QWidget* parent)
    : QDialog(parent), importedText_(importedText), texts_(std::move(texts)) {
    setWindowTitle("Significance");
    auto* intro = new QLabel(
        "The same search runs over control texts: the searched range shuffled, or windows of "
        "another text. The answer says how many of them hold a matrix as compact as the best "
        "one found, and how many hold as many matrices at or below a proximity.",
        this);
    intro->setWordWrap(true);

    // The field starts with kDefaultControls; accept checks the range.
    controls_ = new QLineEdit(QString::number(kDefaultControls), this);
    kind_ = new QComboBox(this);
    // The kinds offered depend on whether the text is imported and whether any library text is
    // listed. Each item stores its ControlKind as int data.
    for (const ControlKind kind : ControlKindsFor(importedText, !texts_.empty())) {
        const std::string_view label = ControlKindLabel(kind);
        // The kind labels are turned into a QString as Latin-1 text.
        kind_->addItem(QString::fromLatin1(label.data(), static_cast<int>(label.size())),
                       static_cast<int>(kind));
    }
    // Short enough to write down; the same seed makes the same controls, here or with
    // tavlon-cli significance --seed.
    seed_ =
        new QLineEdit(QString::number(QRandomGenerator::system()->bounded(1, 1000000000)), this);
    // bounded(1, 1000000000) excludes its upper bound, so the seed drawn above has at most nine
    // digits.
    auto* seedNote = new QLabel("Write the seed down to make the same control texts again.", this);
    seedNote->setWordWrap(true);
    text_ = new QComboBox(this);
    // The items follow texts_ in order, so text_'s current index is also an index into Texts.
    for (const ControlTextChoice& choice : texts_)
        text_->addItem(QString::fromStdString(choice.label));
    threshold_ = new QLineEdit(this);
    // Left empty, no threshold is read, and the query keeps its own.
    threshold_->setPlaceholderText("the best proximity found");
    connect(kind_, &QComboBox::currentIndexChanged, this, &SignificanceSetupDlg::ShowKind);

    auto* form = new QFormLayout;
    form->addRow("Control texts (1 to 1000000):", controls_);
    form->addRow("Control texts made with:", kind_);
    // The row is added only when there are texts; otherwise the combo is hidden below, since it
    // would still be a child of the dialog.
    if (!texts_.empty())
        form->addRow("Windows taken from:", text_);
    form->addRow("Count matrices of proximity up to:", threshold_);
    form->addRow("Seed:", seed_);
    form->addRow(QString(), seedNote);
    text_->setVisible(!texts_.empty());
    // The kind signal was connected after the items were added, so the first enabled state is set
    // by hand.
    ShowKind();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SignificanceSetupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SignificanceSetupDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

void SignificanceSetupDlg::ShowKind() {
    // The choice of text only matters when the controls are windows of another text.
    text_->setEnabled(static_cast<ControlKind>(kind_->currentData().toInt()) == ControlKind::kText);
}

// Replaces QDialog::accept so that a refused field keeps the dialog open.
void SignificanceSetupDlg::accept() {
    const auto kind = static_cast<ControlKind>(kind_->currentData().toInt());
    // The number of texts and the chosen index are passed so that a window choice can be checked
    // against the list.
    const auto read = ReadSignificanceSettings(
        controls_->text().toStdString(), kind, importedText_, seed_->text().toStdString(),
        threshold_->text().toStdString(), static_cast<int>(texts_.size()), text_->currentIndex());
    if (const auto* refusal = std::get_if<SettingsRefusal>(&read)) {
        ShowMessage(this, QString::fromStdString(refusal->message));
        // A refusal naming no field handled below puts the focus on the kind box.
        QWidget* field = kind_;
        if (refusal->field == SignificanceField::kControls)
            field = controls_;
        else if (refusal->field == SignificanceField::kSeed)
            field = seed_;
        else if (refusal->field == SignificanceField::kThreshold)
            field = threshold_;
        else if (refusal->field == SignificanceField::kControlText)
            field = text_;
        field->setFocus();
        // A line edit also has its text selected, so typing replaces the bad value.
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        return;
    }
    // settings_ changes only when every field has been read without refusal.
    settings_ = std::get<SignificanceSettings>(read);
    QDialog::accept();
}

void AskAndTestSignificance(SignificanceQuery query, bool importedText, const ProgramFiles* files,
                            QWidget* parent) {
    // The library's texts long enough to give windows of the searched range.
    std::vector<ControlTextChoice> texts;
    ImportIndex library;
    // Without files, or when the index does not load, the list stays empty and the window kind is
    // not offered.
    if (files && library.Load(files->ImportIndex()))
        texts = ControlTextChoices(library, RangeLetters(query), query.dataFile);
    auto* setup = new SignificanceSetupDlg(importedText, std::move(texts), parent);
    setup->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        setup, &QDialog::accepted, parent,
        [setup, parent, files, query = std::move(query)]() mutable {
            const SignificanceSettings& settings = setup->Settings();
            query.controls = settings.controls;
            query.kind = settings.kind;
            query.seed = settings.seed;
            // Only a typed threshold changes the query's own threshold.
            if (settings.threshold)
                query.threshold = ThresholdOfProximity(*settings.threshold);
            // The chosen index refers to Texts, in the same order as the combo's items.
            if (settings.kind == ControlKind::kText)
                query.controlText =
                    setup->Texts()[static_cast<std::size_t>(settings.controlText)].source;
            // Each accepted setup opens its own test dialog over parent.
            auto* test = new SignificanceDlg(std::move(query), parent, files);
            test->setAttribute(Qt::WA_DeleteOnClose);
            test->show();
        });
    // open shows the dialog window-modal and returns at once; the test begins from the accepted
    // handler.
    setup->open();
}

} // namespace tavlon::gui
