/*
 * Builds the saved text-search report. TextSearchAbout turns a query into summary lines, and
 * FormatTextSearchReportLine pads a location and a language name into two columns.
 * WriteTextSearchReport writes an RTF document in a fixed order: a title, the term lists, the
 * summary lines, a bold heading, then one line per row.
 */
#include "text_search/text_search_report.h"

#include "base/count_text.h"
#include "corpus/hebrew_letters.h"
#include "report/padded_columns.h"
#include "report/rtf_writer.h"

#include <ostream>

namespace tavlon {

// With a 7-character location such as "Gen 1:1", the language name starts at column 18.
std::string FormatTextSearchReportLine(std::string_view location, std::string_view language) {
    return PaddedColumns({{location, 18}, {language, 15}});
}

std::vector<std::string> TextSearchAbout(const ConcordanceQuery& query) {
    // Joins the terms with ", " and converts Hebrew terms from Windows-1255 to UTF-8; an empty
    // list joins to an empty string.
    auto joined = [](const std::vector<std::string>& terms, bool hebrew) {
        std::string text;
        for (const std::string& term : terms)
            text += (text.empty() ? "" : ", ") + (hebrew ? HebrewToUtf8(term) : term);
        return text;
    };
    // A distance of 0 means no limit, so it reads "any distance"; any other value reads "within N
    // characters".
    auto distance = [](std::uint32_t characters) {
        return characters == 0 ? std::string("any distance")
                               : "within " + GroupedNumber(characters) + " characters";
    };
    std::vector<std::string> about;
    // The Hebrew line comes first, and a language without terms gets no line, so an empty query
    // gives an empty list.
    if (!query.hebrewTerms.empty())
        about.push_back("Hebrew words: " + joined(query.hebrewTerms, true) + " (" +
                        distance(query.hebrewDistance) +
                        (query.hebrewWholeWord ? ", whole words)" : ", also inside words)"));
    if (!query.englishTerms.empty())
        about.push_back("English words: " + joined(query.englishTerms, false) + " (" +
                        distance(query.englishDistance) +
                        (query.matchCase ? ", matching case" : "") +
                        (query.englishWholeWord ? ", whole words)" : ")"));
    return about;
}

bool WriteTextSearchReport(std::ostream& out, std::span<const std::string> hebrewTerms,
                           std::span<const std::string> englishTerms,
                           std::span<const std::string> about,
                           std::span<const ConcordanceRow> rows) {
    RtfWriter rtf(out);
    rtf.Begin();
    rtf.WritePar();
    rtf.SwitchFont(kRtfPlainFont);
    rtf.WriteText("Text search results.");
    // Hebrew terms are written right to left in the Hebrew font, and the plain font is restored
    // before any further text.
    if (!hebrewTerms.empty()) {
        rtf.WritePar();
        rtf.WriteText("Hebrew words: ");
        rtf.SwitchFont(kRtfHebrewFont);
        for (std::size_t i = 0; i < hebrewTerms.size(); ++i) {
            if (i > 0)
                rtf.WriteText(", ");
            rtf.WriteRightToLeft(hebrewTerms[i]);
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
    rtf.WriteLines(about);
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
