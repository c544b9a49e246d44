/*
 * Converts Gregorian dates to Hebrew dates in two steps. GregorianToSerial turns the date into a
 * serial day. SerialToHebrew then takes the days past HEBREW_DAY_OFFSET, finds a molad of Tishri
 * through the 19-year cycle table, applies the postponement rules to get Rosh Hashanah, and counts
 * months forward or back from it. The weekday is worked out apart from this, from the Gregorian
 * fields. The text functions name the result in Hebrew letters through KeyboardToHebrew or in
 * English words; a refused date yields 0, an empty string or kBadDateMessage.
 */
#include "gematria/hebrew_calendar.h"

#include "corpus/hebrew_letters.h"
#include "gematria/gematria_methods.h"

#include <array>
#include <limits>
#include <string>

namespace tavlon {

namespace {

// Lunar months of each year of the 19-year cycle.
constexpr std::array<int, 19> kMonthsPerYear = {12, 12, 13, 12, 12, 13, 12, 13, 12, 12,
                                                13, 12, 12, 13, 12, 12, 13, 12, 13};

// One entry per Gregorian month, indexed by month - 1 and added into the weekday sum of
// GregorianWeekday.
constexpr std::array<int, 12> kMonthOffsets = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};

// KeyboardHebrew, by month number 1-13; months 6 and 7 are named with kPlainAdar.
constexpr const char* kMonthNames[13] = {",arh", "jaui", "fxku", "yc,",  "acy", "tsrt", "tsrc",
                                         "bhxi", "thhr", "xhui", ",nuz", "tc",  "tkuk"};
constexpr const char* kPlainAdar = "tsr";
constexpr const char* kWeekdayNames[7] = {"rtaui", "abh", "akhah", "rchgh", "jnhah", "ahah", "ac,"};

constexpr const char* kMonthWords[13] = {"Tishri", "Heshvan", "Kislev", "Tevet", "Shevat",
                                         "Adar I", "Adar II", "Nisan",  "Iyar",  "Sivan",
                                         "Tammuz", "Av",      "Elul"};
constexpr const char* kWeekdayWords[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

// y is a cycle year 0-18; year 1 of the calendar is cycle year 0.
bool IsLeapCycleYear(int y) {
    return kMonthsPerYear[y] == 13;
}
bool FollowsLeapYear(int y) {
    // (y + 18) % 19 is the year before y in the cycle, so cycle year 0 asks about year 18, which
    // is a leap year.
    return IsLeapCycleYear((y + 18) % 19);
}

// Days since the epoch can reach past 32 bits once parts are counted: all 64-bit.
struct Molad {
    std::int64_t cycle = 0;
    int cycleYear = 0;
    std::int64_t day = 0;
    // Kept in 0 to PARTS_PER_DAY - 1 by MoladOfCycle and AddParts.
    std::int64_t parts = 0;
};

// Carries whole days out of parts: parts 25000 plus 2000 gives 27000, so day gains 1 and parts
// becomes 1080.
void AddParts(Molad& m, std::int64_t parts) {
    m.parts += parts;
    m.day += m.parts / PARTS_PER_DAY;
    m.parts %= PARTS_PER_DAY;
}

Molad MoladOfCycle(std::int64_t cycle) {
    // From cycle 12 on, cycle * PARTS_PER_CYCLE alone passes the 32-bit limit.
    const std::int64_t total = MOLAD_OF_CREATION + cycle * std::int64_t(PARTS_PER_CYCLE);
    Molad m;
    m.cycle = cycle;
    m.day = total / PARTS_PER_DAY;
    m.parts = total % PARTS_PER_DAY;
    return m;
}

// The molad of Tishri of the year that holds day n (days since the epoch), or of the next.
Molad FindTishriMolad(std::int64_t n) {
    Molad m = MoladOfCycle((n + 310) / 6940);
    while (m.day < n - 6940 + 310) {
        ++m.cycle;
        AddParts(m, PARTS_PER_CYCLE);
    }
    m.cycleYear = 0;
    // Walks year by year, adding each year's months in parts, while the molad day is at most n -
    // 74. It stops at cycle year 18, so the molad may lie after n, and SerialToHebrew then counts
    // back from it.
    while (m.cycleYear < 18 && m.day <= n - 74) {
        AddParts(m, std::int64_t(kMonthsPerYear[m.cycleYear]) * PARTS_PER_MONTH);
        ++m.cycleYear;
    }
    return m;
}

// Rosh Hashanah: the molad's day, put off by the postponement rules.
std::int64_t Tishri1(int cycleYear, std::int64_t day, std::int64_t parts) {
    // The day number modulo 7; weekdays 0, 3 and 5 are the ones Rosh Hashanah is moved off below.
    int weekday = static_cast<int>(day % 7);
    // First postponement: the day moves on by one for a molad at or after NOON, for a common
    // year's molad on weekday 2 at or past TUESDAY_LIMIT, or for a molad on weekday 1 at or past
    // MONDAY_LIMIT in a year after a leap year.
    if (parts >= NOON || (!IsLeapCycleYear(cycleYear) && weekday == 2 && parts >= TUESDAY_LIMIT) ||
        (FollowsLeapYear(cycleYear) && weekday == 1 && parts >= MONDAY_LIMIT)) {
        ++day;
        weekday = (weekday + 1) % 7;
    }
    // Tested after the first step, so both rules can apply: a molad at NOON on weekday 2 moves to
    // weekday 3 and then to 4.
    if (weekday == 0 || weekday == 3 || weekday == 5)
        ++day;
    return day;
}

// Heshvan or Kislev: Heshvan has 30 days in a complete year (355 or 385 days).
HebrewDate HeshvanOrKislev(int year, std::int64_t n, std::int64_t tishri1,
                           std::int64_t nextTishri1) {
    // r counts from tishri1 + 30. With length 355, an n - tishri1 of 59 gives Heshvan 30 and 60
    // gives Kislev 1; with length 354 the same 59 gives Kislev 1.
    const std::int64_t length = nextTishri1 - tishri1;
    const int heshvanDays = length == 355 || length == 385 ? 30 : 29;
    const int r = static_cast<int>(n - tishri1 - 29);
    if (r <= heshvanDays)
        return {year, 2, r};
    return {year, 3, r - heshvanDays};
}

} // namespace

// Out-of-range fields are refused first; the earliest accepted day, 25 November 4714 BCE, comes
// out as serial 1.
SerialDay GregorianToSerial(int year, int month, int day) {
    if (year == 0 || year < -4714 || month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    if (year == -4714 && (month < 11 || (month == 11 && day < 25)))
        return 0;
    // There is no year 0, so BCE years take one more. The year is then counted from March, with
    // January and February as months 10 and 11 of the year before.
    std::int64_t y = std::int64_t(year) + (year < 0 ? 4801 : 4800);
    std::int64_t m;
    if (month > 2) {
        m = month - 3;
    } else {
        m = month + 9;
        --y;
    }
    // Worked for -4714-11-25: y 87, m 8, giving 0 + 31776 + 245 + 25 - 32045 = 1. y is at least 87
    // for every accepted date, so each division rounds down.
    const std::int64_t serial =
        (y / 100) * 146097 / 4 + (y % 100) * 1461 / 4 + (m * 153 + 2) / 5 + day - 32045;
    // A year in the millions has no day number of 32 bits.
    if (serial > std::numeric_limits<SerialDay>::max())
        return 0;
    return static_cast<SerialDay>(serial);
}

HebrewDate SerialToHebrew(SerialDay serial) {
    if (serial <= HEBREW_DAY_OFFSET)
        return {};
    const std::int64_t n = std::int64_t(serial) - HEBREW_DAY_OFFSET;
    // The molad found may belong to the year of n or to the next; comparing n with its Rosh
    // Hashanah tells the branches apart.
    Molad m = FindTishriMolad(n);
    std::int64_t tishri1 = Tishri1(m.cycleYear, m.day, m.parts);
    std::int64_t nextTishri1;
    int year;

    if (n >= tishri1) {
        // Tishri 1 found at the start of the year.
        year = static_cast<int>(19 * m.cycle + m.cycleYear + 1);
        // Tishri is taken as 30 days and Heshvan as at least 29, so the first 59 days need no year
        // length.
        if (n < tishri1 + 30)
            return {year, 1, static_cast<int>(n - tishri1 + 1)};
        if (n < tishri1 + 59)
            return {year, 2, static_cast<int>(n - tishri1 - 29)};
        // Past Heshvan 29 the year's length decides, so the molad moves on by this year's months
        // to the next Rosh Hashanah. Its cycle year wraps from 18 to 0 for the postponement rules.
        AddParts(m, std::int64_t(kMonthsPerYear[m.cycleYear]) * PARTS_PER_MONTH);
        nextTishri1 = Tishri1((m.cycleYear + 1) % 19, m.day, m.parts);
        return HeshvanOrKislev(year, n, tishri1, nextTishri1);
    }

    // Tishri 1 found begins the following year.
    year = static_cast<int>(19 * m.cycle + m.cycleYear);
    // From Nisan on, the month lengths are fixed and counted back from the next Rosh Hashanah:
    // Elul 29, Av 30, Tammuz 29, Sivan 30, Iyar 29, Nisan 30. A d of -1 is Elul 29, and -177 is
    // Nisan 1.
    if (n >= tishri1 - 177) {
        const int d = static_cast<int>(n - tishri1);
        if (d > -30)
            return {year, 13, d + 30};
        if (d > -60)
            return {year, 12, d + 60};
        if (d > -89)
            return {year, 11, d + 89};
        if (d > -119)
            return {year, 10, d + 119};
        if (d > -148)
            return {year, 9, d + 148};
        return {year, 8, d + 178};
    }
    // Walk back from the end of Adar.
    int day = static_cast<int>(n - tishri1 + 207);
    int month;
    if (kMonthsPerYear[(year - 1) % 19] == 13) {
        month = 7;
        if (day > 0)
            return {year, month, day};
        month = 6;
        day += 30;
        if (day > 0)
            return {year, month, day};
        month = 5;
        day += 30;
    } else {
        month = 6;
        if (day > 0)
            return {year, month, day};
        month = 5;
        day += 30;
    }
    if (day > 0)
        return {year, month, day};
    month = 4;
    day += 29;
    if (day > 0)
        return {year, month, day};
    // Heshvan or Kislev: the length of this year decides.
    nextTishri1 = tishri1;
    m = FindTishriMolad(m.day - 365);
    tishri1 = Tishri1(m.cycleYear, m.day, m.parts);
    return HeshvanOrKislev(year, n, tishri1, nextTishri1);
}

int GregorianWeekday(int year, int month, int day) {
    if (month < 1 || month > 12)
        return -1;
    // Counted on astronomical years (1 BCE is year 0) with floor division, so that dates
    // before the common era get a weekday in 0-6 like every other date.
    std::int64_t y = year < 0 ? std::int64_t(year) + 1 : year;
    if (month < 3)
        --y;
    auto floorDiv = [](std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); };
    const std::int64_t sum =
        y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) + kMonthOffsets[month - 1] + day;
    return static_cast<int>(((sum % 7) + 7) % 7);
}

std::string HebrewMonthName(int month) {
    if (month < 1 || month > 13)
        return {};
    return KeyboardToHebrew(month == 6 || month == 7 ? kPlainAdar : kMonthNames[month - 1]);
}

std::string HebrewDateText(const HebrewDate& date) {
    // A day or year of 0 or less is passed to HebrewNumeral as 0.
    return HebrewNumeral(date.day > 0 ? static_cast<unsigned>(date.day) : 0) + " " +
           HebrewMonthName(date.month) + " " +
           HebrewNumeral(date.year > 0 ? static_cast<unsigned>(date.year) : 0);
}

std::string WeekdayText(int year, int month, int day) {
    // Only the month is checked, so a day or year that GregorianToSerial refuses still gets a
    // weekday.
    const int weekday = GregorianWeekday(year, month, day);
    if (weekday < 0)
        return {};
    return KeyboardToHebrew(kWeekdayNames[weekday]);
}

DateField BadDateField(int year, int month, int day) {
    // The checks run in order, so month 13 with day 40 is blamed on the month.
    if (GregorianToSerial(year, month, day) != 0)
        return DateField::kNone;
    if (month < 1 || month > 12)
        return DateField::kMonth;
    if (day < 1 || day > 31)
        return DateField::kDay;
    return DateField::kYear;
}

std::string HebrewMonthWords(const HebrewDate& date) {
    if (date.month < 1 || date.month > 13)
        return {};
    // A common year has one Adar, numbered 6.
    if (date.month == 6 && date.year > 0 && !IsLeapCycleYear((date.year - 1) % 19))
        return "Adar";
    return kMonthWords[date.month - 1];
}

std::string HebrewDateWords(const HebrewDate& date) {
    // The 0/0/0 date from SerialToHebrew fails here, giving the empty text that HebrewDateSummary
    // replaces.
    if (date.year <= 0 || date.day <= 0)
        return {};
    return std::to_string(date.day) + " " + HebrewMonthWords(date) + " " +
           std::to_string(date.year);
}

std::string WeekdayWords(int weekday) {
    if (weekday < 0 || weekday > 6)
        return {};
    return kWeekdayWords[weekday];
}

std::string HebrewDateSummary(int year, int month, int day) {
    const SerialDay serial = GregorianToSerial(year, month, day);
    if (serial == 0)
        return kBadDateMessage;
    const std::string words = HebrewDateWords(SerialToHebrew(serial));
    // The weekday comes from the Gregorian fields, so it is given even before the Hebrew epoch.
    return WeekdayWords(GregorianWeekday(year, month, day)) + ", " +
           (words.empty() ? std::string("before the Hebrew calendar") : words);
}

} // namespace tavlon
