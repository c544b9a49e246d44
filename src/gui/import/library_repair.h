#pragma once
// The question the desktop program asks when it meets a damaged library of imported texts
// (where it first reads the library to import, choose or remove a text): keep the texts that
// can be read, copy the damaged file aside and write a sound library. Each damage is asked
// about once while the program runs; a No leaves the file as it is.

#include <QString>

#include <cstddef>
#include <filesystem>
#include <string>

class QWidget;

namespace tavlon::gui {

// The question for a library damaged as damage says, with readable texts that can be kept.
QString LibraryRepairQuestion(const std::string& damage, std::size_t readable);

// Asks when the library indexPath is damaged and this damage was not asked about yet; on Yes
// repairs it and shows what was done. True when the library was repaired.
bool OfferLibraryRepair(QWidget* parent, const std::filesystem::path& indexPath);

} // namespace tavlon::gui
