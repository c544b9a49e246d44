#pragma once
// The places a book viewer went to, for its Back and Forward: going somewhere new keeps the
// place left behind and forgets the places ahead, as a web browser does. Places are global
// verse numbers.

#include <cstddef>
#include <optional>
#include <vector>

namespace tavlon {

class BookHistory {
public:
    // At most this many places are kept each way; the oldest go first.
    static constexpr std::size_t kLimit = 100;

    // The viewer leaves from for a new place.
    void Leave(int from);
    // The place to show for Back (Forward) while current is shown; nothing at the end.
    std::optional<int> Back(int current);
    std::optional<int> Forward(int current);

    bool CanGoBack() const { return !back_.empty(); }
    bool CanGoForward() const { return !forward_.empty(); }

private:
    std::vector<int> back_;
    std::vector<int> forward_;
};

} // namespace tavlon
