#pragma once
// Year to Verse: the verse whose global number (0 at the first verse of Genesis) is the Hebrew
// year of a Gregorian date.

#include "gematria/hebrew_calendar.h"

#include <cstdint>

namespace tavlon {

// Said when the year is past the last verse of the text.
inline constexpr const char* kNoSuchVerseMessage = "no such verse";

struct YearVerse {
    enum Outcome { kVerse, kBadDate, kNoSuchVerse };
    Outcome outcome = kBadDate;
    HebrewDate date;         // set unless kBadDate
    std::uint32_t verse = 0; // the Hebrew year (0 before the epoch), set with kVerse
};

// verseCount is the number of records of Tanach.idx.
YearVerse YearToVerse(int year, int month, int day, std::uint32_t verseCount);

} // namespace tavlon
