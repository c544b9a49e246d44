#pragma once
// Gregorian dates to Hebrew dates, through the serial (Julian) day number: day 1 is
// 25 November 4714 BCE of the proleptic Gregorian calendar. Only this direction exists.
// Pure functions, safe from any thread.

#include <cstdint>
#include <string>

namespace tavlon {

// A day count as above; 0 is an invalid date.
using SerialDay = std::int32_t;

// Month 1 Tishri, 2 Heshvan, 3 Kislev, 4 Tevet, 5 Shevat, 6 Adar I (plain Adar in a common
// year), 7 Adar II (leap years only), 8 Nisan, 9 Iyar, 10 Sivan, 11 Tammuz, 12 Av, 13 Elul.
// All 0 for a day before the Hebrew epoch.
struct HebrewDate {
    int year = 0;
    int month = 0;
    int day = 0;

    bool operator==(const HebrewDate&) const = default;
};

inline constexpr std::int32_t HEBREW_DAY_OFFSET = 347997;  // serial day before the epoch's day 1
inline constexpr std::int32_t PARTS_PER_DAY = 25920;       // 24 x 1080 halakim
inline constexpr std::int32_t PARTS_PER_MONTH = 765433;    // mean lunar month: 29 days 13753 parts
inline constexpr std::int32_t PARTS_PER_CYCLE = 179876755; // 235 months: one 19-year cycle
inline constexpr std::int32_t MOLAD_OF_CREATION = 31524;   // epoch to the first molad of Tishri
inline constexpr std::int32_t NOON = 19440;                // 18 hours
inline constexpr std::int32_t TUESDAY_LIMIT = 9924;        // 9 hours 204 parts
inline constexpr std::int32_t MONDAY_LIMIT = 16789;        // 15 hours 589 parts

// The message shown for a date that GregorianToSerial refuses.
inline constexpr const char* kBadDateMessage = "Bad date value";

// 0 for year 0 or before -4714, a month outside 1-12, a day outside 1-31 (not checked against
// the month: 31 February is 2 or 3 March), a day before 25 November 4714 BCE, or a date too far
// ahead for a SerialDay. Year -1 is 1 BCE.
SerialDay GregorianToSerial(int year, int month, int day);

// 0/0/0 for a day on or before HEBREW_DAY_OFFSET.
HebrewDate SerialToHebrew(SerialDay serial);

// 0 (Sunday) to 6 (Saturday); -1 for a month outside 1-12.
int GregorianWeekday(int year, int month, int day);

// The month's name (Windows-1255); months 6 and 7 both have the plain "Adar". Empty for a
// month outside 1-13.
std::string HebrewMonthName(int month);

// Day numeral, blank, month name, blank, year numeral, in Windows-1255 reading order. A year
// above 10000 has no numeral, so the text then ends after the month's blank.
std::string HebrewDateText(const HebrewDate& date);

// The Hebrew name of the date's weekday (Windows-1255); empty for a month outside 1-12.
std::string WeekdayText(int year, int month, int day);

// The texts a reader sees beside the date's fields, in English.

// The field a refused date is wrong in, for the dialog to select; kNone when GregorianToSerial
// takes the date. A day before 25 November 4714 BCE or a year too far ahead is the year's fault.
enum class DateField { kNone, kYear, kMonth, kDay };
DateField BadDateField(int year, int month, int day);

// "Tishri", "Heshvan", ...: month 6 is "Adar I" in a leap year and "Adar" in a common one;
// empty for a month outside 1-13.
std::string HebrewMonthWords(const HebrewDate& date);
// "23 Tevet 5760"; empty for a day before the Hebrew epoch (0/0/0).
std::string HebrewDateWords(const HebrewDate& date);
// "Sunday" ... "Saturday" for 0-6; empty otherwise.
std::string WeekdayWords(int weekday);
// What a Gregorian date is in the Hebrew calendar: "Saturday, 1 Tishri 5784"; the weekday and
// "before the Hebrew calendar" for a day before its epoch; kBadDateMessage for a refused date.
std::string HebrewDateSummary(int year, int month, int day);

} // namespace tavlon
