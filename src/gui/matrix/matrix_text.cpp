/*
 * Builds once, from a description, everything a matrix painter reads: a 256-entry table from
 * stored byte to character, the letter file opened for reading, the font face and the two
 * direction flags. Painters made later hold letters_ by reference but keep their own copy of the
 * font, so a MatrixText must outlive its painters, and it cannot be copied.
 */
#include "gui/matrix/matrix_text.h"

#include "base/log_font.h"
#include "corpus/hebrew_letters.h"
#include "import/code_page.h"

#include <QString>

namespace tavlon::gui {

namespace {

// A byte that does not become exactly one UTF-16 unit maps to a null QChar. This covers one that
// yields nothing, a surrogate pair or several characters.
QChar SingleChar(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    return text.size() == 1 ? text[0] : QChar();
}

} // namespace

MatrixText::MatrixText(const MatrixTextDescription& description)
    : rightToLeft_(description.rightToLeft), leftToRight_(description.leftToRight) {
    // The characters the letters stand for: Windows-1255 letters for the Hebrew text, the code
    // page of the language's font for an imported one.
    for (int b = 0; b < 256; ++b) {
        // Each byte value is converted on its own, so each slot holds what one stored letter
        // stands for.
        const std::string byte(1, static_cast<char>(b));
        letters_.glyphs[b] =
            SingleChar(description.importedText ? CodePageToUtf8(byte, description.charSet)
                                                : HebrewToUtf8(byte));
    }
    // The imported text's letter map is set before the file is opened below.
    if (description.importedText) {
        file_.hasLetterMap = true;
        file_.letterMap = description.letterMap;
    }
    // An empty path or a failed Open leaves letters_.file null, which Opened() then reports.
    if (!description.dataFile.empty() && file_.Open(description.dataFile))
        letters_.file = &file_;
    // An empty face name falls back to the Hebrew face.
    face_ = QString::fromStdString(description.faceName.empty() ? std::string(kHebrewFaceName)
                                                                : description.faceName);
    font_ = MakeMatrixFont(face_, letters_);
}

MatrixFont MatrixText::FontAt(int pixelSize) const {
    return MakeMatrixFont(face_, letters_, pixelSize);
}

// Uses the font made at construction; the three-argument form takes another, such as one from
// FontAt.
MatrixPainter MatrixText::Painter(const MatrixContent& content, bool printing) {
    return Painter(content, printing, font_);
}

MatrixPainter MatrixText::Painter(const MatrixContent& content, bool printing,
                                  const MatrixFont& font) {
    return MatrixPainter(content, letters_, font, {rightToLeft_, printing});
}

} // namespace tavlon::gui
