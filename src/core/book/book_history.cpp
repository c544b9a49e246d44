/*
 * Keeps two bounded stacks of verse numbers. Back and Forward each move one place from one stack
 * and push the shown place onto the other, so a step either way can be undone by the opposite
 * step.
 */
#include "book/book_history.h"

namespace tavlon {

namespace {

void Push(std::vector<int>& places, int place) {
    // Dropping the front keeps the newest kLimit places, so the 101st place pushed forgets the
    // oldest.
    if (places.size() >= BookHistory::kLimit)
        places.erase(places.begin());
    places.push_back(place);
}

std::optional<int> Move(std::vector<int>& from, std::vector<int>& to, int current) {
    if (from.empty())
        return std::nullopt;
    const int place = from.back();
    from.pop_back();
    Push(to, current);
    return place;
}

} // namespace

void BookHistory::Leave(int from) {
    // Going twice to the same place leaves nothing worth going back to.
    if (back_.empty() || back_.back() != from)
        Push(back_, from);
    // A new place forgets the places ahead even when the duplicate check pushed nothing.
    forward_.clear();
}

std::optional<int> BookHistory::Back(int current) {
    return Move(back_, forward_, current);
}

std::optional<int> BookHistory::Forward(int current) {
    return Move(forward_, back_, current);
}

} // namespace tavlon
