#pragma once
// Chooses where to cut a run of English words that several Hebrew verses share.

#include <cstddef>
#include <string>
#include <vector>

namespace tavlon::corpus_tool {

// expected[i] is how many words part i should get, roughly (any positive scale). Returns the
// index of the first word of each part after the first: expected.size() - 1 strictly
// increasing cuts, every part at least one word. Near each proportional cut point it prefers
// a clause boundary: after a sentence end (. ? !), then after ; or :, then after a comma
// followed by a conjunction, then after any comma; among equals, the nearest.
// Requires words.size() >= expected.size() >= 1.
std::vector<std::size_t> ChooseCuts(const std::vector<std::string>& words,
                                    const std::vector<double>& expected);

} // namespace tavlon::corpus_tool
