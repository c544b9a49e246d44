#pragma once
// What an import does with a character that the language's code page has no byte for: a
// letter with accents, breathings or points written on it becomes its base letter (ἀ -> α,
// ש with its dot -> ש), and a mark on its own is dropped, as the code-page form of the same
// text never had it. The table follows Unicode's canonical decompositions
// (scripts/base_letters.py makes it).

namespace tavlon {

// The letter a precomposed Latin, Greek, Cyrillic or Hebrew character is made on; 0 when the
// character is not one.
char32_t BaseLetterOf(char32_t c);

// Whether the character is a mark written on the letter before it (Hebrew points and
// cantillation, Greek accents and breathings, combining diacritics), which an import drops.
bool IsDroppedMark(char32_t c);

} // namespace tavlon
