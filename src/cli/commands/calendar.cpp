// tavlon-cli calendar YEAR MONTH DAY: a Gregorian date in the Hebrew calendar, as the Calendar
// dialog of the ELS window converts it.

#include "command.h"

#include "corpus/hebrew_letters.h"
#include "gematria/hebrew_calendar.h"

#include <ostream>

namespace tavlon::cli {

namespace {

class CalendarCommand : public Command {
public:
    std::string Name() const override { return "calendar"; }
    std::string Synopsis() const override { return "YEAR MONTH DAY"; }
    std::string Summary() const override {
        return "a Gregorian date in the Hebrew calendar (below 1 is BCE: -1 is 1 BCE):\n"
               "\"YEAR MONTH DAY<TAB>date<TAB>weekday\"; months 1 Tishri ... 6 Adar I,\n"
               "7 Adar II ... 13 Elul; the texts in Hebrew (UTF-8, reading order)";
    }
    // No corpus check runs before this command.
    bool NeedsCorpus() const override { return false; }

    std::vector<OptionSpec> Options() const override { return {JsonFormatOption()}; }

    int Run(const ParsedArgs& args, Context& context) override {
        int y, m, d;
        bool json = false;
        // --format is read before the date, so a bad format also gives kExitUsage and the usage
        // text.
        if (!ReadJsonFormat(args, context, json) || !ParseDateArguments(args.positional, y, m, d))
            return kExitUsage;
        const SerialDay serial = GregorianToSerial(y, m, d);
        // GregorianToSerial gives 0 for a date the calendar rejects, such as month 13; the message
        // then ends the command with the usage.
        if (serial == 0) {
            context.err << kBadDateMessage << "\n";
            return kExitUsage;
        }
        const HebrewDate hebrew = SerialToHebrew(serial);
        if (json)
            return PrintJson(context, JsonObject()
                                          .Number("year", hebrew.year)
                                          .Number("month", hebrew.month)
                                          .Number("day", hebrew.day)
                                          .Text("date", HebrewToUtf8(HebrewDateText(hebrew)))
                                          .Text("weekday", HebrewToUtf8(WeekdayText(y, m, d))));
        // Year, month and day as numbers, then the date and the weekday; the weekday comes from
        // the Gregorian y, m and d, not from the Hebrew date.
        context.out << hebrew.year << ' ' << hebrew.month << ' ' << hebrew.day << '\t'
                    << HebrewToUtf8(HebrewDateText(hebrew)) << '\t'
                    << HebrewToUtf8(WeekdayText(y, m, d)) << '\n';
        return kExitOk;
    }
};

} // namespace

const CommandRegistration kRegistration(52, [] {
    return std::unique_ptr<Command>(new CalendarCommand);
});

} // namespace tavlon::cli
