/*
 * Asks the user whether to repair a damaged library of imported texts. OfferLibraryRepair loads
 * the index and goes on only when it loaded and reports damage. Each (path, damage) pair it meets
 * is remembered for the rest of the run. On Yes it repairs the library and shows the description
 * of what was done.
 */
#include "gui/import/library_repair.h"

#include "gui/base/message_box.h"

#include "import/import_index.h"
#include "import/import_repair.h"

#include <set>
#include <utility>

namespace tavlon::gui {

// The count picks singular or plural: 1 gives "1 text", 3 gives "3 texts".
QString LibraryRepairQuestion(const std::string& damage, std::size_t readable) {
    return QString("The library of imported texts is damaged (%1), so no text can be imported "
                   "into it or removed from it.\n\n"
                   "Would you like to repair it? The %2 that can be read will be kept, and the "
                   "damaged file will be copied aside as index.imp.damaged-DATE.")
        .arg(QString::fromStdString(damage),
             readable == 1 ? QString("1 text") : QString("%1 texts").arg(readable));
}

bool OfferLibraryRepair(QWidget* parent, const std::filesystem::path& indexPath) {
    ImportIndex library;
    if (!library.Load(indexPath) || !library.Damaged())
        return false;
    // The same damage of the same file is asked about once: a user who said No is not asked
    // at every opening of the list.
    static std::set<std::pair<std::string, std::string>> asked;
    // The pair is recorded before the question, so a No also counts as asked. When emplace finds
    // the pair already present, second is false and no question follows.
    if (!asked.emplace(indexPath.string(), library.Damage()).second)
        return false;
    if (!AskYesNo(parent, LibraryRepairQuestion(library.Damage(), library.Count())))
        return false;
    const ImportRepair repair = RepairImportIndex(indexPath);
    ShowMessage(parent, QString::fromStdString(DescribeImportRepair(repair)));
    // Other repair statuses still show their description, but they return false.
    return repair.status == ImportRepairStatus::Repaired;
}

} // namespace tavlon::gui
