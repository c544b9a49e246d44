/*
 * Builds the About dialog: the About picture in a column on the left, and on the right the
 * rich-text description above a right-aligned OK button. The outer layout's fixed-size constraint
 * sizes the dialog to its layout's size hint and keeps the user from resizing it.
 */
#include "gui/app/about_box.h"

#include "gui/base/pictures.h"
#include "gui/widgets/tavlon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavlon::gui {

QString AboutBox::AboutText() {
    return "<b>Tavlon</b><br>"
           "Version 2.3<br><br>"
           "A study program for the Hebrew Bible: equidistant letter sequences, gematria, "
           "the Hebrew calendar and a Hebrew-English concordance.<br><br>"
           "Hebrew text: the Westminster Leningrad Codex (morphhb).<br>"
           "English text: the King James Version.<br><br>"
           "Copyright (C) 2026 Merrowind";
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Tavlon");

    auto* picture = new QLabel(this);
    // The picture is requested for this dialog's device pixel ratio, so the pixmap can match the
    // screen's scale.
    picture->setPixmap(AboutPicture(devicePixelRatioF()));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    text_ = new QLabel(AboutText(), this);
    // Rich text is set outright rather than detected, so the bold and line-break tags in AboutText
    // always render.
    text_->setTextFormat(Qt::RichText);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Mouse selection only: the text can be selected and copied but takes no keyboard interaction.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With word wrap on, the wrapped height follows the width, so a minimum keeps the text from
    // being squeezed into a tall narrow column.
    text_->setMinimumWidth(250);

    ok_ = new TavlonButton("OK", this);
    // OK is the default button, so Enter accepts the dialog.
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* right = new QVBoxLayout;
    right->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(14);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(right, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ok_->setFocus();
}

} // namespace tavlon::gui
