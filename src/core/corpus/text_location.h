#pragma once

namespace tavlon {

// A place in the Hebrew or English text: book 1-39, chapter, verse, and the 1-based letter
// (byte, in the English text) within the verse.
struct TextLocation {
    int book = 0;
    int chapter = 0;
    int verse = 0;
    int letter = 0;

    bool operator==(const TextLocation&) const = default;
};

} // namespace tavlon
