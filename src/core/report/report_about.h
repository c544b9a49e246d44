#pragma once
// What a report or a saved result file says of its search before its rows, one line each
// (UTF-8, Hebrew in reading order): the search's own lines, then the count, the date and the
// program that wrote it.

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace tavlon {

struct ReportStamp {
    std::string program; // "Tavlon 1.4.0"
    std::string date;    // "2026-12-17 09:40", local time
};

// This program and the local time now.
ReportStamp MakeReportStamp(std::time_t now);

// "Results: 1,234", "Date: ...", "Program: ...".
std::vector<std::string> StampLines(const ReportStamp& stamp, std::size_t resultCount);

} // namespace tavlon
