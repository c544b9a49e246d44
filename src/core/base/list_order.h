#pragma once
// The order a result list shows its rows in: the column whose header was clicked last and the
// direction. Before any click the rows stand in the order they arrived.

namespace tavlon {

struct ListOrder {
    int column = -1; // -1: arrival order
    bool descending = false;

    // A click on a header: that column ascending, or the other way round when the list was
    // already in that column's order.
    void Click(int clicked) {
        descending = clicked == column && !descending;
        column = clicked;
    }

    // Whether a row goes before another, given the column's ascending order before(a, b).
    template <class Row, class Before>
    bool InOrder(const Row& a, const Row& b, Before before) const {
        return descending ? before(b, a) : before(a, b);
    }
};

} // namespace tavlon
