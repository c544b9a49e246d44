#pragma once
// The repair of a damaged library (index.imp): a file that cannot be read whole refuses every
// import and removal, so the repair keeps the texts that can be read, copies the file as it was
// aside ("index.imp.damaged-2025-03-14" beside it; never over an earlier copy) and writes a
// sound library of those texts in its place. The desktop program offers it when it first meets
// the damage; the terminal runs it with "imports --repair".

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavlon {

enum class ImportRepairStatus {
    Repaired,    // the damaged file was copied aside and a sound library written in its place
    Sound,       // the file is read whole, or there is none: nothing was changed
    LockFailed,  // the library's lock could not be taken; nothing was changed
    Unreadable,  // the file cannot be read at all (not a regular file, a read error, too large)
    CopyFailed,  // the damaged file could not be copied aside; nothing was changed
    WriteFailed, // copied aside, but the sound library could not be written; the file is as it was
};

// The message for status, one sentence.
std::string_view ImportRepairMessage(ImportRepairStatus status);

struct ImportRepair {
    ImportRepairStatus status = ImportRepairStatus::Sound;
    std::string damage;                // what could not be read (ImportIndex::Damage())
    std::size_t keptTexts = 0;         // the texts the sound library holds
    std::filesystem::path damagedCopy; // the copy of the damaged file, once it is made
    std::string reason;                // why a step failed, from the system
};

// The message for a user: ImportRepairMessage, then what was kept and where the copy is, or
// why it failed.
std::string DescribeImportRepair(const ImportRepair& repair);

// Repairs the library indexPath under its lock (the one EditImportIndex takes), so that no
// import or removal runs meanwhile. A link at indexPath is followed: the file it names gets
// the sound library and keeps its permissions, and the copy is made beside indexPath. date
// names the copy ("YYYY-MM-DD"); empty takes today's local date. A name already taken gets
// "-2", "-3", ... appended; the copy is created exclusively, so no file is ever replaced.
ImportRepair RepairImportIndex(const std::filesystem::path& indexPath, std::string_view date = {});

} // namespace tavlon
