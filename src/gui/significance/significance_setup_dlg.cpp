#include "gui/significance/significance_setup_dlg.h"

#include "gui/base/message_box.h"
#include "gui/significance/significance_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <variant>

namespace tavlon::gui {

SignificanceSetupDlg::SignificanceSetupDlg(bool importedText, QWidget* parent)
    : QDialog(parent), importedText_(importedText) {
    setWindowTitle("Significance");
    auto* intro = new QLabel(
        "The same search runs over control texts: the searched range shuffled. The answer says "
        "how many of them hold a matrix at least as compact as the one found.",
        this);
    intro->setWordWrap(true);

    controls_ = new QLineEdit(QString::number(kDefaultControls), this);
    kind_ = new QComboBox(this);
    for (const ControlKind kind : ControlKindsFor(importedText)) {
        const std::string_view label = ControlKindLabel(kind);
        kind_->addItem(QString::fromLatin1(label.data(), static_cast<int>(label.size())),
                       static_cast<int>(kind));
    }
    // Short enough to write down; the same seed makes the same controls, here or with
    // tavlon-cli significance --seed.
    seed_ =
        new QLineEdit(QString::number(QRandomGenerator::system()->bounded(1, 1000000000)), this);
    auto* seedNote = new QLabel("Write the seed down to make the same control texts again.", this);
    seedNote->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow("Control texts (1 to 1000000):", controls_);
    form->addRow("Control texts made with:", kind_);
    form->addRow("Seed:", seed_);
    form->addRow(QString(), seedNote);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SignificanceSetupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SignificanceSetupDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

void SignificanceSetupDlg::accept() {
    const auto kind = static_cast<ControlKind>(kind_->currentData().toInt());
    const auto read = ReadSignificanceSettings(controls_->text().toStdString(), kind, importedText_,
                                               seed_->text().toStdString());
    if (const auto* refusal = std::get_if<SettingsRefusal>(&read)) {
        ShowMessage(this, QString::fromStdString(refusal->message));
        QWidget* field = kind_;
        if (refusal->field == SignificanceField::kControls)
            field = controls_;
        else if (refusal->field == SignificanceField::kSeed)
            field = seed_;
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        return;
    }
    settings_ = std::get<SignificanceSettings>(read);
    QDialog::accept();
}

void AskAndTestSignificance(SignificanceQuery query, bool importedText, const ProgramFiles* files,
                            QWidget* parent) {
    auto* setup = new SignificanceSetupDlg(importedText, parent);
    setup->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(setup, &QDialog::accepted, parent,
                     [setup, parent, files, query = std::move(query)]() mutable {
                         const SignificanceSettings& settings = setup->Settings();
                         query.controls = settings.controls;
                         query.kind = settings.kind;
                         query.seed = settings.seed;
                         auto* test = new SignificanceDlg(std::move(query), parent, files);
                         test->setAttribute(Qt::WA_DeleteOnClose);
                         test->show();
                     });
    setup->open();
}

} // namespace tavlon::gui
