#pragma once
// The character grid of the language page: one row for each byte value 33-255 under the
// headings "Code", "Character", "Maps To" and "Keyboard". The first two columns are fixed; the
// other two are edited in place, and the end of each edit is handed to the page, which applies
// the grid's rules and writes the cells back.

#include "import/character_scan.h"
#include "import/language_definition.h"

#include <QColor>
#include <QTableWidget>

#include <cstdint>
#include <string>

namespace tavlon::gui {

class LanguageGridCtrl : public QTableWidget {
    Q_OBJECT
public:
    static constexpr QRgb kCellColour = qRgb(255, 255, 224);

    explicit LanguageGridCtrl(QWidget* parent = nullptr);

    // The row of a byte value (33-255) and back.
    static int RowOf(int byteValue) { return byteValue - 33; }
    static int ByteOf(int row) { return row + 33; }

    // Every row from the definition: the characters in the language's font and code page, the
    // "Code" column marked "*" where the chosen file holds the byte.
    void ShowLanguage(const LanguageDefinition& language, const PresentChars& present);
    // Only the "Code" column.
    void ShowPresent(const PresentChars& present);
    // Sets a cell's text from bytes of the language's code page, without an end-of-edit.
    void SetCellBytes(int row, int column, const std::string& bytes);
    // A cell's text as bytes of the language's code page; text the code page cannot hold comes
    // back as its UTF-8 bytes, which the rules refuse as more than one character.
    std::string CellBytes(int row, int column) const;

signals:
    // The user ended an in-place edit; the new text is in the cell.
    void EditEnded(int row, int column);

private:
    QString Display(const std::string& bytes) const;

    std::uint8_t charSet_ = 0;
    bool filling_ = false;
};

} // namespace tavlon::gui
