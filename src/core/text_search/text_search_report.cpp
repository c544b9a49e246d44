#include "text_search/text_search_report.h"

#include "corpus/hebrew_letters.h"
#include "report/padded_columns.h"
#include "report/rtf_writer.h"

#include <ostream>

namespace tavlon {

std::string FormatTextSearchReportLine(std::string_view location, std::string_view language) {
    return PaddedColumns({{location, 18}, {language, 15}});
}

bool WriteTextSearchReport(std::ostream& out, std::span<const std::string> hebrewTerms,
                           std::span<const std::string> englishTerms,
                           std::span<const ConcordanceRow> rows) {
    RtfWriter rtf(out);
    rtf.Begin();
    rtf.WritePar();
    rtf.SwitchFont(kRtfPlainFont);
    rtf.WriteText("Text search results.");
    if (!hebrewTerms.empty()) {
        rtf.WritePar();
        rtf.WriteText("Hebrew words: ");
        rtf.SwitchFont(kRtfHebrewFont);
        for (std::size_t i = 0; i < hebrewTerms.size(); ++i) {
            if (i > 0)
                rtf.WriteText(", ");
            rtf.WriteDrawn(ReverseString(hebrewTerms[i]));
        }
        rtf.SwitchFont(kRtfPlainFont);
    }
    if (!englishTerms.empty()) {
        rtf.WritePar();
        rtf.WriteText("English words: ");
        for (std::size_t i = 0; i < englishTerms.size(); ++i) {
            if (i > 0)
                rtf.WriteText(", ");
            rtf.WriteUtf8Text(englishTerms[i]);
        }
        rtf.WritePar();
    }
    rtf.WritePar();
    rtf.WritePar();
    rtf.WriteBold();
    rtf.WriteText(FormatTextSearchReportLine("Location", "Language"));
    rtf.SwitchFont(kRtfPlainFont); // ends the bold heading
    rtf.WritePar();
    for (const ConcordanceRow& row : rows) {
        rtf.WriteText(FormatTextSearchReportLine(row.location, row.Text()));
        rtf.WritePar();
    }
    rtf.End();
    return rtf.Good();
}

} // namespace tavlon
