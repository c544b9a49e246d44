#include "gui/els/search_range_dlg.h"

#include "gui/base/message_box.h"
#include "gui/widgets/colour_combo.h"
#include "gui/widgets/tavlon_button.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <limits>
#include <optional>

namespace tavlon::gui {

namespace {

constexpr const char* kPositiveIntegerMessage = "Please enter a positive integer.";

// A skip typed as an unsigned number. A skip is kept as an int, so a number that does not fit
// is refused like any other bad entry rather than wrapped into a negative skip.
std::optional<int> ParseSkip(const QString& text) {
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    if (!ok || value > static_cast<qulonglong>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(value);
}

QString SkipText(int skip) {
    return QString::number(static_cast<unsigned>(skip));
}

} // namespace

SearchRangeDlg::SearchRangeDlg(const SearchWord& word, const QString& shownWord,
                               const QFont& wordFont, QWidget* parent)
    : QDialog(parent), word_(word) {
    setWindowTitle("Search Range");

    wordField_ = new QLineEdit(shownWord);
    wordField_->setReadOnly(true);
    wordField_->setFocusPolicy(Qt::NoFocus);
    QFont font = wordFont;
    font.setPixelSize(kWordPixelHeight);
    wordField_->setFont(font);
    wordField_->setAlignment(Qt::AlignCenter);

    firstSkip_ = new QLineEdit(SkipText(word.firstSkip));
    lastSkip_ = new QLineEdit(SkipText(word.lastSkip));
    colour_ = new ColourCombo;
    colour_->SetCurrentColour(word.colour);

    auto* fields = new QFormLayout;
    fields->addRow("First skip length", firstSkip_);
    fields->addRow("Last skip length", lastSkip_);
    fields->addRow("Color in display", colour_);

    ok_ = new TavlonButton("OK");
    ok_->setDefault(true);
    cancel_ = new TavlonButton("Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wordField_);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &SearchRangeDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, &SearchRangeDlg::reject);
    colour_->setFocus();
}

void SearchRangeDlg::accept() {
    for (QLineEdit* field : {firstSkip_, lastSkip_}) {
        if (!ParseSkip(field->text())) {
            ShowMessage(this, kPositiveIntegerMessage);
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    // No order is imposed: a first skip above the last simply finds nothing for that word.
    word_.firstSkip = *ParseSkip(firstSkip_->text());
    word_.lastSkip = *ParseSkip(lastSkip_->text());
    word_.colour = colour_->ColourAt();
    QDialog::accept();
}

} // namespace tavlon::gui
