#pragma once
// The Preferences dialog: the workspace picture and the ELS prescan depth. The main frame keeps
// one for its whole life, so the dialog remembers its values between openings, and its place:
// the first opening centres it on the main window, later ones put it where it was left.

#include "els/search_options.h"

#include <QDialog>
#include <QString>

#include <QPoint>

#include <atomic>
#include <optional>

class QLineEdit;
class QRadioButton;

namespace tavlon::gui {

class TavlonButton;

// The message for a prescan depth above the largest the program takes.
QString PrescanTooLargeMessage();
// The open-file filter of the background picture: every format Qt reads, BMP first.
QString PictureFileFilter();

class PreferencesDlg : public QDialog {
    Q_OBJECT
public:
    // prescanDepth: the program-wide depth, changed at once by the radio buttons.
    PreferencesDlg(std::atomic<int>& prescanDepth, QWidget* parent = nullptr);

    QString bitmapPath;
    unsigned int prescanEdit = kDefaultPrescanDepth;
    int prescanMode = 1; // 0 "No Prescan", 1 "Prescan from skips 1 to"

    // Shows the present values (call before exec).
    void Prepare();

    // For tests and the frame.
    QLineEdit* PathField() const { return pathField_; }
    QLineEdit* PrescanField() const { return prescanField_; }
    QRadioButton* NoPrescanButton() const { return noPrescan_; }
    QRadioButton* PrescanButton() const { return prescan_; }
    TavlonButton* NoneButton() const { return none_; }

    void setVisible(bool visible) override;

public slots:
    void accept() override;
    void reject() override;

private:
    void ShowFields();
    bool ReadPrescanField(bool showMessage);
    void OnNone();
    void OnBrowse();
    void OnNoPrescan();
    void OnPrescan();

    std::atomic<int>& prescanDepth_;
    int depthAtOpen_ = 0;
    QLineEdit* pathField_;
    QLineEdit* prescanField_;
    QRadioButton* noPrescan_;
    QRadioButton* prescan_;
    TavlonButton* none_;
    std::optional<QPoint> openedAt_; // where it was when last closed
};

} // namespace tavlon::gui
