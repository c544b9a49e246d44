#pragma once
// The wizard's settings page: lines left out of the letter stream (fewer letters or words
// than the minimums), characters after which the rest of a line is skipped, and the whole file
// or only its first N letters. The values reach the shared state when the page is left.

#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace tavlon::gui {

class CImpELSPropSheet;

// Skip characters typed as text, as the bytes of the code page of a font's character set that
// the source holds. A character that page has no byte for could never be met, and is dropped.
std::string SkipCharsInCodePage(const QString& typed, std::uint8_t charSet);

class CPPageImpSettings : public QWidget {
    Q_OBJECT
public:
    explicit CPPageImpSettings(CImpELSPropSheet* sheet);

    // Reads and checks the boxes into the shared state; false (after the message, with the
    // bad box focused) keeps the page in front.
    bool Leave();
    // Reads the chosen source with the boxes as they are, without writing anything, and shows
    // how many letters the import would keep and the first of them (or why it would be
    // refused). Runs when the page comes to the front and when a box changes.
    void UpdatePreview();

    QLineEdit* MinLettersBox() const { return minLetters_; }
    QLineEdit* MinWordsBox() const { return minWords_; }
    QLineEdit* SkipBox() const { return skip_; }
    QLineEdit* FirstNBox() const { return firstN_; }
    QRadioButton* WholeFileRadio() const { return wholeFile_; }
    QRadioButton* FirstNRadio() const { return firstNRadio_; }
    QLabel* PreviewLabel() const { return preview_; }

private:
    CImpELSPropSheet* sheet_;
    QLineEdit* minLetters_ = nullptr;
    QLineEdit* minWords_ = nullptr;
    QLineEdit* skip_ = nullptr;
    QLineEdit* firstN_ = nullptr;
    QRadioButton* wholeFile_ = nullptr;
    QRadioButton* firstNRadio_ = nullptr;
    QLabel* preview_ = nullptr;
};

// How much of a source the settings page reads for its preview.
inline constexpr std::uint64_t kPreviewBytes = 32u << 20;
// How many letters the preview shows.
inline constexpr std::size_t kPreviewLetters = 60;

} // namespace tavlon::gui
