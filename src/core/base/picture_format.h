#pragma once
// The picture files the program writes (a code matrix, a significance chart): PNG, SVG or PDF,
// told apart by the file name's suffix.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tavlon {

enum class PictureFormat { kPng, kSvg, kPdf };

// The format a file name asks for by its suffix (".png", ".svg", ".pdf" in any case); nothing
// for another suffix or none.
std::optional<PictureFormat> PictureFormatOf(std::string_view name);

// "png", "svg" or "pdf".
std::string_view PictureSuffix(PictureFormat format);

// The format and file a save dialog's answer names: a name with a picture suffix as it stands,
// in its format; any other name with the suffix of the format chosen in the dialog added.
std::pair<PictureFormat, std::string> PictureFileFor(std::string_view name, PictureFormat chosen);

} // namespace tavlon
