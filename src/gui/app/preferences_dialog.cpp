/*
 * Provides the Preferences dialog for the background picture path and the ELS prescan depth. The
 * caller sets bitmapPath and calls Prepare before each exec, and reads bitmapPath after OK. The
 * radio buttons write the depth into the shared atomic at once, and Cancel puts back the value
 * captured in Prepare. setVisible remembers where the dialog was closed so the next opening
 * appears there.
 */
#include "gui/app/preferences_dialog.h"

#include "gui/base/message_box.h"
#include "gui/frame/frame_placement.h"
#include "gui/widgets/tavlon_button.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <limits>

namespace tavlon::gui {

// The limit is the largest int, 2147483647 where int has 32 bits.
QString PrescanTooLargeMessage() {
    return QString("The number is too large. Please enter a number no larger than %1.")
        .arg(std::numeric_limits<int>::max());
}

// Puts *.bmp first, then adds a lowercase pattern for each format Qt reads, skipping duplicates,
// so a reported "PNG" becomes "*.png".
QString PictureFileFilter() {
    QStringList patterns{"*.bmp"};
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString pattern = "*." + QString::fromLatin1(format).toLower();
        if (!patterns.contains(pattern))
            patterns << pattern;
    }
    return QString("Pictures (%1);;Bitmap Files *.bmp (*.bmp);;All Files (*)")
        .arg(patterns.join(' '));
}

PreferencesDlg::PreferencesDlg(std::atomic<int>& prescanDepth, QWidget* parent)
    : QDialog(parent), prescanDepth_(prescanDepth) {
    setWindowTitle("Preferences");

    auto* background = new QGroupBox("Background Image");
    pathField_ = new QLineEdit;
    pathField_->setReadOnly(true);
    // The path can only be changed through the buttons. Click focus keeps Tab from stopping on the
    // field, and the tab chain below leaves it out.
    pathField_->setFocusPolicy(Qt::ClickFocus);
    pathField_->setPlaceholderText("None: the workspace keeps its plain colour");
    pathField_->setMinimumWidth(280);
    none_ = new TavlonButton("None");
    auto* browse = new TavlonButton("Browse...");
    auto* backgroundButtons = new QHBoxLayout;
    backgroundButtons->addStretch();
    backgroundButtons->addWidget(none_);
    backgroundButtons->addWidget(browse);
    auto* backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->addWidget(pathField_);
    backgroundLayout->addLayout(backgroundButtons);

    auto* prescanGroup = new QGroupBox("ELS Prescan");
    noPrescan_ = new QRadioButton("No Prescan");
    prescan_ = new QRadioButton("Prescan from skips 1 to");
    prescanField_ = new QLineEdit;
    prescanField_->setMaximumWidth(70);
    auto* prescanLayout = new QGridLayout(prescanGroup);
    prescanLayout->addWidget(noPrescan_, 0, 0);
    prescanLayout->addWidget(prescan_, 1, 0);
    prescanLayout->addWidget(prescanField_, 1, 1);
    prescanLayout->setColumnStretch(2, 1);

    auto* ok = new TavlonButton("OK");
    ok->setDefault(true);
    auto* cancel = new TavlonButton("Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(background);
    layout->addWidget(prescanGroup);
    layout->addLayout(buttons);
    // Nothing in the dialog grows, so it keeps the size of its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab walks the controls from the top down, left to right along a row.
    setTabOrder(none_, browse);
    setTabOrder(browse, noPrescan_);
    setTabOrder(noPrescan_, prescan_);
    setTabOrder(prescan_, prescanField_);
    setTabOrder(prescanField_, ok);
    setTabOrder(ok, cancel);

    connect(none_, &QPushButton::clicked, this, &PreferencesDlg::OnNone);
    connect(browse, &QPushButton::clicked, this, &PreferencesDlg::OnBrowse);
    connect(noPrescan_, &QRadioButton::clicked, this, &PreferencesDlg::OnNoPrescan);
    connect(prescan_, &QRadioButton::clicked, this, &PreferencesDlg::OnPrescan);
    connect(ok, &QPushButton::clicked, this, &PreferencesDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &PreferencesDlg::reject);
}

// depthAtOpen_ is what Cancel restores. A depth of 0 selects No Prescan and leaves prescanEdit at
// the last depth typed, so switching back shows that number.
void PreferencesDlg::Prepare() {
    depthAtOpen_ = prescanDepth_.load();
    prescanMode = depthAtOpen_ != 0 ? 1 : 0;
    // The edit shows the depth in force; with no prescan it keeps the last depth typed.
    if (depthAtOpen_ > 0)
        prescanEdit = static_cast<unsigned int>(depthAtOpen_);
    ShowFields();
    (prescanMode == 1 ? prescan_ : noPrescan_)->setFocus();
}

void PreferencesDlg::ShowFields() {
    pathField_->setText(bitmapPath);
    noPrescan_->setChecked(prescanMode == 0);
    prescan_->setChecked(prescanMode == 1);
    prescanField_->setText(QString::number(prescanEdit));
    prescanField_->setEnabled(prescanMode == 1);
}

// Accepts digits with an optional leading plus, after trimming: " +25 " gives 25. Empty text, "-3"
// or "2.5" gets the positive-integer message. 3000000000 exceeds the int range and gets the
// too-large message. With showMessage false, it only reports the result.
bool PreferencesDlg::ReadPrescanField(bool showMessage) {
    const QString text = prescanField_->text().trimmed();
    static const QRegularExpression digits("^\\+?[0-9]+$");
    const bool isNumber = digits.match(text).hasMatch();
    bool ok = false;
    const qulonglong value = isNumber ? text.toULongLong(&ok) : 0;
    // Digits that overflow are still a number, only one too large.
    const bool tooLarge =
        isNumber && (!ok || value > static_cast<qulonglong>(std::numeric_limits<int>::max()));
    if (!isNumber || tooLarge) {
        if (showMessage) {
            ShowMessage(this, tooLarge ? PrescanTooLargeMessage()
                                       : QString("Please enter a positive integer."));
            prescanField_->setFocus();
            prescanField_->selectAll();
        }
        return false;
    }
    prescanEdit = static_cast<unsigned int>(value);
    return true;
}

// Clears the picture choice and refreshes the fields.
void PreferencesDlg::OnNone() {
    bitmapPath.clear();
    ShowFields();
}

// The file dialog starts in the chosen picture's folder, or in Pictures when there is none.
// Cancelling returns an empty path, which keeps the previous choice.
void PreferencesDlg::OnBrowse() {
    const QString start = bitmapPath.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                              : QFileInfo(bitmapPath).absolutePath();
    const QString path =
        QFileDialog::getOpenFileName(this, "Select Background Bitmap", start, PictureFileFilter(),
                                     nullptr, QFileDialog::ReadOnly);
    if (!path.isEmpty()) {
        bitmapPath = path;
        pathField_->setText(bitmapPath);
    }
}

// The first showing uses Qt's default place. On reopening, the dialog is fitted onto the screen
// that holds its centre, and when no screen holds it, the saved position is used as it stands.
void PreferencesDlg::setVisible(bool visible) {
    if (visible && openedAt_) {
        // Where the user left it last time, kept on the screen it was on.
        QRect place(*openedAt_, frameGeometry().size());
        if (const QScreen* screen = QGuiApplication::screenAt(place.center()))
            place = FitOnScreen(place, screen->availableGeometry());
        move(place.topLeft());
    } else if (!visible && isVisible()) {
        openedAt_ = pos();
    }
    QDialog::setVisible(visible);
}

// The depth drops to 0 at once, before OK; reject restores it.
void PreferencesDlg::OnNoPrescan() {
    prescanMode = 0;
    prescanField_->setEnabled(false);
    prescanDepth_ = 0;
}

void PreferencesDlg::OnPrescan() {
    prescanMode = 1;
    prescanField_->setEnabled(true);
    // The depth changes only when the field already holds a valid number. Otherwise OK checks it
    // and reports the problem.
    if (ReadPrescanField(false))
        prescanDepth_ = static_cast<int>(prescanEdit);
}

// An invalid depth keeps the dialog open with the field selected. In No Prescan mode the depth is
// already 0.
void PreferencesDlg::accept() {
    if (prescanMode == 1) {
        if (!ReadPrescanField(true))
            return;
        prescanDepth_ = static_cast<int>(prescanEdit);
    }
    QDialog::accept();
}

void PreferencesDlg::reject() {
    // The radio buttons change the depth at once; Cancel puts back the depth that was in force.
    prescanDepth_ = depthAtOpen_;
    QDialog::reject();
}

} // namespace tavlon::gui
