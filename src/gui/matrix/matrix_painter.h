#pragma once
// Paints a code matrix onto any QPainter: the window, a printer, a PDF or an image. The layout
// (which position is in which cell) comes from MatrixLayout; this adds the letters, their
// colours, the word-start ticks and the frame, so screen and paper show the same cells.

#include "els/matrix_layout.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>

class QPainter;

namespace tavlon {
class LetterFile;
}

namespace tavlon::gui {

// 0x00BBGGRR, the form colours are kept in (search words, the matrix's own colours).
QColor ColorFromColorRef(std::uint32_t colorRef);

// Unmarked letters, on screen and on paper: dark enough to read (a contrast above 6:1 on white)
// while the words' letters, bold and in colour on a tint of it, still stand out.
inline constexpr std::uint32_t kLetterColour = 0x606060;
inline constexpr std::uint32_t kTickColour = 0xFF0000; // blue
inline constexpr std::uint32_t kFrameColour = 0x808040;
// How much white a marked letter's cell mixes into its word's colour.
inline constexpr double kTintWhite = 0.85;
QColor TintOf(const QColor& colour);

// The letters of the shown text: the stored bytes (bit 0x80 marks a word's first letter) and
// the character each drawable byte stands for.
struct MatrixLetters {
    LetterFile* file = nullptr;      // open, or nothing is drawn but blanks
    std::array<QChar, 256> glyphs{}; // LetterFile::LetterAt value -> character
};

// The font of the letters (and its bold form for the words' letters) and the size of one cell
// for them: the line height, and the widest character the text can show in either.
struct MatrixFont {
    QFont font;
    QFont bold;
    QSize cell{10, 12};
};
// The letters are 12 units high: pixels of a picture, hundredths of an inch on paper.
inline constexpr int kMatrixLetterUnits = 12;
MatrixFont MakeMatrixFont(const QString& faceName, const MatrixLetters& letters,
                          int pixelSize = kMatrixLetterUnits);

struct MatrixPaintOptions {
    bool rightToLeft = true; // the word ticks go on the right side of a cell
    bool printing = false;   // on paper
};

class MatrixPainter {
public:
    MatrixPainter(const MatrixContent& content, MatrixLetters& letters, const MatrixFont& font,
                  MatrixPaintOptions options);

    const MatrixFont& Font() const { return font_; }
    const MatrixContent& Content() const { return content_; }

    // Paints the cells that meet clip (coordinates of the scrollable area, cell (0, 0) at the
    // origin) for the window view and returns the rectangle the letter cells cover. A page
    // passes the cells it shows as letterArea, so that the room it keeps around them for the
    // frame does not show slivers of the letters beyond.
    QRect Paint(QPainter& painter, const MatrixView& view, const QRect& clip) const {
        return Paint(painter, view, clip, clip);
    }
    QRect Paint(QPainter& painter, const MatrixView& view, const QRect& clip,
                const QRect& letterArea) const;

    // The pixel rectangle of a cell, and of the result's rectangle of cells.
    QRect CellRect(const MatrixLayout& layout, const MatrixCell& cell) const;
    QRect RectangleRect(const MatrixLayout& layout) const;

private:
    void PaintLetter(QPainter& painter, const QRect& cell, std::int64_t position,
                     const QColor& colour, bool marked) const;

    const MatrixContent& content_;
    MatrixLetters& letters_;
    MatrixFont font_;
    MatrixPaintOptions options_;
};

} // namespace tavlon::gui
