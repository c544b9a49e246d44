/*
 * Maps file-name suffixes to picture formats through the one table kSuffixes, read in both
 * directions. PictureFileFor combines the two lookups to settle what a save dialog's answer
 * writes.
 */
#include "base/picture_format.h"

#include <algorithm>

namespace tavlon {

namespace {

constexpr std::pair<PictureFormat, std::string_view> kSuffixes[] = {
    {PictureFormat::kPng, "png"}, {PictureFormat::kSvg, "svg"}, {PictureFormat::kPdf, "pdf"}};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::optional<PictureFormat> PictureFormatOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // The checks use the last dot and the last slash. "a/.png" fails because the dot directly
    // follows the slash, and "x.d/file" fails because the dot lies before the slash.
    const std::size_t slash = name.rfind('/');
    // A suffix of the file's own name, after something: not ".png" alone, not "x.d/file".
    if (dot == std::string_view::npos || dot == 0 ||
        (slash != std::string_view::npos && (dot < slash || dot == slash + 1)))
        return std::nullopt;
    const std::string_view suffix = name.substr(dot + 1);
    for (const auto& [format, known] : kSuffixes)
        if (std::equal(suffix.begin(), suffix.end(), known.begin(), known.end(),
                       [](char a, char b) { return Lower(a) == b; }))
            return format;
    return std::nullopt;
}

std::string_view PictureSuffix(PictureFormat format) {
    for (const auto& [known, suffix] : kSuffixes)
        if (known == format)
            return suffix;
    // Reached only for a value outside the table.
    return "png";
}

std::pair<PictureFormat, std::string> PictureFileFor(std::string_view name, PictureFormat chosen) {
    if (const std::optional<PictureFormat> format = PictureFormatOf(name))
        return {*format, std::string(name)};
    return {chosen, std::string(name) + "." + std::string(PictureSuffix(chosen))};
}

} // namespace tavlon
