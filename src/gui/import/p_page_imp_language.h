#pragma once
// The wizard's language page: the character grid of the language being edited, its font and
// direction, and saving and loading ".lng" files. It shows the language chosen on the import
// page and the byte values the scan found in the source.

#include <QString>
#include <QWidget>

class QRadioButton;

namespace tavlon::gui {

class CImpELSPropSheet;
class TavlonButton;
class LanguageGridCtrl;

inline constexpr const char* kLoadLanguageTitle = "Choose Language to Import";
inline constexpr const char* kSaveLanguageTitle = "Save Language File As...";

class CPPageImpLanguage : public QWidget {
    Q_OBJECT
public:
    explicit CPPageImpLanguage(CImpELSPropSheet* sheet);

    // The page came to the front: shows the language when the import page chose another one
    // since, and the scan's marks in any case.
    void Activate();
    // Every cell, the fonts and the direction buttons from the shared definition.
    void Refresh();

    void OnChooseFont();
    void OnSaveLanguage();
    void OnLoadLanguage();

    LanguageGridCtrl* Grid() const { return grid_; }
    QRadioButton* LeftToRightRadio() const { return leftToRight_; }
    QRadioButton* RightToLeftRadio() const { return rightToLeft_; }
    TavlonButton* FontButton() const { return font_; }
    TavlonButton* SaveButton() const { return save_; }
    TavlonButton* LoadButton() const { return load_; }

private:
    void EditEnded(int row, int column);

    CImpELSPropSheet* sheet_;
    LanguageGridCtrl* grid_ = nullptr;
    QRadioButton* leftToRight_ = nullptr;
    QRadioButton* rightToLeft_ = nullptr;
    TavlonButton* font_ = nullptr;
    TavlonButton* save_ = nullptr;
    TavlonButton* load_ = nullptr;
    QString shownLanguage_;
    bool shownOnce_ = false;
};

} // namespace tavlon::gui
