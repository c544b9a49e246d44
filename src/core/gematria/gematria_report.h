#pragma once
// The report of a gematria search: the value searched (and the word it came from, when the
// Hebrew field holds one), the method, then one line per find as the result list shows it.

#include "gematria/gematria_find.h"
#include "gematria/unit_scan.h"

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon {

class RtfWriter;

// The body between the frame's header and end. fieldDrawn is the Hebrew field's text as drawn
// (may be empty); methodDisplayIndex names the method (GematriaReportName); about the lines
// that say what was searched (report/report_about.h); rows in the list's current order.
void WriteGematriaReportBody(RtfWriter& rtf, int value, std::string_view fieldDrawn,
                             int methodDisplayIndex, std::span<const std::string> about,
                             std::span<const GematriaRow> rows);

// What a saved result file says of a gematria search: "Value: 913 (בראשית)" (the word when the
// value came from one; UTF-8), "Method: Absolute", "Searched: words" or "verses".
std::vector<std::string> GematriaSearchAbout(int value, const std::string& word,
                                             int methodDisplayIndex, GematriaUnit unit);

// The whole report. The caller opens out in binary mode; false when the stream failed.
bool WriteGematriaReport(std::ostream& out, int value, std::string_view fieldDrawn,
                         int methodDisplayIndex, std::span<const std::string> about,
                         std::span<const GematriaRow> rows);

} // namespace tavlon
