#pragma once

#include <initializer_list>
#include <string>

namespace tavlon::test {

// A byte string from numbers: Bytes({0xE1, 'a'}).
inline std::string Bytes(std::initializer_list<unsigned> values) {
    std::string s;
    for (unsigned v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

} // namespace tavlon::test
