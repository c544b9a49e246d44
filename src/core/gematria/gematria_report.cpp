#include "gematria/gematria_report.h"

#include "gematria/gematria_methods.h"
#include "report/rtf_writer.h"

#include <ostream>
#include <string>

namespace tavlon {

void WriteGematriaReportBody(RtfWriter& rtf, int value, std::string_view fieldDrawn,
                             int methodDisplayIndex, std::span<const GematriaRow> rows) {
    rtf.SwitchFont(kRtfPlainFont);
    rtf.WritePar();
    rtf.WriteText("Gematria Search results for value: " + std::to_string(value) + " ");
    if (!fieldDrawn.empty()) {
        rtf.SwitchFont(kRtfHebrewFont);
        // Already in drawing order, so the parentheses are kept left to right with it.
        rtf.WriteDrawn("( " + std::string(fieldDrawn) + " )");
        rtf.SwitchFont(kRtfPlainFont);
    }
    rtf.WritePar();
    rtf.WriteText("Gematria method used: " + std::string(GematriaReportName(methodDisplayIndex)));
    rtf.WritePar();
    rtf.WritePar();
    // Bold until the first row's font switch.
    rtf.WriteBold();
    rtf.WriteText("\t\tLocation\t\tWord");
    rtf.WritePar();
    for (const GematriaRow& row : rows) {
        rtf.SwitchFont(kRtfPlainFont);
        rtf.WriteText("\t\t" + row.location + "\t\t");
        rtf.SwitchFont(kRtfHebrewFont);
        rtf.WriteDrawn(row.drawn);
        rtf.WritePar();
    }
}

bool WriteGematriaReport(std::ostream& out, int value, std::string_view fieldDrawn,
                         int methodDisplayIndex, std::span<const GematriaRow> rows) {
    RtfWriter rtf(out);
    rtf.Begin();
    WriteGematriaReportBody(rtf, value, fieldDrawn, methodDisplayIndex, rows);
    rtf.End();
    return rtf.Good();
}

} // namespace tavlon
