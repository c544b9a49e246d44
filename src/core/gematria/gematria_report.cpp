/*
 * Writes a gematria search report as RTF. It holds a heading with the value, the Hebrew field's
 * word and the method's report name, then the caller's about lines, then a bold column header and
 * one tab-indented row per find. GematriaSearchAbout builds the about lines for a saved result
 * file, and WriteGematriaReport frames the body with the writer's begin and end.
 */
#include "gematria/gematria_report.h"

#include "corpus/hebrew_letters.h"
#include "gematria/gematria_methods.h"
#include "report/rtf_writer.h"

#include <ostream>
#include <string>

namespace tavlon {

void WriteGematriaReportBody(RtfWriter& rtf, int value, std::string_view fieldDrawn,
                             int methodDisplayIndex, std::span<const std::string> about,
                             std::span<const GematriaRow> rows) {
    rtf.SwitchFont(kRtfPlainFont);
    rtf.WritePar();
    rtf.WriteText("Gematria Search results for value: " + std::to_string(value) + " ");
    if (!fieldDrawn.empty()) {
        rtf.SwitchFont(kRtfHebrewFont);
        rtf.WriteText("( ");
        // The field holds drawing order, so it is reversed into reading order before it is written
        // right to left.
        rtf.WriteRightToLeft(ReverseString(fieldDrawn));
        rtf.WriteText(" )");
        rtf.SwitchFont(kRtfPlainFont);
    }
    rtf.WritePar();
    rtf.WriteText("Gematria method used: " + std::string(GematriaReportName(methodDisplayIndex)));
    rtf.WritePar();
    rtf.WriteLines(about);
    rtf.WritePar();
    // Bold until the first row's font switch.
    rtf.WriteBold();
    rtf.WriteText("\t\tLocation\t\tWord");
    rtf.WritePar();
    for (const GematriaRow& row : rows) {
        // Each row switches to the plain font for its ASCII location, then to the Hebrew font for
        // the word.
        rtf.SwitchFont(kRtfPlainFont);
        rtf.WriteText("\t\t" + row.location + "\t\t");
        rtf.SwitchFont(kRtfHebrewFont);
        rtf.WriteRightToLeft(ReverseString(row.drawn));
        rtf.WritePar();
    }
}

std::vector<std::string> GematriaSearchAbout(int value, const std::string& word,
                                             int methodDisplayIndex, GematriaUnit unit) {
    std::string valueLine = "Value: " + std::to_string(value);
    if (!word.empty())
        valueLine += " (" + word + ")";
    return {valueLine, "Method: " + std::string(GematriaReportName(methodDisplayIndex)),
            std::string("Searched: ") + (unit == GematriaUnit::kVerses ? "verses" : "words")};
}

bool WriteGematriaReport(std::ostream& out, int value, std::string_view fieldDrawn,
                         int methodDisplayIndex, std::span<const std::string> about,
                         std::span<const GematriaRow> rows) {
    RtfWriter rtf(out);
    rtf.Begin();
    WriteGematriaReportBody(rtf, value, fieldDrawn, methodDisplayIndex, about, rows);
    rtf.End();
    // One check after End covers every write, since the writer reports the state of the stream.
    return rtf.Good();
}

} // namespace tavlon
