/*
 * Builds a report's stamp (program name with version, local time) and turns it, with a result
 * count, into three header lines.
 */
#include "report/report_about.h"

#include "base/count_text.h"
#include "base/program_version.h"

namespace tavlon {

ReportStamp MakeReportStamp(std::time_t now) {
    ReportStamp stamp;
    stamp.program = std::string("Tavlon ") + ProgramVersion();
    std::tm local{};
    char date[32] = "";
    // When localtime_r fails, the date stays the empty string it was initialised to.
    if (localtime_r(&now, &local))
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
    stamp.date = date;
    return stamp;
}

std::vector<std::string> StampLines(const ReportStamp& stamp, std::size_t resultCount) {
    return {"Results: " + GroupedNumber(static_cast<std::int64_t>(resultCount)),
            "Date: " + stamp.date, "Program: " + stamp.program};
}

} // namespace tavlon
