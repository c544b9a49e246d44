#pragma once
// The report of a concordance search: the terms of both lists, then one line per result row as
// the result list shows it.

#include "text_search/concordance_row.h"
#include "text_search/concordance_search.h"

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

// "%-18s%-15s" of the location and the text's name; a longer location pushes the name right.
std::string FormatTextSearchReportLine(std::string_view location, std::string_view language);

// What a saved result file says of a search: its terms (UTF-8, Hebrew in reading order), the
// distances and whether English matched case.
std::vector<std::string> TextSearchAbout(const ConcordanceQuery& query);

// The whole report. hebrewTerms are the Hebrew list's entries (Windows-1255, reading order),
// englishTerms the English list's (UTF-8), about the lines that say what was searched
// (report/report_about.h), rows the result list in the order it is shown. A list without
// entries gets no line. The caller opens out in binary mode; false when the stream
// failed.
bool WriteTextSearchReport(std::ostream& out, std::span<const std::string> hebrewTerms,
                           std::span<const std::string> englishTerms,
                           std::span<const std::string> about,
                           std::span<const ConcordanceRow> rows);

} // namespace tavlon
