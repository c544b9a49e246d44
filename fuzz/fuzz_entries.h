#pragma once
// One entry per reader of a file a user can hand the program. The libFuzzer targets call
// them with generated inputs, and the core tests replay the stored seeds and the inputs of
// past crashes through the same functions, so the g++ sanitizer build covers them too.
// Each entry parses the bytes, uses what it read the way the program would, and aborts when
// a round trip or an invariant of the reader does not hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavlon::fuzz {

void FuzzMinSkipFile(const std::uint8_t* data, std::size_t size);     // ELS.dat
void FuzzSavedWords(const std::uint8_t* data, std::size_t size);      // .sav
void FuzzImportIndex(const std::uint8_t* data, std::size_t size);     // index.imp
void FuzzLanguage(const std::uint8_t* data, std::size_t size);        // .lng
void FuzzDictionary(const std::uint8_t* data, std::size_t size);      // diction.ehd
void FuzzVerseIndex(const std::uint8_t* data, std::size_t size);      // Tanach.idx, Bible.idx
void FuzzLineIndex(const std::uint8_t* data, std::size_t size);       // an imported text's .idx
void FuzzSignificanceRun(const std::uint8_t* data, std::size_t size); // significance --json
void FuzzImportSource(const std::uint8_t* data, std::size_t size);    // a text to import

using FuzzEntry = void (*)(const std::uint8_t*, std::size_t);

// The entry of a target by its name (the name of its seed folder), or nullptr.
FuzzEntry FindFuzzEntry(std::string_view target);

} // namespace tavlon::fuzz
