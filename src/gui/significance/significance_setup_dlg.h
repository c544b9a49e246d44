#pragma once
// Asks how to test the listed search: the number of control texts, how they are made (verses
// shuffled only for the Hebrew text; windows of another text of the library when one is long
// enough), the bound of the compact-matrix count and the seed, a fresh one shown so that the
// user can write it down and make the same controls again. OK keeps the dialog open on a bad
// field.

#include "significance/significance_run.h"
#include "significance/significance_settings.h"

#include "significance/significance_query.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;

namespace tavlon {
class ProgramFiles;
} // namespace tavlon

namespace tavlon::gui {

class SignificanceSetupDlg : public QDialog {
    Q_OBJECT
public:
    // texts: the texts windows may be taken from (ControlTextChoices).
    SignificanceSetupDlg(bool importedText, std::vector<ControlTextChoice> texts = {},
                         QWidget* parent = nullptr);

    // The settings read when OK was accepted.
    const SignificanceSettings& Settings() const { return settings_; }

    QLineEdit* ControlsField() const { return controls_; }
    QComboBox* KindBox() const { return kind_; }
    QLineEdit* SeedField() const { return seed_; }
    QComboBox* TextBox() const { return text_; }
    QLineEdit* ThresholdField() const { return threshold_; }
    const std::vector<ControlTextChoice>& Texts() const { return texts_; }

    void accept() override;

private:
    void ShowKind();

    bool importedText_;
    std::vector<ControlTextChoice> texts_;
    QLineEdit* controls_ = nullptr;
    QComboBox* kind_ = nullptr;
    QComboBox* text_ = nullptr;
    QLineEdit* threshold_ = nullptr;
    QLineEdit* seed_ = nullptr;
    SignificanceSettings settings_;
};

// Asks how to test query (the search whose results a window lists), then runs the test in a
// dialog of its own over parent, whose chart is saved where files say. Both dialogs delete
// themselves when closed.
void AskAndTestSignificance(SignificanceQuery query, bool importedText, const ProgramFiles* files,
                            QWidget* parent);

} // namespace tavlon::gui
