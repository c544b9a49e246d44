/*
 * Parses every dialog field before writing to any target, so a bad field leaves all targets
 * unchanged.
 */
#include "gui/base/integer_fields.h"

#include "gui/base/message_box.h"

#include <QLineEdit>

#include <vector>

namespace tavlon::gui {

bool ReadIntegerFields(QWidget* parent, std::initializer_list<std::pair<QLineEdit*, int*>> fields) {
    std::vector<int> values;
    values.reserve(fields.size());
    for (const auto& [field, target] : fields) {
        bool ok = false;
        values.push_back(field->text().trimmed().toInt(&ok));
        if (!ok) {
            ShowMessage(parent, kIntegerMessage);
            field->setFocus();
            field->selectAll();
            return false;
        }
    }
    // The second pass holds one parsed value per field, in the same order, so the iterator walks
    // the values in step with the fields.
    auto value = values.begin();
    for (const auto& field : fields)
        *field.second = *value++;
    return true;
}

} // namespace tavlon::gui
