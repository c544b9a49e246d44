#pragma once
// The languages the program ships, so that a text can be imported before the user has made a
// language of their own: English (Latin letters, both cases one letter), Greek (Windows-1253,
// accents, case and final sigma folded) and Hebrew (Windows-1255, finals folded, right to
// left). Each has a key for every letter and a font.

#include "import/language_definition.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavlon {

struct BuiltinLanguage {
    std::string name; // the file name without ".lng"
    LanguageDefinition definition;
};

LanguageDefinition EnglishLanguage();
LanguageDefinition GreekLanguage();
LanguageDefinition HebrewLanguage();
// "english", "greek", "hebrew".
std::vector<BuiltinLanguage> BuiltinLanguages();

// Writes each built-in language as name + ".lng" into languageFolder (created when missing),
// replacing files of those names. False, with the reason, at the first failure.
bool WriteBuiltinLanguages(const std::filesystem::path& languageFolder,
                           std::string* error = nullptr);

// Gives a new installation its languages: when languageFolder is missing or holds no ".lng"
// file at all, creates it and writes the built-in ones. A folder that already holds languages
// is left alone, so a language the user deleted does not come back.
bool EnsureLanguages(const std::filesystem::path& languageFolder, std::string* error = nullptr);

} // namespace tavlon
