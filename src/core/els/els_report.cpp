#include "els/els_report.h"

#include "corpus/hebrew_letters.h"
#include "report/rtf_writer.h"

#include <ostream>

namespace tavlon {

namespace {

void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    if (text.size() < width)
        out.append(width - text.size(), ' ');
}

} // namespace

std::string FormatElsReportLine(const ElsResultRow& row) {
    std::string line;
    AppendPadded(line, row.location, 18);
    AppendPadded(line, row.proximity, 22);
    AppendPadded(line, row.line, 15);
    AppendPadded(line, row.skips, 15);
    return line;
}

void WriteElsResultLines(RtfWriter& rtf, std::span<const ElsResultRow> rows) {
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
                    std::span<const ElsResultRow> rows) {
    RtfWriter rtf(out);
    rtf.Begin();
    rtf.WritePar();
    rtf.SwitchFont(kRtfPlainFont);
    rtf.WriteText("ELS search results for words: ");
    rtf.SwitchFont(kRtfHebrewFont);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            rtf.WriteText(", ");
        rtf.WriteDrawn(ReverseString(words[i].word));
    }
    rtf.WritePar();
    rtf.WritePar();
    WriteElsResultLines(rtf, rows);
    rtf.End();
    return rtf.Good();
}

} // namespace tavlon
