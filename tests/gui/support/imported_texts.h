#pragma once
// Texts imported through the real import pipeline into a library folder, for the windows that
// list or search imported texts.

#include "import/imported_text.h"
#include "import/language_definition.h"

#include <filesystem>
#include <string_view>

namespace tavlon::test {

// Imports source (written beside the folder) under title into importsFolder with language,
// and returns its library entry; an entry with an empty base name when the import failed.
ImportedText ImportText(const std::filesystem::path& importsFolder, std::string_view title,
                        std::string_view source, const LanguageDefinition& language);

} // namespace tavlon::test
