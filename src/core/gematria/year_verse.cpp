/*
 * Maps a Gregorian date to the verse whose number equals its Hebrew year, through
 * GregorianToSerial and SerialToHebrew, and builds the texts shown for the answer. YearToVerse
 * fills a YearVerse, and the note functions read it back.
 */
#include "gematria/year_verse.h"

namespace tavlon {

YearVerse YearToVerse(int year, int month, int day, std::uint32_t verseCount) {
    YearVerse answer;
    const SerialDay serial = GregorianToSerial(year, month, day);
    if (serial == 0)
        return answer;
    answer.date = SerialToHebrew(serial);
    const auto verse = static_cast<std::uint32_t>(answer.date.year); // 0 before the epoch
    // A verse exists only below verseCount, so a verseCount of 0 gives kNoSuchVerse for every
    // date, even year 0.
    if (verse >= verseCount) {
        answer.outcome = YearVerse::kNoSuchVerse;
        return answer;
    }
    answer.outcome = YearVerse::kVerse;
    answer.verse = verse;
    return answer;
}

namespace {

// The Hebrew date as the notes name it; year 0 is the one before the calendar begins.
std::string DateUsed(const HebrewDate& date) {
    const std::string words = HebrewDateWords(date);
    return words.empty() ? std::string("Before the Hebrew calendar") : words;
}

} // namespace

std::string YearVerseNote(const YearVerse& answer) {
    switch (answer.outcome) {
    case YearVerse::kBadDate:
        return kBadDateMessage;
    case YearVerse::kNoSuchVerse:
        // This names the year rather than the verse field, which stays 0 without kVerse.
        return DateUsed(answer.date) + ": no verse " + std::to_string(answer.date.year) + ".";
    case YearVerse::kVerse:
        break;
    }
    return DateUsed(answer.date) + ": verse " + std::to_string(answer.verse) + ".";
}

std::string NoSuchVerseMessage(const YearVerse& answer) {
    // Reads only date.year, whatever the outcome.
    return "No such verse. The Hebrew year " + std::to_string(answer.date.year) +
           " is past the last verse of the text.";
}

} // namespace tavlon
