/*
 * Checks that the path names a regular file, then parses it with pugixml into the caller's
 * document, turning either failure into a message that names the file and the role given in what.
 */
#include "xml_file.h"

#include <system_error>

namespace tavlon::corpus_tool {

bool LoadXmlFile(const std::filesystem::path& file, const std::string& what,
                 pugi::xml_document& doc, std::string& error) {
    std::error_code ec;
    // The error_code overload keeps a filesystem error from throwing; such an error is reported as
    // missing too.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": missing (" + what + ")";
        return false;
    }
    const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
    if (!parsed) {
        error = file.string() + ": not valid XML (" + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return false;
    }
    return true;
}

} // namespace tavlon::corpus_tool
