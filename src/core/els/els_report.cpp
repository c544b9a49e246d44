/*
 * Writes the RTF report of a Hebrew ELS search: a plain title naming each word in the Hebrew font,
 * right to left and comma-separated, then the lines about the search, then a bold heading and one
 * padded line per result. WriteElsReport drives the RtfWriter from Begin to End.
 */
#include "els/els_report.h"

#include "corpus/hebrew_letters.h"
#include "report/padded_columns.h"
#include "report/rtf_writer.h"

#include <ostream>

namespace tavlon {

std::string FormatElsReportLine(const ElsResultRow& row) {
    return PaddedColumns(
        {{row.location, 18}, {row.proximity, 22}, {row.line, 15}, {row.skips, 15}});
}

void WriteElsResultLines(RtfWriter& rtf, std::span<const ElsResultRow> rows) {
    // The heading is a row of column titles, padded like the results so that they line up under
    // it.
    ElsResultRow heading;
    heading.location = "Location";
    heading.proximity = "Proximity";
    heading.line = "Line Length";
    heading.skips = "Skip Lengths";

    rtf.SwitchFont(kRtfPlainFont);
    rtf.WriteBold();
    rtf.WriteText(FormatElsReportLine(heading));
    rtf.SwitchFont(kRtfPlainFont); // ends the bold heading
    rtf.WritePar();
    for (const ElsResultRow& row : rows) {
        rtf.WriteText(FormatElsReportLine(row));
        rtf.WritePar();
    }
}

bool WriteElsReport(std::ostream& out, std::span<const SearchWord> words,
                    std::span<const std::string> about, std::span<const ElsResultRow> rows) {
    RtfWriter rtf(out);
    rtf.Begin();
    rtf.WritePar();
    rtf.SwitchFont(kRtfPlainFont);
    rtf.WriteText("ELS search results for words: ");
    rtf.SwitchFont(kRtfHebrewFont);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            rtf.WriteText(", ");
        rtf.WriteRightToLeft(words[i].word);
    }
    rtf.WritePar();
    rtf.WriteLines(about);
    rtf.WritePar();
    WriteElsResultLines(rtf, rows);
    rtf.End();
    // The stream is checked only here, after every write has been issued.
    return rtf.Good();
}

} // namespace tavlon
