#pragma once
// Loads one XML input of the builder, with a message that names the file when it is missing
// or malformed.

#include <pugixml.hpp>

#include <filesystem>
#include <string>

namespace tavlon::corpus_tool {

// what says which input the file is, for the message ("the WLC to KJV verse map").
bool LoadXmlFile(const std::filesystem::path& file, const std::string& what,
                 pugi::xml_document& doc, std::string& error);

} // namespace tavlon::corpus_tool
