#pragma once
// The "Text Search Options" dialog of the text search window: how many characters apart the
// terms of one language may be, and whether English terms match case. One dialog serves both
// languages' "Options..." buttons, so it always shows the values last confirmed through either.

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLineEdit;

namespace tavlon::gui {

class TextSearchOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TextSearchOptionsDlg(QWidget* parent = nullptr);

    // The values last confirmed (200 and off at first).
    std::uint32_t Distance() const { return distance_; }
    bool MatchCase() const { return matchCase_; }

    QLineEdit* DistanceField() const { return distanceField_; }
    QCheckBox* MatchCaseBox() const { return matchCaseBox_; }

    // Shows the last confirmed values again; exec() then runs the dialog.
    void ShowConfirmed();

public slots:
    // Takes the fields; a distance that is not a whole number keeps the dialog open.
    void accept() override;

private:
    QLineEdit* distanceField_;
    QCheckBox* matchCaseBox_;
    std::uint32_t distance_;
    bool matchCase_ = false;
};

} // namespace tavlon::gui
