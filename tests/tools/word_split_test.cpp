#include "word_split.h"

#include <random>

#include <gtest/gtest.h>

namespace tavlon::corpus_tool {
namespace {

std::vector<std::string> Words(std::size_t n, const char* word = "w") {
    return std::vector<std::string>(n, word);
}

TEST(ChooseCuts, AlwaysGivesEveryPartAWord) {
    // Lopsided, tiny and zero weights, any number of parts up to the number of words.
    std::mt19937 random(12345);
    for (int round = 0; round < 2000; ++round) {
        const std::size_t n = 1 + random() % 30;
        const std::size_t parts = 2 + random() % n;
        if (parts > n)
            continue;
        std::vector<std::string> words = Words(n);
        for (auto& w : words)
            w = (random() % 4 == 0) ? "w," : (random() % 6 == 0 ? "w." : "w");
        std::vector<double> expected;
        for (std::size_t i = 0; i < parts; ++i)
            expected.push_back(random() % 3 == 0 ? 0.0 : static_cast<double>(random() % 1000));
        const auto cuts = ChooseCuts(words, expected);
        ASSERT_EQ(cuts.size(), parts - 1);
        std::size_t previous = 0;
        for (const std::size_t cut : cuts) {
            ASSERT_GT(cut, previous);
            previous = cut;
        }
        ASSERT_LT(previous, n);
    }
}

TEST(ChooseCuts, PrefersTheStrongestBoundaryNearTheProportionalPoint) {
    const auto split = [](const char* text, std::vector<double> expected) {
        std::vector<std::string> words;
        std::string word;
        for (const char* p = text;; ++p) {
            if (*p == ' ' || *p == '\0') {
                words.push_back(word);
                word.clear();
                if (*p == '\0')
                    break;
            } else {
                word += *p;
            }
        }
        return ChooseCuts(words, expected);
    };
    // Sentence end beats a nearer comma; a comma before a conjunction beats a plain comma;
    // with no punctuation near, the proportional point itself; punctuation far away is ignored.
    EXPECT_EQ(split("a b c d. e f, g h i j", {1, 1}), (std::vector<std::size_t>{4}));
    EXPECT_EQ(split("a b c d, e f, and h i j", {1, 1}), (std::vector<std::size_t>{6}));
    EXPECT_EQ(split("a b c d e f g h i j k l", {1, 3}), (std::vector<std::size_t>{3}));
    EXPECT_EQ(split("a. b c d e f g h i j k l m n o p q r s t", {1, 1}),
              (std::vector<std::size_t>{10}));
}

} // namespace
} // namespace tavlon::corpus_tool
