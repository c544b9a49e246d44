#pragma once
// The report of a gematria search: the value searched (and the word it came from, when the
// Hebrew field holds one), the method, then one line per find as the result list shows it.

#include "gematria/gematria_find.h"

#include <iosfwd>
#include <span>
#include <string_view>

namespace tavlon {

class RtfWriter;

// The body between the frame's header and end. fieldDrawn is the Hebrew field's text as drawn
// (may be empty); methodDisplayIndex names the method (GematriaReportName); rows in the list's
// current order.
void WriteGematriaReportBody(RtfWriter& rtf, int value, std::string_view fieldDrawn,
                             int methodDisplayIndex, std::span<const GematriaRow> rows);

// The whole report. The caller opens out in binary mode; false when the stream failed.
bool WriteGematriaReport(std::ostream& out, int value, std::string_view fieldDrawn,
                         int methodDisplayIndex, std::span<const GematriaRow> rows);

} // namespace tavlon
