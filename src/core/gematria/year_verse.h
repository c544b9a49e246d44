#pragma once
// Year to Verse: the verse whose global number (0 at the first verse of Genesis) is the Hebrew
// year of a Gregorian date.

#include "gematria/hebrew_calendar.h"

#include <cstdint>
#include <string>

namespace tavlon {

// The command line's answer line when the year is past the last verse of the text; scripts
// read it as it stands.
inline constexpr const char* kNoSuchVerseMessage = "no such verse";

struct YearVerse {
    enum Outcome { kVerse, kBadDate, kNoSuchVerse };
    Outcome outcome = kBadDate;
    HebrewDate date;         // set unless kBadDate
    std::uint32_t verse = 0; // the Hebrew year (0 before the epoch), set with kVerse
};

// verseCount is the number of records of Tanach.idx.
YearVerse YearToVerse(int year, int month, int day, std::uint32_t verseCount);

// What the dialog shows under the date as it is typed: the Hebrew date it uses and the verse,
// "8 Tevet 5783: verse 5783.", or why there is none.
std::string YearVerseNote(const YearVerse& answer);

// The message when the year is past the last verse, naming the year that was used.
std::string NoSuchVerseMessage(const YearVerse& answer);

} // namespace tavlon
