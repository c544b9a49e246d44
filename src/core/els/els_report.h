#pragma once
// The report of a Hebrew ELS search: the searched words, then one line per result as the
// result list shows it.

#include "els/result_row.h"
#include "els/search_word.h"

#include <iosfwd>
#include <span>
#include <string>

namespace tavlon {

class RtfWriter;

// "%-18s%-22s%-15s%-15s" of the row's four column texts; a text longer than its column pushes
// the following ones to the right.
std::string FormatElsReportLine(const ElsResultRow& row);

// The bold heading and one line per row, each ending its paragraph. Shared with the report of
// an imported-text search.
void WriteElsResultLines(RtfWriter& rtf, std::span<const ElsResultRow> rows);

// The whole report. words are the word list's entries (letters in reading order), about the
// lines that say what was searched (report/report_about.h), rows the result list in the order
// it is shown. The caller opens out in binary mode; false when the stream failed.
bool WriteElsReport(std::ostream& out, std::span<const SearchWord> words,
                    std::span<const std::string> about, std::span<const ElsResultRow> rows);

} // namespace tavlon
