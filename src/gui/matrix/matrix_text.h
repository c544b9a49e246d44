#pragma once
// The text a code matrix is drawn from: its letters opened for reading, the character each
// stored letter stands for, the font and the direction. The window and a picture written from a
// terminal both build it from the same description, so they draw the same letters.

#include "gui/matrix/matrix_painter.h"

#include "corpus/letter_file.h"
#include "els/matrix_picture_job.h"

namespace tavlon::gui {

class MatrixText {
public:
    // A text that cannot be opened draws blanks (Opened() says so).
    explicit MatrixText(const MatrixTextDescription& description);
    MatrixText(const MatrixText&) = delete;
    MatrixText& operator=(const MatrixText&) = delete;

    bool Opened() const { return letters_.file != nullptr; }
    const MatrixFont& Font() const { return font_; }
    bool RightToLeft() const { return rightToLeft_; }
    bool LeftToRight() const { return leftToRight_; }
    const MatrixLetters& Letters() const { return letters_; }

    // The letters' font at another size (the window's zoom).
    MatrixFont FontAt(int pixelSize) const;

    // A painter over this text for one matrix, in the text's font or the one given; content
    // must outlive it.
    MatrixPainter Painter(const MatrixContent& content, bool printing);
    MatrixPainter Painter(const MatrixContent& content, bool printing, const MatrixFont& font);

private:
    LetterFile file_;
    MatrixLetters letters_;
    QString face_;
    MatrixFont font_;
    bool rightToLeft_ = true;
    bool leftToRight_ = false;
};

} // namespace tavlon::gui
