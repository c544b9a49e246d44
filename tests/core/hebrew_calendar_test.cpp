#include "gematria/hebrew_calendar.h"

#include "corpus/hebrew_letters.h"
#include "gematria/gematria_methods.h"
#include "gematria/year_verse.h"

#include <gtest/gtest.h>

#include <set>

namespace tavlon {
namespace {

HebrewDate FromGregorian(int year, int month, int day) {
    return SerialToHebrew(GregorianToSerial(year, month, day));
}

TEST(HebrewCalendar, KnownDates) {
    struct Case {
        int year, month, day;
        HebrewDate hebrew;
    } const cases[] = {
        {2000, 1, 1, {5760, 4, 23}},                              // 23 Tevet
        {2023, 9, 16, {5784, 1, 1}},                              // Rosh Hashanah
        {2024, 3, 11, {5784, 7, 1}},                              // 1 Adar II
        {2024, 4, 23, {5784, 8, 15}},                             // 15 Nisan
        {1997, 10, 2, {5758, 1, 1}},  {2023, 1, 1, {5783, 4, 8}}, // 8 Tevet
        {2023, 2, 22, {5783, 6, 1}},                              // 1 Adar of a common year
        {2023, 11, 14, {5784, 3, 1}},                             // 1 Kislev after a 29-day Heshvan
        {2024, 12, 2, {5785, 3, 1}},                              // 1 Kislev after a 30-day Heshvan
        {2024, 2, 10, {5784, 6, 1}},                              // 1 Adar I
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromGregorian(c.year, c.month, c.day), c.hebrew)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(HebrewCalendar, DayIsNotCheckedAgainstTheMonth) {
    EXPECT_EQ(GregorianToSerial(2024, 2, 31), GregorianToSerial(2024, 3, 2)); // leap year
    EXPECT_EQ(GregorianToSerial(2023, 2, 31), GregorianToSerial(2023, 3, 3));
    EXPECT_EQ(GregorianToSerial(2023, 4, 31), GregorianToSerial(2023, 5, 1));
}

TEST(HebrewCalendar, InvalidDates) {
    const int cases[][3] = {
        {0, 1, 1},     {-4715, 12, 31}, {2023, 0, 1},  {2023, 13, 1},      {2023, 1, 0},
        {2023, 1, 32}, {-4714, 11, 24}, {-4714, 1, 1}, {2000000000, 1, 1}, // no 32-bit day
    };
    for (const auto& c : cases)
        EXPECT_EQ(GregorianToSerial(c[0], c[1], c[2]), 0) << c[0] << "-" << c[1] << "-" << c[2];
}

TEST(HebrewCalendar, EdgesOfTheCountsAndTheEpoch) {
    EXPECT_EQ(GregorianToSerial(-4714, 11, 25), 1);
    EXPECT_EQ(GregorianToSerial(1, 1, 1), GregorianToSerial(-1, 12, 31) + 1); // no year 0
    EXPECT_EQ(GregorianToSerial(2000, 1, 1), 2451545);
    EXPECT_EQ(SerialToHebrew(HEBREW_DAY_OFFSET), HebrewDate{});
    EXPECT_EQ(SerialToHebrew(1), HebrewDate{});
    EXPECT_EQ(SerialToHebrew(HEBREW_DAY_OFFSET + 1), (HebrewDate{1, 1, 1}));
    // The epoch's day 1 is 7 September 3761 BCE of the proleptic Gregorian calendar.
    EXPECT_EQ(GregorianToSerial(-3761, 9, 7), HEBREW_DAY_OFFSET + 1);
    EXPECT_EQ(FromGregorian(-3761, 9, 6), HebrewDate{});
}

// Every day advances the date by one: the next day of the month, or day 1 of the next month,
// or 1 Tishri of the next year. Months have 29 or 30 days, Adar II only in leap years, years
// the six possible lengths, and Rosh Hashanah never falls on Sunday, Wednesday or Friday.
void SweepDays(SerialDay first, int days) {
    HebrewDate previous = SerialToHebrew(first);
    SerialDay yearStart = 0;
    const std::set<int> yearLengths = {353, 354, 355, 383, 384, 385};
    for (SerialDay s = first + 1; s <= first + days; ++s) {
        const HebrewDate date = SerialToHebrew(s);
        if (date.day == previous.day + 1) {
            ASSERT_EQ(date.month, previous.month) << s;
            ASSERT_EQ(date.year, previous.year) << s;
            ASSERT_LE(date.day, 30) << s;
        } else {
            ASSERT_EQ(date.day, 1) << s;
            ASSERT_GE(previous.day, 29) << s;
            if (previous.month == 13) {
                ASSERT_EQ(date.year, previous.year + 1) << s;
                ASSERT_EQ(date.month, 1) << s;
                const int weekday = (s + 1) % 7;
                ASSERT_TRUE(weekday != 0 && weekday != 3 && weekday != 5) << s;
                if (yearStart != 0) {
                    ASSERT_EQ(yearLengths.count(s - yearStart), 1u) << s - yearStart;
                }
                yearStart = s;
            } else {
                ASSERT_EQ(date.year, previous.year) << s;
                const bool leap = (7 * date.year + 1) % 19 < 7;
                const int expected = previous.month == 6 && !leap ? 8 : previous.month + 1;
                ASSERT_EQ(date.month, expected) << s;
            }
        }
        previous = date;
    }
}

TEST(HebrewCalendar, ConsecutiveDaysAdvanceByOne) {
    SweepDays(HEBREW_DAY_OFFSET + 1, 3 * 385);           // from the epoch
    SweepDays(GregorianToSerial(1990, 1, 1), 40 * 366);  // 1990-2030, two full cycles
    SweepDays(GregorianToSerial(-1000, 1, 1), 25 * 366); // before the common era
}

TEST(HebrewCalendar, Weekdays) {
    EXPECT_EQ(GregorianWeekday(2023, 9, 16), 6); // Saturday
    EXPECT_EQ(GregorianWeekday(2000, 1, 1), 6);
    EXPECT_EQ(GregorianWeekday(2024, 3, 11), 1);
    EXPECT_EQ(GregorianWeekday(2023, 13, 1), -1);
    // The serial day counts weekdays too (day 0 was a Monday), before the era as after it.
    for (int year : {-4000, -1, 1, 1582, 1900, 2000, 2100})
        for (int month = 1; month <= 12; ++month)
            for (int day : {1, 15, 28})
                ASSERT_EQ(GregorianWeekday(year, month, day),
                          (GregorianToSerial(year, month, day) + 1) % 7)
                    << year << "-" << month << "-" << day;
}

TEST(HebrewCalendar, Texts) {
    // Aleph, Tishri, he-tav-shin-pe-dalet.
    EXPECT_EQ(HebrewDateText(FromGregorian(2023, 9, 16)), KeyboardToHebrew("t ,arh v,aps"));
    EXPECT_EQ(WeekdayText(2023, 9, 16), KeyboardToHebrew("ac,"));
    EXPECT_EQ(WeekdayText(2023, 9, 17), KeyboardToHebrew("rtaui"));
    // Both Adars have the plain name.
    EXPECT_EQ(HebrewDateText(FromGregorian(2024, 3, 11)), KeyboardToHebrew("t tsr v,aps"));
    EXPECT_EQ(HebrewDateText(FromGregorian(2024, 2, 10)), KeyboardToHebrew("t tsr v,aps"));
    EXPECT_EQ(HebrewDateText(FromGregorian(2000, 1, 1)), KeyboardToHebrew("fd yc, v,ax"));
    // A year above 10000 has no numeral: the text ends after the month's blank.
    const HebrewDate far = FromGregorian(7000, 1, 1);
    ASSERT_GT(far.year, 10000);
    EXPECT_EQ(HebrewDateText(far), HebrewNumeral(static_cast<unsigned>(far.day)) + " " +
                                       HebrewMonthName(far.month) + " ");
    // Before the epoch there is no month to name.
    EXPECT_EQ(HebrewDateText(HebrewDate{}), "  ");
}

TEST(YearToVerse, VerseOfTheHebrewYear) {
    const std::uint32_t verses = 23213;
    YearVerse a = YearToVerse(2023, 1, 1, verses);
    EXPECT_EQ(a.outcome, YearVerse::kVerse);
    EXPECT_EQ(a.verse, 5783u);
    EXPECT_EQ(YearToVerse(2023, 2, 30, verses).outcome, YearVerse::kVerse);
    EXPECT_EQ(YearToVerse(2023, 2, 32, verses).outcome, YearVerse::kBadDate);
    // Before the epoch: the year is 0, the first verse.
    a = YearToVerse(-4000, 1, 1, verses);
    EXPECT_EQ(a.outcome, YearVerse::kVerse);
    EXPECT_EQ(a.verse, 0u);
    // The last verse is verses - 1; a later year has none.
    EXPECT_EQ(YearToVerse(2023, 1, 1, 5784).outcome, YearVerse::kVerse);
    a = YearToVerse(2023, 1, 1, 5783);
    EXPECT_EQ(a.outcome, YearVerse::kNoSuchVerse);
    EXPECT_EQ(a.date.year, 5783);
    EXPECT_EQ(YearToVerse(20000, 1, 1, verses).outcome, YearVerse::kNoSuchVerse);
    EXPECT_EQ(YearToVerse(2023, 1, 1, 0).outcome, YearVerse::kNoSuchVerse);
}

TEST(HebrewCalendarWords, DateAndWeekdayAsAReaderSeesThem) {
    struct Case {
        int year, month, day;
        const char* summary;
    } const cases[] = {
        {2000, 1, 1, "Saturday, 23 Tevet 5760"},
        {2023, 9, 16, "Saturday, 1 Tishri 5784"},
        {2024, 3, 11, "Monday, 1 Adar II 5784"},
        {2024, 2, 10, "Saturday, 1 Adar I 5784"},
        {2023, 2, 22, "Wednesday, 1 Adar 5783"}, // the one Adar of a common year
        {2023, 11, 14, "Tuesday, 1 Kislev 5784"},
        {2023, 2, 31, "Friday, 10 Adar 5783"}, // read as 3 March
        {-4000, 1, 1, "Monday, before the Hebrew calendar"},
        {2023, 13, 1, "Bad date value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HebrewDateSummary(c.year, c.month, c.day), c.summary)
            << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(HebrewDateWords(HebrewDate{}), "");
    EXPECT_EQ(HebrewMonthWords(HebrewDate{5784, 14, 1}), "");
    EXPECT_EQ(WeekdayWords(7), "");
}

TEST(HebrewCalendarWords, TheFieldARefusedDateIsWrongIn) {
    struct Case {
        int year, month, day;
        DateField field;
    } const cases[] = {
        {2023, 1, 1, DateField::kNone},       {0, 1, 1, DateField::kYear},
        {-4715, 1, 1, DateField::kYear},      {-4714, 11, 24, DateField::kYear},
        {2000000000, 1, 1, DateField::kYear}, {2023, 0, 1, DateField::kMonth},
        {2023, 13, 40, DateField::kMonth},    {2023, 1, 0, DateField::kDay},
        {2023, 2, 32, DateField::kDay},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BadDateField(c.year, c.month, c.day), c.field)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(YearToVerse, NotesNameTheHebrewYearUsed) {
    const std::uint32_t verses = 23213;
    EXPECT_EQ(YearVerseNote(YearToVerse(2023, 1, 1, verses)), "8 Tevet 5783: verse 5783.");
    EXPECT_EQ(YearVerseNote(YearToVerse(-4000, 1, 1, verses)),
              "Before the Hebrew calendar: verse 0.");
    EXPECT_EQ(YearVerseNote(YearToVerse(2023, 1, 0, verses)), "Bad date value");
    const YearVerse past = YearToVerse(2023, 1, 1, 5783);
    EXPECT_EQ(YearVerseNote(past), "8 Tevet 5783: no verse 5783.");
    EXPECT_EQ(NoSuchVerseMessage(past),
              "No such verse. The Hebrew year 5783 is past the last verse of the text.");
}

} // namespace
} // namespace tavlon
