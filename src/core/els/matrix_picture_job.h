#pragma once
// What it takes to draw a code matrix as a picture away from the window: the text it is drawn
// from and the matrix. The drawing itself needs Qt, which the terminal program loads only when
// a picture is asked for (the picture module, whose entry point is declared here), so that
// every other command starts without it.

#include "base/picture_format.h"
#include "els/matrix_layout.h"
#include "els/matrix_legend.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tavlon {

struct MatrixTextDescription {
    std::filesystem::path dataFile; // Tanach.dat, or an imported text's .dat
    std::string faceName;           // empty: the Hebrew face
    std::uint8_t charSet = 0;       // an imported text's code page (its font's character set)
    bool importedText = false;
    bool rightToLeft = true;  // the word-start ticks go on the right side of a cell
    bool leftToRight = false; // rows are laid out left to right
    std::array<std::uint8_t, 256> letterMap{}; // an imported text: letter code -> character
};

struct MatrixPictureJob {
    std::filesystem::path output; // .png, .svg or .pdf
    MatrixTextDescription text;
    MatrixContent content; // drawn as a matrix window first shows it
    MatrixLegend legend;   // what the picture says it shows
};

// The module's entry point: writes the picture, or returns false with the reason in *error.
using WriteMatrixPictureFunction = bool (*)(const MatrixPictureJob& job, std::string* error);
inline constexpr const char* kWriteMatrixPictureSymbol = "TavlonWriteMatrixPicture";
// The module's file, beside the program (a build) or in ../lib/tavlon (an installed program).
inline constexpr const char* kPictureModuleFile = "tavlon-picture.so";

} // namespace tavlon
