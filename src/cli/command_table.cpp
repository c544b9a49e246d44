/*
 * Keeps the command factories that each command file registers, and builds the commands sorted by
 * their order numbers.
 */
#include "command.h"

#include <algorithm>
#include <utility>

namespace tavlon::cli {

namespace {
std::vector<std::pair<int, CommandFactory>>& Registry() {
    // A function-local static is built on first use, so registrations from other files' static
    // constructors find it ready whatever the order of initialization.
    static std::vector<std::pair<int, CommandFactory>> registry;
    return registry;
}
} // namespace

CommandRegistration::CommandRegistration(int order, CommandFactory factory) {
    Registry().emplace_back(order, factory);
}

std::vector<std::unique_ptr<Command>> AllCommands() {
    auto entries = Registry();
    // A stable sort keeps commands that share an order number in their registration order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::unique_ptr<Command>> all;
    for (const auto& entry : entries)
        all.push_back(entry.second());
    return all;
}

} // namespace tavlon::cli
