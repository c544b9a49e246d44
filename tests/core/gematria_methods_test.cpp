#include "gematria/gematria_methods.h"

#include "corpus/hebrew_letters.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tavlon {
namespace {

// Words are spelled with the keys of the Hebrew layout: t aleph, c bet, v he, u vav, h yud,
// f kaf, l final kaf, n mem, o final mem, b nun, i final nun, m tsadi, . final tsadi, e qof,
// , tav.
std::string Keys(const char* keys) {
    return KeyboardToHebrew(keys);
}

TEST(GematriaValue, MethodsOnKnownWords) {
    struct Case {
        const char* keys;
        int method;
        int value;
    } const cases[] = {
        {"hvuv", kGematriaAbsolute, 26}, // the four-letter divine name
        {"t,", kGematriaAbsolute, 401},
        {"h", kGematriaReduced, 1}, // Ordinal 10
        {"m", kGematriaReduced, 9}, // tsadi, Ordinal 18
        {",", kGematriaReduced, 4}, // tav, Ordinal 22
        {"hvuv", kGematriaReduced, 1 + 5 + 6 + 5},
        {"fz", kGematriaIntegralReduced, 9},   // Absolute 27
        {"hvuv", kGematriaIntegralReduced, 8}, // 26
        {"   ", kGematriaIntegralReduced, 9},  // not empty, though without letters
        {"tc", kGematriaSquared, 5},
        {",", kGematriaSquared, 484},
        {"hvuv", kGematriaOrdinal, 26},
        {"ae", kGematriaOrdinal, 21 + 19},
        {"t", kGematriaAtbash, 400},
        {",", kGematriaAtbash, 1},
        {"v", kGematriaAtbach, 5},
        {"b", kGematriaAtbach, 50},
        {"e", kGematriaAtbach, 400},
        {"t1 c-", kGematriaAbsolute, 3}, // digits, blanks and punctuation count nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(GematriaValue(Keys(c.keys), c.method), c.value) << c.keys << " by " << c.method;
}

TEST(GematriaValue, EmptyStringAndUnknownMethods) {
    for (int method = 0; method < kGematriaMethodCount; ++method)
        EXPECT_EQ(GematriaValue("", method), 0) << method;
    EXPECT_EQ(GematriaValue(Keys("hvuv"), 7), 0);
    EXPECT_EQ(GematriaValue(Keys("hvuv"), -1), 0);
}

TEST(GematriaValue, FinalFormsCountAsRegularFormsInEveryMethod) {
    const char* const pairs[][2] = {{"l", "f"}, {"o", "n"}, {"i", "b"}, {";", "p"}, {".", "m"}};
    for (int method = 0; method < kGematriaMethodCount; ++method)
        for (const auto& pair : pairs)
            EXPECT_EQ(GematriaValue(Keys(pair[0]), method), GematriaValue(Keys(pair[1]), method))
                << pair[1] << " by " << method;
    EXPECT_EQ(GematriaValue(Keys("o"), kGematriaAbsolute), 40);
    EXPECT_EQ(GematriaValue(Keys("o"), kGematriaOrdinal), 13);
}

// The row a window shows while a word is typed: every method, in the order of its buttons.
TEST(GematriaValue, RowHoldsEveryMethodInDisplayOrder) {
    using Row = std::array<int, kGematriaMethodCount>;
    EXPECT_EQ(GematriaValueRow(Keys("hvuv")), (Row{26, 17, 8, 26, 186, 300, 104}));
    EXPECT_EQ(GematriaValueRow(""), Row{});
    const std::string word = Keys("ac,");
    const Row row = GematriaValueRow(word);
    for (int i = 0; i < kGematriaMethodCount; ++i)
        EXPECT_EQ(row[static_cast<std::size_t>(i)], GematriaValue(word, GematriaMethodOfDisplay(i)))
            << i;
}

TEST(GematriaMethods, DisplayOrderAndReportNames) {
    const char* const names[] = {"Absolute", "Reduced", "IntegralReduced", "Ordinal",
                                 "Squared",  "Atbash",  "Atbach"};
    const int methods[] = {kGematriaAbsolute, kGematriaReduced, kGematriaIntegralReduced,
                           kGematriaOrdinal,  kGematriaSquared, kGematriaAtbash,
                           kGematriaAtbach};
    for (int i = 0; i < kGematriaMethodCount; ++i) {
        EXPECT_EQ(GematriaReportName(i), names[i]);
        EXPECT_EQ(GematriaMethodOfDisplay(i), methods[i]);
        EXPECT_EQ(GematriaDisplayOfMethod(methods[i]), i);
    }
    EXPECT_EQ(GematriaButtonName(2), "Integral Reduced");
    EXPECT_EQ(GematriaMethodOfDisplay(7), -1);
    EXPECT_EQ(GematriaReportName(-1), "");
}

TEST(HebrewNumeral, KnownNumbers) {
    struct Case {
        unsigned number;
        const char* keys;
    } const cases[] = {
        {5, "v"},    {15, "yu"},    {16, "yz"},     {115, "eyu"},    {900, ",,e"},
        {1000, "t"}, {2016, "cyz"}, {5760, "v,ax"}, {5784, "v,aps"}, {10000, "h"},
        {0, ""},     {10001, ""},   {499, ",my"},   {7015, "zyu"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HebrewToUtf8(HebrewNumeral(c.number)), HebrewToUtf8(Keys(c.keys))) << c.number;
}

TEST(HebrewNumeral, LettersAddUpToTheNumberWithoutFinalForms) {
    // Below 1000 the letters' values add up to the number; above, the thousands letter
    // counts its thousands.
    for (unsigned n = 1; n <= 10000; ++n) {
        const std::string numeral = HebrewNumeral(n);
        ASSERT_FALSE(numeral.empty()) << n;
        int value = GematriaValue(numeral, kGematriaAbsolute);
        if (n > 999) {
            value -= GematriaValue(numeral.substr(0, 1), kGematriaAbsolute);
            value += GematriaValue(numeral.substr(0, 1), kGematriaAbsolute) * 1000;
        }
        ASSERT_EQ(value, static_cast<int>(n)) << n;
        for (char c : numeral)
            ASSERT_FALSE(IsFinalForm(static_cast<std::uint8_t>(c))) << n;
        // Yud-he and yud-vav never stand together.
        ASSERT_EQ(numeral.find(Keys("hv")), std::string::npos) << n;
        ASSERT_EQ(numeral.find(Keys("hu")), std::string::npos) << n;
    }
}

} // namespace
} // namespace tavlon
