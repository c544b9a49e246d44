#include "gematria/year_verse.h"

namespace tavlon {

YearVerse YearToVerse(int year, int month, int day, std::uint32_t verseCount) {
    YearVerse answer;
    const SerialDay serial = GregorianToSerial(year, month, day);
    if (serial == 0)
        return answer;
    answer.date = SerialToHebrew(serial);
    const auto verse = static_cast<std::uint32_t>(answer.date.year); // 0 before the epoch
    if (verse >= verseCount) {
        answer.outcome = YearVerse::kNoSuchVerse;
        return answer;
    }
    answer.outcome = YearVerse::kVerse;
    answer.verse = verse;
    return answer;
}

} // namespace tavlon
